#include "views/home/feedback/record/feedback_record_reply_widget.h"

#include "design/design_translation.h"
#include "views/home/feedback/feedback_text_limit.h"
#include "views/home/feedback/record/feedback_record_util.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *iconButton(const QString &path, int side)
{
    auto *button = new QPushButton;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QPixmap(path));
    button->setIconSize(QSize(side, side));
    button->setFixedSize(side + 4, side + 4);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

FeedbackRecordReplyWidget::FeedbackRecordReplyWidget(const QString &text, const QByteArrayList &images, bool emojiOpen,
                                                     FeedbackReplyCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("replyBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#replyBox { border: 1px solid #3370FF; border-radius: 6px; }"));
    auto *boxColumn = new QVBoxLayout(box);
    text_ = new QPlainTextEdit(text);
    text_->setObjectName(QStringLiteral("replyText"));
    text_->setPlaceholderText(DesignTranslation::tr(QStringLiteral("hint_feedback")));
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFixedHeight(80);
    connect(text_, &QPlainTextEdit::textChanged, this, [this, changed = callbacks.onTextChanged] {
        const QString typed = feedback_text::keepWithin(text_, FeedbackRecordUtil::kMaxReply);
        if (changed)
            changed(typed);
    });
    boxColumn->addWidget(text_);
    if (!images.isEmpty()) {
        auto *thumbs = new QHBoxLayout;
        thumbs->setSpacing(8);
        for (int i = 0; i < images.size(); ++i) {
            auto *thumb = new QPushButton;
            thumb->setObjectName(QStringLiteral("replyImage%1").arg(i));
            thumb->setFixedSize(kThumb, kThumb);
            thumb->setFlat(true);
            QPixmap picture;
            picture.loadFromData(images[i]);
            thumb->setIcon(picture);
            thumb->setIconSize(QSize(kThumb - 4, kThumb - 4));
            connect(thumb, &QPushButton::clicked, this, [see = callbacks.onSeeImage, i] {
                if (see)
                    see(i);
            });
            auto *remove = iconButton(QStringLiteral(":/assets/images/feedback_img_delete_red.png"), 14);
            remove->setParent(thumb);
            remove->setObjectName(QStringLiteral("deleteReplyImage%1").arg(i));
            remove->move(kThumb - remove->width(), 0);
            connect(remove, &QPushButton::clicked, this, [del = callbacks.onDeleteImage, i] {
                if (del)
                    del(i);
            });
            thumbs->addWidget(thumb);
        }
        thumbs->addStretch(1);
        boxColumn->addLayout(thumbs);
    }
    column->addWidget(box);

    auto *actions = new QHBoxLayout;
    emoji_ = iconButton(emojiOpen ? QStringLiteral(":/assets/images/feedback_emo_s.png")
                                  : QStringLiteral(":/assets/images/feedback_emo_n.png"), 22);
    emoji_->setObjectName(QStringLiteral("emoji"));
    connect(emoji_, &QPushButton::clicked, this, [this, onEmoji = callbacks.onEmoji] {
        if (onEmoji)
            onEmoji(emoji_);
    });
    actions->addWidget(emoji_);
    auto *add = iconButton(QStringLiteral(":/assets/images/feedback_img_add.png"), 22);
    add->setObjectName(QStringLiteral("addReplyImage"));
    connect(add, &QPushButton::clicked, this, [onAdd = callbacks.onAddImage] {
        if (onAdd)
            onAdd();
    });
    actions->addWidget(add);
    actions->addStretch(1);
    send_ = new QPushButton(DesignTranslation::tr(QStringLiteral("generic_replay")));
    send_->setObjectName(QStringLiteral("sendReply"));
    send_->setMinimumHeight(30);
    send_->setStyleSheet(QStringLiteral("background: #3370FF; color: white; border-radius: 4px; padding: 0 16px;"));
    connect(send_, &QPushButton::clicked, this, [onSend = callbacks.onSend] {
        if (onSend)
            onSend();
    });
    actions->addWidget(send_);
    column->addLayout(actions);
}
