// One feedback thread as a card: its kind, time, text and pictures, the conversation and the reply box.
#pragma once

#include "app/bean/chat_bean.h"
#include "views/home/feedback/record/feedback_record_reply_widget.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class FeedbackRecordContent;

struct FeedbackCellCallbacks {
    std::function<void()> onReplay;
    std::function<void(QWidget *button)> onMore;
    std::function<void()> onSeeChats;
    FeedbackReplyCallbacks reply;
};

class FeedbackRecordCell : public QWidget {
    Q_OBJECT
public:
    FeedbackRecordCell(const ChatBean &thread, FeedbackCellCallbacks callbacks, QWidget *parent = nullptr);

    // The badge's key for a kind value; any value outside the four kinds reads as a suggestion.
    static QString kindKey(const QString &type);

    QLabel *kindBadge() const { return kind_; }
    QPushButton *replayButton() const { return replay_; }
    QPushButton *moreButton() const { return more_; }
    FeedbackRecordContent *conversation() const { return content_; }
    FeedbackRecordReplyWidget *replyBox() const { return reply_; }

private:
    QLabel *kind_;
    QPushButton *replay_;
    QPushButton *more_;
    FeedbackRecordContent *content_ = nullptr;
    FeedbackRecordReplyWidget *reply_ = nullptr;
};
