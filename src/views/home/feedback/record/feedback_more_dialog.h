// The menu of a feedback thread: its one entry deletes the thread after asking.
#pragma once

#include "app/bean/chat_bean.h"

#include <QFuture>
#include <QWidget>

class DialogInfoCell;

class FeedbackMoreDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kPadding = 12;

    explicit FeedbackMoreDialog(const ChatBean &thread, QWidget *parent = nullptr);

    // Registers the menu as the registry's thread menu.
    static void installPage();

    DialogInfoCell *deleteRow() const { return delete_; }
    // Closes the menu, then asks and deletes; true when the thread was removed.
    QFuture<bool> onDelete();

private:
    ChatBean thread_;
    DialogInfoCell *delete_;
};
