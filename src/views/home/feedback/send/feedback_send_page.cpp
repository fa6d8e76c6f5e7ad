#include "views/home/feedback/send/feedback_send_page.h"

#include "app/utils/app_images.h"
#include "app/utils/guarded_call.h"
#include "app/utils/pick_util.h"
#include "app/utils/user_util.h"
#include "design/design_translation.h"
#include "views/home/feedback/feedback_text_limit.h"
#include "views/home/feedback/send/feedback_send_util.h"
#include "views/scene/scene_empty_login_page.h"
#include "app/utils/locale_util.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <functional>

namespace {

QLabel *sectionTitle(const QString &text)
{
    auto *label = new QLabel(LocaleUtil::marks().caption(text));
    label->setStyleSheet(QStringLiteral("font-weight: 600; color: #1D2129;"));
    return label;
}

constexpr int kCellSide = 80;
constexpr int kKindIconSide = 24;
constexpr int kVeilIconSide = 20;
constexpr QRgb kVeil = 0x80000000;

// One of the form's drawings at the given size, sharp on dense screens.
QIcon picture(const QString &name, int side)
{
    QSvgRenderer renderer(mipmap(name + QStringLiteral(".svg")));
    QPixmap pixmap(QSize(side, side) * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// The description's frame: a click anywhere in it, not only on the text, starts typing.
class DescriptionBox : public QWidget {
public:
    void setTextField(QWidget *field) { field_ = field; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (field_)
            field_->setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }

private:
    QPointer<QWidget> field_;
};

// A screenshot thumbnail; under the pointer a dark veil with the see and delete buttons covers it.
class ImageCell : public QWidget {
public:
    ImageCell(const QByteArray &bytes, int index, std::function<void()> onSee, std::function<void()> onDelete)
    {
        setObjectName(QStringLiteral("image%1").arg(index));
        setFixedSize(kCellSide, kCellSide);
        thumb_.loadFromData(bytes);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addStretch(1);
        const auto button = [&](const QString &name, const char *icon, std::function<void()> onClick) {
            auto *b = new QPushButton;
            b->setObjectName(name);
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setIcon(picture(QString::fromLatin1(icon), kVeilIconSide));
            b->setIconSize(QSize(kVeilIconSide, kVeilIconSide));
            b->setFixedSize(kVeilIconSide + 4, kVeilIconSide + 4);
            b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
            b->hide();
            QObject::connect(b, &QPushButton::clicked, this, std::move(onClick));
            row->addWidget(b);
            return b;
        };
        see_ = button(QStringLiteral("seeImage%1").arg(index), "feedback_img_see_white", std::move(onSee));
        delete_ = button(QStringLiteral("deleteImage%1").arg(index), "feedback_img_delete_white", std::move(onDelete));
        row->addStretch(1);
    }

    bool isVeiled() const { return veiled_; }

protected:
    void enterEvent(QEnterEvent *) override { setVeiled(true); }
    void leaveEvent(QEvent *) override { setVeiled(false); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(clip);
        painter.fillRect(rect(), QColor::fromRgba(0xFFF2F3F5));
        if (!thumb_.isNull()) {
            const QSize fitted = thumb_.size().scaled(size(), Qt::KeepAspectRatio);
            painter.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                               thumb_);
        }
        if (veiled_)
            painter.fillRect(rect(), QColor::fromRgba(kVeil));
    }

private:
    void setVeiled(bool veiled)
    {
        veiled_ = veiled;
        see_->setVisible(veiled);
        delete_->setVisible(veiled);
        update();
    }

    QPixmap thumb_;
    QPushButton *see_;
    QPushButton *delete_;
    bool veiled_ = false;
};

} // namespace

FeedbackSendPage::FeedbackSendPage(FeedbackSendUtil *util, QWidget *parent)
    : QWidget(parent)
    , util_(util)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    util_->rebuild = guardedCall(this, &FeedbackSendPage::rebuild);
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

    column->addWidget(sectionTitle(DesignTranslation::tr("mine_feedback_type")));
    auto *kinds = new QHBoxLayout;
    for (int i = 0; i < util_->types.size(); ++i) {
        auto *tile = new QPushButton(DesignTranslation::tr(util_->types[i].title));
        tile->setObjectName(QStringLiteral("kind%1").arg(i));
        tile->setMinimumHeight(40);
        tile->setMinimumWidth(0);
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const bool selected = i == util_->typeIndex;
        tile->setIcon(picture(util_->types[i].icon + (selected ? QStringLiteral("_s") : QStringLiteral("_n")), kKindIconSide));
        tile->setIconSize(QSize(kKindIconSide, kKindIconSide));
        tile->setStyleSheet(selected ? QStringLiteral("color: #3370FF; border: 1px solid #3370FF; border-radius: 6px;")
                                     : QStringLiteral("color: #86909C; border: 1px solid #E5E6EB; border-radius: 6px;"));
        connect(tile, &QPushButton::clicked, this, [this, i] { util_->onType(i); });
        kinds->addWidget(tile, 1);
    }
    column->addLayout(kinds);

    column->addWidget(sectionTitle(DesignTranslation::tr("mine_problem_desc")));
    auto *box = new DescriptionBox;
    box->setStyleSheet(QStringLiteral("QWidget#descBox { border: 1px solid #E5E6EB; border-radius: 6px; }"));
    box->setObjectName(QStringLiteral("descBox"));
    auto *boxColumn = new QVBoxLayout(box);
    auto *edit = new QPlainTextEdit(util_->content.text());
    edit->setPlaceholderText(DesignTranslation::tr("hint_feedback"));
    edit->setFrameShape(QFrame::NoFrame);
    edit->setMinimumHeight(120);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        util_->content.setText(feedback_text::keepWithin(edit, FeedbackSendUtil::kMaxContent));
        util_->updateUI();
    });
    boxColumn->addWidget(edit);
    box->setTextField(edit);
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

    column->addWidget(sectionTitle(LocaleUtil::marks().bracketed(
        DesignTranslation::tr("mine_problem_screenshot"),
        DesignTranslation::tr("hint_feedback_img_tip").arg(FeedbackSendUtil::kMaxImages))));
    auto *shots = new QHBoxLayout;
    for (int i = 0; i < util_->images.size(); ++i) {
        shots->addWidget(new ImageCell(util_->images[i], i, [this, i] { util_->onSeeImage(i); },
                                       [this, i] { util_->onDeleteImage(i); }));
    }
    if (util_->images.size() < FeedbackSendUtil::kMaxImages) {
        auto *add = new QPushButton;
        add->setObjectName(QStringLiteral("addImage"));
        add->setFixedSize(kCellSide, kCellSide);
        add->setIcon(picture(QStringLiteral("feedback_add"), 32));
        add->setIconSize(QSize(32, 32));
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(QStringLiteral("QPushButton { background: #F7F8FA; border: 1px dashed #C9CDD4; border-radius: 6px; }"
                                          "QPushButton:hover { border-color: #3370FF; }"));
        connect(add, &QPushButton::clicked, this, [this] {
            if (const auto picked = PickUtil::pickImage())
                util_->addImage(picked->bytes);
        });
        shots->addWidget(add);
    }
    shots->addStretch(1);
    column->addLayout(shots);

    column->addWidget(sectionTitle(DesignTranslation::tr("mine_contact_information")));
    auto *contact = new QLineEdit(util_->contact.text());
    contact->setPlaceholderText(DesignTranslation::tr("hint_contact"));
    connect(contact, &QLineEdit::textEdited, this, [this](const QString &text) { util_->contact.setText(text); });
    column->addWidget(contact);

    auto *submit = new QPushButton(DesignTranslation::tr("generic_submit"));
    submit->setObjectName(QStringLiteral("submit"));
    submit->setMinimumHeight(36);
    submit->setStyleSheet(QStringLiteral("background: #3370FF; color: white; border-radius: 6px;"));
    connect(submit, &QPushButton::clicked, this, [this] { util_->onSend(); });
    column->addWidget(submit);
    column->addStretch(1);
    scroll->setWidget(form);
    return scroll;
}
