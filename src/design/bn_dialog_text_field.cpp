/*
 * Frames a one-line BNTextField and paints its background, border and focus glow itself. The text
 * controller drives the clear button: each change of text is reduced to empty or not empty, and
 * only a switch between the two touches the widgets. Focus lies with the inner editor, so its
 * focus events are filtered to repaint the frame here.
 */
#include "design/bn_dialog_text_field.h"

#include "design/bn_click.h"
#include "design/bn_icons.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace dialog_field_detail {
constexpr QRgb kBackground = 0xFFF6F6F6;
constexpr QRgb kFocusBorder = 0xFF3370FF;
constexpr QRgb kBorder = 0xFFE1E1E1;
constexpr qreal kRadius = 5;
constexpr int kGlow = 2;
} // namespace dialog_field_detail

// The options are moved into m_options first, so the body must read the member and not the emptied
// parameter.
BNDialogTextField::BNDialogTextField(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    auto *row = new QHBoxLayout(this);
    // Keeps a 2 pixel rim free around the frame, where the focus glow is painted.
    row->setContentsMargins(dialog_field_detail::kGlow, dialog_field_detail::kGlow, dialog_field_detail::kGlow,
                            dialog_field_detail::kGlow);
    row->setSpacing(0);
    BNTextField::Options fieldOptions;
    fieldOptions.controller = m_options.controller;
    fieldOptions.hint = m_options.hint;
    fieldOptions.maxLength = m_options.maxLength;
    fieldOptions.maxLines = 1;
    fieldOptions.textStyle = {QColor::fromRgba(0xFF484A4D), 13, 400, std::nullopt};
    fieldOptions.autofocus = true;
    fieldOptions.onChanged = m_options.onChanged;
    fieldOptions.onSubmitted = m_options.onSubmitted;
    m_field = new BNTextField(fieldOptions, this);
    row->addSpacing(10);
    row->addWidget(m_field, 1);
    row->addSpacing(10);

    const int side = kClearSide + 2 * kClearPadding;
    auto *icon = new QLabel;
    icon->setPixmap(BNIcons::cancel(kClearSide));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(side, side);
    // Taken from the field rather than from the options, where it may be null; the field then has
    // made its own.
    BNTextController *controller = m_field->controller();
    m_clear = new BNClick(icon, [controller] { controller->setText(QString()); }, {}, this);
    m_clear->setFixedSize(side, side);
    m_space = new QWidget(this);
    m_space->setFixedSize(side, side);
    row->addWidget(m_clear);
    row->addWidget(m_space);
    setFocusProxy(m_field);

    // The signal reports later changes only, so text already in the controller has to be read once
    // here.
    m_hasText = !controller->text().isEmpty();
    syncClearButton();
    // Using this widget as context ends the connection when it is destroyed, which matters because
    // a caller's controller can live on.
    connect(controller, &BNTextController::textChanged, this, [this](const QString &text) {
        const bool hasText = !text.isEmpty();
        if (hasText == m_hasText)
            return;
        m_hasText = hasText;
        syncClearButton();
    });
    m_field->editor()->installEventFilter(this);
}

void BNDialogTextField::syncClearButton()
{
    // Exactly one of the two is shown, and the layout skips the hidden one.
    m_clear->setVisible(m_hasText);
    m_space->setVisible(!m_hasText);
}

bool BNDialogTextField::isFocused() const
{
    return m_field->editor()->hasFocus();
}

bool BNDialogTextField::eventFilter(QObject *watched, QEvent *event)
{
    // Only schedules a repaint; paintEvent asks for the focus state afresh. The event is passed on
    // so the editor still handles it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::eventFilter(watched, event);
}

void BNDialogTextField::paintEvent(QPaintEvent *)
{
    using namespace dialog_field_detail;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    const bool focused = isFocused();
    if (focused) {
        // A soft glow: one shadow of the focus colour, spread 1, blur 2.
        for (int i = kGlow; i >= 1; --i) {
            QColor glow = QColor::fromRgba(kFocusBorder);
            // The outer ring (i = 2) gets alpha 0.125 and the inner one (i = 1) 0.25, so the glow
            // fades outwards.
            glow.setAlphaF(0.25 / i);
            painter.setPen(QPen(glow, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5), kRadius + i, kRadius + i);
        }
    }
    painter.setPen(QPen(QColor::fromRgba(focused ? kFocusBorder : kBorder), 1));
    painter.setBrush(QColor::fromRgba(kBackground));
    // Half a pixel inwards puts the 1 pixel border on whole pixels inside the frame.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
