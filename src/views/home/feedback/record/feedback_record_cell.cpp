#include "views/home/feedback/record/feedback_record_cell.h"

#include "app/utils/launch_util.h"
#include "app/utils/time_util.h"
#include "design/bn_link_text.h"
#include "design/design_translation.h"
#include "views/home/feedback/record/feedback_record_content.h"
#include "views/home/feedback/record/feedback_record_net_images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FeedbackRecordCell::FeedbackRecordCell(const ChatBean &thread, FeedbackCellCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("threadCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#threadCard { background: white; border: 1px solid #E5E6EB; border-radius: 8px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    kind_ = new QLabel(DesignTranslation::tr(kindKey(thread.type)));
    kind_->setStyleSheet(QStringLiteral("color: #3370FF; background: #E8F3FF; border-radius: 4px; padding: 2px 8px;"));
    head->addWidget(kind_);
    auto *time = new QLabel(TimeUtil::shownDateTime(TimeUtil::changeUtcStrToLocalStr(thread.ctime)));
    time->setStyleSheet(QStringLiteral("color: #86909C;"));
    head->addWidget(time);
    head->addStretch(1);
    replay_ = new QPushButton(DesignTranslation::tr(thread.replayOpen ? QStringLiteral("generic_replay_cancel")
                                                                       : QStringLiteral("generic_replay")));
    replay_->setObjectName(QStringLiteral("replay"));
    replay_->setFlat(true);
    replay_->setCursor(Qt::PointingHandCursor);
    replay_->setStyleSheet(QStringLiteral("QPushButton { color: #3370FF; border: none; background: transparent; }"));
    connect(replay_, &QPushButton::clicked, this, [onReplay = callbacks.onReplay] {
        if (onReplay)
            onReplay();
    });
    head->addWidget(replay_);
    more_ = new QPushButton;
    more_->setObjectName(QStringLiteral("more"));
    more_->setFlat(true);
    more_->setIcon(QPixmap(QStringLiteral(":/assets/images/more_menu.png")));
    more_->setIconSize(QSize(18, 18));
    more_->setFixedSize(24, 24);
    more_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(more_, &QPushButton::clicked, this, [this, onMore = callbacks.onMore] {
        if (onMore)
            onMore(more_);
    });
    head->addWidget(more_);
    column->addLayout(head);

    column->addWidget(new BNLinkText(thread.content, BNTextStyle{}, [](const QString &link) { LaunchUtil::openUrl(link); }));
    if (!thread.artifacts_links.isEmpty())
        column->addWidget(new FeedbackRecordNetImages(thread.artifacts_links));
    if (!thread.chats.isEmpty()) {
        content_ = new FeedbackRecordContent(thread, callbacks.onSeeChats);
        column->addWidget(content_);
    }
    if (thread.replayOpen) {
        reply_ = new FeedbackRecordReplyWidget(thread.replayText.value_or(QString()), thread.replayImages,
                                               thread.emojiOpen, callbacks.reply);
        column->addWidget(reply_);
    }
}

QString FeedbackRecordCell::kindKey(const QString &type)
{
    if (type == QLatin1String("BUG"))
        return QStringLiteral("hint_found_bugs");
    if (type == QLatin1String("FEATURE"))
        return QStringLiteral("hint_desired_function");
    if (type == QLatin1String("OTHER"))
        return QStringLiteral("hint_other_problems");
    return QStringLiteral("hint_recommendations");
}
