#include "views/home/feedback/send/feedback_send_page.h"

#include "app/utils/pick_util.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/home/feedback/feedback_text_limit.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/scene/scene_empty_login_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString key(const char *key)
{
    return DesignTranslation::tr(QString::fromLatin1(key));
}

QLabel *sectionTitle(const QString &text)
{
    auto *label = new QLabel(text + QStringLiteral("："));
    label->setStyleSheet(QStringLiteral("font-weight: 600; color: #1D2129;"));
    return label;
}

} // namespace

FeedbackSendPage::FeedbackSendPage(FeedbackSendUtil *util, QWidget *parent)
    : QWidget(parent)
    , util_(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<FeedbackSendPage> self(this);
    util_->rebuild = [self] {
        if (self)
            self->rebuild();
    };
    rebuild();
}

void FeedbackSendPage::rebuild()
{
    // The text field keeps its focus and caret while the counter follows the typing.
    if (content_) {
        if (auto *edit = content_->findChild<QPlainTextEdit *>(); edit && edit->hasFocus()
            && edit->toPlainText() == util_->content.text() && UserUtil::isLogin()) {
            if (auto *counter = content_->findChild<QLabel *>(QStringLiteral("counter")))
                counter->setText(QStringLiteral("%1/%2").arg(FeedbackSendUtil::length(util_->content.text()))
                                     .arg(FeedbackSendUtil::kMaxContent));
            return;
        }
        // A button of the old form may be running its click right now.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = UserUtil::isLogin() ? buildForm() : new SceneEmptyLoginPage;
    layout()->addWidget(content_);
}

QWidget *FeedbackSendPage::buildForm()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(30, 20, 30, 20);
    column->setSpacing(12);

    column->addWidget(sectionTitle(key("mine_feedback_type")));
    auto *kinds = new QHBoxLayout;
    for (int i = 0; i < util_->types.size(); ++i) {
        auto *tile = new QPushButton(DesignTranslation::tr(util_->types[i].title));
        tile->setObjectName(QStringLiteral("kind%1").arg(i));
        tile->setMinimumHeight(40);
        const bool selected = i == util_->typeIndex;
        tile->setStyleSheet(selected ? QStringLiteral("color: #3370FF; border: 1px solid #3370FF; border-radius: 6px;")
                                     : QStringLiteral("color: #86909C; border: 1px solid #E5E6EB; border-radius: 6px;"));
        connect(tile, &QPushButton::clicked, this, [this, i] { util_->onType(i); });
        kinds->addWidget(tile, 1);
    }
    column->addLayout(kinds);

    column->addWidget(sectionTitle(key("mine_problem_desc")));
    auto *box = new QWidget;
    box->setStyleSheet(QStringLiteral("QWidget#descBox { border: 1px solid #E5E6EB; border-radius: 6px; }"));
    box->setObjectName(QStringLiteral("descBox"));
    auto *boxColumn = new QVBoxLayout(box);
    auto *edit = new QPlainTextEdit(util_->content.text());
    edit->setPlaceholderText(key("hint_feedback"));
    edit->setFrameShape(QFrame::NoFrame);
    edit->setMinimumHeight(120);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        util_->content.setText(feedback_text::keepWithin(edit, FeedbackSendUtil::kMaxContent));
        util_->updateUI();
    });
    boxColumn->addWidget(edit);
    auto *bottom = new QHBoxLayout;
    auto *emoji = new QPushButton;
    emoji->setObjectName(QStringLiteral("emoji"));
    emoji->setFlat(true);
    emoji->setIcon(QPixmap(QStringLiteral(":/assets/images/feedback_emo_n.png")));
    emoji->setIconSize(QSize(22, 22));
    emoji->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(emoji, &QPushButton::clicked, this, [this, emoji] { util_->onEmoji(emoji); });
    bottom->addWidget(emoji);
    bottom->addStretch(1);
    auto *counter = new QLabel(QStringLiteral("%1/%2").arg(FeedbackSendUtil::length(util_->content.text()))
                                   .arg(FeedbackSendUtil::kMaxContent));
    counter->setObjectName(QStringLiteral("counter"));
    counter->setStyleSheet(QStringLiteral("color: #86909C;"));
    bottom->addWidget(counter);
    boxColumn->addLayout(bottom);
    column->addWidget(box);

    column->addWidget(sectionTitle(key("mine_problem_screenshot") + QStringLiteral("（") + key("hint_feedback_img_tip0")
                                   + QStringLiteral(" %1 ").arg(FeedbackSendUtil::kMaxImages)
                                   + key("hint_feedback_img_tip1") + QStringLiteral("）")));
    auto *shots = new QHBoxLayout;
    for (int i = 0; i < util_->images.size(); ++i) {
        auto *cell = new QPushButton;
        cell->setFixedSize(80, 80);
        QPixmap thumb;
        thumb.loadFromData(util_->images[i]);
        cell->setIcon(thumb);
        cell->setIconSize(QSize(72, 72));
        connect(cell, &QPushButton::clicked, this, [this, i] { util_->onSeeImage(i); });
        auto *remove = new QPushButton(QStringLiteral("×"), cell);
        remove->setObjectName(QStringLiteral("deleteImage%1").arg(i));
        remove->setFixedSize(20, 20);
        remove->move(58, 2);
        connect(remove, &QPushButton::clicked, this, [this, i] { util_->onDeleteImage(i); });
        shots->addWidget(cell);
    }
    if (util_->images.size() < FeedbackSendUtil::kMaxImages) {
        auto *add = new QPushButton(QStringLiteral("+"));
        add->setObjectName(QStringLiteral("addImage"));
        add->setFixedSize(80, 80);
        connect(add, &QPushButton::clicked, this, [this] {
            if (const auto picked = PickUtil::pickImage())
                util_->addImage(picked->bytes);
        });
        shots->addWidget(add);
    }
    shots->addStretch(1);
    column->addLayout(shots);

    column->addWidget(sectionTitle(key("mine_contact_information")));
    auto *contact = new QLineEdit(util_->contact.text());
    contact->setPlaceholderText(key("hint_contact"));
    connect(contact, &QLineEdit::textEdited, this, [this](const QString &text) { util_->contact.setText(text); });
    column->addWidget(contact);

    auto *submit = new QPushButton(key("generic_submit"));
    submit->setObjectName(QStringLiteral("submit"));
    submit->setMinimumHeight(36);
    submit->setStyleSheet(QStringLiteral("background: #3370FF; color: white; border-radius: 6px;"));
    connect(submit, &QPushButton::clicked, this, [this] { util_->onSend(); });
    column->addWidget(submit);
    column->addStretch(1);
    scroll->setWidget(form);
    return scroll;
}
