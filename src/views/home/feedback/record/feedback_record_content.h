// The conversation under a thread: the support team's and the user's replies, the first three until the
// user asks for all.
#pragma once

#include "app/bean/chat_bean.h"

#include <QWidget>

#include <functional>

class QLabel;

class FeedbackRecordContent : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kSupportColor = 0xFFFF7D00;
    static constexpr int kAvatar = 32;

    // `onSee` flips whether all replies show.
    FeedbackRecordContent(const ChatBean &thread, std::function<void()> onSee, QWidget *parent = nullptr);

    // The replies shown now and the link below them (nullptr with three replies or fewer).
    int shownReplies() const { return shown_; }
    QLabel *seeLink() const { return link_; }

    // The link's text for a thread's replies: the count while collapsed, "generic_pack_up" while open.
    static QString linkText(const ChatBean &thread);
    // The sender's name as shown: the user's own nickname, else the support team's name.
    static QString senderName(const ChatBean &reply);

private:
    QWidget *replyCell(const ChatBean &reply);

    int shown_ = 0;
    QLabel *link_ = nullptr;
};
