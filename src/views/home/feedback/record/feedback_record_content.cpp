#include "views/home/feedback/record/feedback_record_content.h"

#include "app/utils/launch_util.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "design/bn_circle_border.h"
#include "design/bn_link_text.h"
#include "design/bn_network_image.h"
#include "design/design_translation.h"
#include "views/home/feedback/record/feedback_record_net_images.h"
#include "views/home/feedback/record/feedback_record_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *picture(const QString &path, int side)
{
    auto *label = new QLabel;
    label->setFixedSize(side, side);
    label->setPixmap(QPixmap(path).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

} // namespace

FeedbackRecordContent::FeedbackRecordContent(const ChatBean &thread, std::function<void()> onSee, QWidget *parent)
    : QWidget(parent)
{
    if (thread.chats.isEmpty()) {
        hide();
        return;
    }
    setObjectName(QStringLiteral("conversation"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#conversation { background: #F7F8FA; border-radius: 6px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);
    const qsizetype total = thread.chats.size();
    shown_ = int(thread.showAllChats ? total : std::min<qsizetype>(total, FeedbackRecordUtil::kShownChats));
    for (int i = 0; i < shown_; ++i)
        column->addWidget(replyCell(thread.chats[i]));
    if (total > FeedbackRecordUtil::kShownChats) {
        // A click on the link flips the conversation between its first replies and all of them.
        link_ = new QLabel(QStringLiteral("<a href=\"see\" style=\"color:#3370FF; text-decoration:none\">%1</a>")
                               .arg(linkText(thread).toHtmlEscaped()));
        link_->setObjectName(QStringLiteral("seeAll"));
        link_->setCursor(Qt::PointingHandCursor);
        link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        column->addWidget(link_);
        connect(link_, &QLabel::linkActivated, this, [onSee](const QString &) {
            if (onSee)
                onSee();
        });
    }
}

QString FeedbackRecordContent::linkText(const ChatBean &thread)
{
    if (thread.showAllChats)
        return DesignTranslation::tr("generic_pack_up");
    return DesignTranslation::tr("hint_feedback_see_all0") + QString::number(thread.chats.size())
           + DesignTranslation::tr("hint_feedback_see_all1");
}

QString FeedbackRecordContent::senderName(const ChatBean &reply)
{
    if (reply.isMe())
        return UserUtil::currentUser().profile.nickname;
    return DesignTranslation::tr("app_name") + QLatin1Char(' ') + DesignTranslation::tr("generic_assistant");
}

QWidget *FeedbackRecordContent::replyCell(const ChatBean &reply)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    const bool own = reply.isMe();
    QWidget *avatar = nullptr;
    if (own) {
        const QString fallback = QStringLiteral(":/assets/images/mine_user.png");
        BNNetworkImageOptions options;
        options.width = kAvatar;
        options.height = kAvatar;
        options.placeholder = picture(fallback, kAvatar);
        options.errorView = picture(fallback, kAvatar);
        avatar = new BNNetworkImage(UserUtil::currentUser().profile.avatar, options);
    } else {
        avatar = picture(QStringLiteral(":/assets/images/app/app_logo_48.png"), kAvatar);
    }
    avatar->setFixedSize(kAvatar, kAvatar);
    head->addWidget(new BNCircleBorder(0, kAvatar / 2.0, Qt::transparent, Qt::transparent, avatar));
    auto *name = new QLabel(senderName(reply));
    name->setObjectName(own ? QStringLiteral("ownName") : QStringLiteral("supportName"));
    name->setStyleSheet(own ? QStringLiteral("color: #1D2129; font-weight: 600;")
                            : QStringLiteral("color: %1; font-weight: 600;").arg(QColor::fromRgba(kSupportColor).name()));
    head->addWidget(name);
    auto *time = new QLabel(TimeUtil::shownDateTime(TimeUtil::changeUtcStrToLocalStr(reply.ctime)));
    time->setStyleSheet(QStringLiteral("color: #86909C;"));
    head->addWidget(time);
    head->addStretch(1);
    column->addLayout(head);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(kAvatar + 8, 0, 0, 0);
    if (!reply.content.isEmpty())
        body->addWidget(new BNLinkText(reply.content, BNTextStyle{}, [](const QString &link) { LaunchUtil::openUrl(link); }));
    if (!reply.artifacts_links.isEmpty())
        body->addWidget(new FeedbackRecordNetImages(reply.artifacts_links));
    column->addLayout(body);
    return cell;
}
