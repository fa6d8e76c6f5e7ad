/*
 * Wraps a text field in a painted frame with a search icon and a clear icon. Text changes arrive
 * from the shared controller and decide whether the clear icon exists, while focus changes go from
 * the line edit through the event filter to the shared focus node, whose signal repaints the
 * frame. Committed text leaves through the search callback: on Enter, when an edit empties the
 * field, or on a tap of the clear icon.
 */
#include "views/scene/scene_nav_input.h"

#include "design/bn_retire.h"
#include "views/scene/scene_style.h"

#include "design/bn_click.h"
#include "design/bn_icons.h"
#include "design/bn_language_change.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSearchIcon = 16;
constexpr int kClearIcon = 16;
constexpr qreal kRadius = 6;
constexpr QRgb kIdleBorder = 0xFFDCDFE3;
constexpr QRgb kClearGrey = 0xFFB0B3B8;

} // namespace

SceneNavInput::SceneNavInput(SceneFocusNode *focusNode, BNTextController *controller,
                             std::function<void(const QString &)> onSearch, QWidget *parent)
    : QWidget(parent), focusNode_(focusNode), controller_(controller), onSearch_(std::move(onSearch))
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(6);
    auto *search = new QLabel(this);
    search->setPixmap(scene_style::picture(QStringLiteral("nav/nav_search.png"), kSearchIcon));
    search->setFixedSize(kSearchIcon, kSearchIcon);
    row->addWidget(search);

    BNTextField::Options options;
    options.controller = controller;
    options.textStyle.size = 14;
    // Enter commits the text as it stands, an empty one too.
    options.onSubmitted = [this](const QString &text) {
        if (onSearch_)
            onSearch_(text);
    };
    // Only an edit that empties the field commits while typing.
    options.onChanged = [this](const QString &text) {
        if (text.isEmpty() && onSearch_)
            onSearch_(text);
    };
    field_ = new BNTextField(std::move(options), this);
    BNLanguageChange::watch(field_, [field = field_] {
        field->setHint(scene_style::text(QStringLiteral("hint_search_scene_empty")));
    });
    row->addWidget(field_, 1);

    // The column keeps its fixed width with or without the icon, so the text field does not change
    // size when the icon comes or goes.
    endColumn_ = new QWidget(this);
    endColumn_->setFixedSize(kClearColumn, kHeight);
    auto *end = new QHBoxLayout(endColumn_);
    end->setContentsMargins(0, 0, 0, 0);
    row->addWidget(endColumn_);

    // Taken from the controller first, because a bar rebuilt over existing text gets no change
    // signal for it; buildEnd() below reads this flag.
    hasText_ = controller && !controller->text().isEmpty();
    if (controller)
        connect(controller, &BNTextController::textChanged, this, &SceneNavInput::onTextChanged);
    if (focusNode)
        connect(focusNode, &SceneFocusNode::focusChanged, this, [this] { update(); });
    lineEdit()->installEventFilter(this);
    buildEnd();
}

QLineEdit *SceneNavInput::lineEdit() const
{
    return field_->lineEdit();
}

bool SceneNavInput::showsFocus() const
{
    return focusNode_ && focusNode_->hasFocus();
}

void SceneNavInput::onTextChanged(const QString &text)
{
    // Only a step between empty and non-empty rebuilds the icon: "a" to "ab" returns early, "ab"
    // to "" goes on.
    const bool hasText = !text.isEmpty();
    if (hasText == hasText_)
        return;
    hasText_ = hasText;
    buildEnd();
}

void SceneNavInput::buildEnd()
{
    // The icon may be the one being tapped: it goes once its tap has returned.
    if (clear_) {
        BNRetire::later(clear_);
        clear_ = nullptr;
    }
    if (!hasText_)
        return;
    auto *icon = new QLabel;
    icon->setPixmap(BNIcons::cancel(kClearIcon, QColor::fromRgba(kClearGrey)));
    icon->setAlignment(Qt::AlignCenter);
    // Emptying the controller can lead back through onTextChanged() to buildEnd() while this
    // handler still runs, which is why the icon is retired later instead of deleted there.
    clear_ = new BNClick(icon, [this] {
        if (controller_)
            controller_->setText(QString());
        if (onSearch_)
            onSearch_(QString());
    });
    endColumn_->layout()->addWidget(clear_);
}

bool SceneNavInput::eventFilter(QObject *watched, QEvent *event)
{
    // Focus is only recorded here; the event still goes on to the line edit through the base class
    // result.
    if (watched == lineEdit() && focusNode_) {
        if (event->type() == QEvent::FocusIn)
            focusNode_->setHasFocus(true);
        else if (event->type() == QEvent::FocusOut)
            focusNode_->setHasFocus(false);
    }
    return QWidget::eventFilter(watched, event);
}

void SceneNavInput::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 3 wide glow pen, so at a height of 32 the box runs from 1.5 to 30.5
    // and the glow just reaches 0 and 32 without being cut off.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (showsFocus()) {
        // A soft glow around the accent border.
        QColor glow = QColor::fromRgba(scene_style::kBlue);
        glow.setAlpha(40);
        painter.setPen(QPen(glow, 3));
        painter.drawRoundedRect(box, kRadius, kRadius);
        painter.setPen(QPen(QColor::fromRgba(scene_style::kBlue), 1));
    } else {
        painter.setPen(QPen(QColor::fromRgba(kIdleBorder), 1));
    }
    // Set after the glow, which is a stroke without fill; the white fill then covers the glow's
    // inner half.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, kRadius, kRadius);
}
