// The menu of a feedback thread: its one entry deletes the thread after asking.
#pragma once

#include "app/bean/chat_bean.h"

#include <QFuture>
#include <QWidget>

class DialogInfoCell;
class EventBus;

class FeedbackMoreDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kPadding = 12;

    // A deleted thread is told through bus.
    FeedbackMoreDialog(const ChatBean &thread, EventBus &bus, QWidget *parent = nullptr);

    // Registers the menu as the registry's thread menu.
    static void installPage(EventBus &bus);

    DialogInfoCell *deleteRow() const { return delete_; }
    // Closes the menu, then asks and deletes; true when the thread was removed.
    QFuture<bool> onDelete();

private:
    ChatBean thread_;
    EventBus &bus_;
    DialogInfoCell *delete_;
};
