/*
 * Lays out, paints and handles input for one tab header. setTab() stores the owner's description
 * and the selected state, from which padding, title room, font and colours are worked out afresh
 * at each use. Mouse and key events only change the hover, press and focus flags or call onSelect
 * and onClose; the selected state itself changes only through setTab(). A selected header leaves
 * its background unpainted, as that shape reaches beyond the widget's own bounds.
 */
#include "vevuzevido/views/widgets/fluent_tab_header.h"

#include "design/bn_style.h"
#include "vevuzevido/views/widgets/fluent_tab_strip_button.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"

#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

FluentTabHeader::FluentTabHeader(QWidget *parent) : QWidget(parent)
{
    // Tab focus only: a click selects the tab without moving the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setMaximumWidth(kMaxWidth);
}

void FluentTabHeader::setTab(const FluentTab &tab, bool selected, QColor hoverColor,
                             const std::function<QString()> &closeTooltip)
{
    // Compared before tab_ is replaced below. The tooltip is made anew only for a new title or
    // when none exists, so a rebuild with the same text leaves it alone.
    if (tab.text != tab_.text || !tooltip_) {
        delete tooltip_.data();
        FluentTooltipStyle below;
        below.preferBelow = true;
        tooltip_ = FluentTooltip::attach(this, tab.text, below);
    }
    setAccessibleName(tab.text);
    tab_ = tab;
    selected_ = selected;
    hoverColor_ = hoverColor;
    if (tab_.closeIcon) {
        if (!closeButton_) {
            // The lambda reads onClose when the button is pressed, so the owner may assign or
            // replace it after setTab().
            closeButton_ = new FluentTabStripButton(*tab_.closeIcon, closeTooltip, [this] { run(onClose); }, this);
            closeButton_->setFocusPolicy(Qt::NoFocus); // drawn without a focus border
            closeButton_->show();
        } else {
            closeButton_->setIcon(*tab_.closeIcon);
        }
    } else if (closeButton_) {
        closeButton_->hide();
        closeButton_->deleteLater(); // it may be the button whose press got us here
        closeButton_ = nullptr;
    }
    // Needed even when the button stays, because selected and unselected tabs have different
    // padding.
    placeCloseButton();
    update();
}

void FluentTabHeader::run(const std::function<void()> &action)
{
    if (!action)
        return;
    // The owner may rebuild the strip from inside: keep the callable alive while it runs.
    const auto copy = action;
    copy();
}

QColor FluentTabHeader::backgroundColor() const
{
    // The first match wins: selected, then pressed, then hovered.
    if (selected_)
        return tab_.selectedColor.value_or(QColor::fromRgba(FluentTabColors::kSolidBackground));
    if (pressed_)
        return QColor::fromRgba(FluentTabColors::kPressedTab);
    if (hovered_)
        return hoverColor_;
    return Qt::transparent;
}

QColor FluentTabHeader::foregroundColor() const
{
    if (!isEnabled())
        return QColor::fromRgba(FluentTabColors::kTextDisabled);
    // Pressing an unselected tab drops its title back to the secondary colour even under the
    // pointer.
    if (selected_ || (hovered_ && !pressed_))
        return QColor::fromRgba(FluentTabColors::kTextPrimary);
    return QColor::fromRgba(FluentTabColors::kTextSecondary);
}

QRectF FluentTabHeader::titleRect() const
{
    const QRect content = rect().marginsRemoved(padding());
    qreal left = content.left();
    if (tab_.icon)
        left += tab_.icon->deviceIndependentSize().width() + kIconGap;
    // QRect::right() is the last pixel inside, so the edge is one further. For an unselected tab
    // 240 wide with a 16 pixel icon and no close button, left is 8 + 16 + 5 = 29 and right is 236
    // - 4 = 232, leaving 203 for the title.
    qreal right = content.right() + 1;
    if (closeButton_)
        right = closeButton_->geometry().left() - kCloseGap;
    right -= kTitleGap;
    return QRectF(left, content.top(), std::max(0.0, right - left), content.height());
}

QFont FluentTabHeader::titleFont() const
{
    return BNTextStyle{foregroundColor(), kTitleSize, selected_ ? 600 : 400, std::nullopt}.font();
}

bool FluentTabHeader::showsTitle() const
{
    if (tab_.text.isEmpty())
        return false;
    const QFontMetricsF metrics(titleFont());
    // A title of one character needs only its own width, since left() returns what there is.
    return titleRect().width() >= metrics.horizontalAdvance(tab_.text.left(kMinTitleChars));
}

bool FluentTabHeader::titleOverflows() const
{
    return showsTitle() && QFontMetricsF(titleFont()).horizontalAdvance(tab_.text) > titleRect().width();
}

QPainterPath FluentTabHeader::selectedShape(QSizeF size)
{
    const qreal w = size.width(), h = size.height(), r = kFlare;
    QPainterPath path;
    // The outline stays open along the bottom: for a size of 100 by 40 it runs from (-6, 40) over
    // the top to (106, 40). Filling closes it implicitly, while a stroke draws no bottom line.
    path.moveTo(-r, h);
    path.quadTo(0, h, 0, h - r);
    path.lineTo(0, r);
    path.quadTo(0, 0, r, 0);
    path.lineTo(w - r, 0);
    path.quadTo(w, 0, w, r);
    path.lineTo(w, h - r);
    path.quadTo(w, h, w + r, h);
    return path;
}

void FluentTabHeader::paintSelected(QPainter &painter, QSizeF size, const QColor &colour)
{
    const QPainterPath shape = selectedShape(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft halo standing in for an elevation of 4: widening strokes of faint shadow colour.
    QColor shadow = QColor::fromRgba(FluentTabColors::kShadow);
    shadow.setAlpha(10);
    painter.setBrush(Qt::NoBrush);
    // Pens 8, 6, 4 and 2 wide overlap, so the shadow is strongest at the outline and reaches 4
    // pixels out. The fill that follows covers the part inside the shape.
    for (int spread = 4; spread >= 1; --spread) {
        painter.setPen(QPen(shadow, 2.0 * spread, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(shape.translated(0, 1));
    }
    painter.fillPath(shape, colour);
    painter.restore();
}

void FluentTabHeader::placeCloseButton()
{
    if (!closeButton_)
        return;
    const QRect content = rect().marginsRemoved(padding());
    // The same one pixel correction as in titleRect(), which in turn ends the title at this
    // button's left edge.
    closeButton_->move(content.right() + 1 - FluentTabStripButton::kWidth,
                       content.top() + (content.height() - FluentTabStripButton::kHeight) / 2);
}

void FluentTabHeader::resizeEvent(QResizeEvent *event)
{
    placeCloseButton();
    QWidget::resizeEvent(event);
}

void FluentTabHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath topRounded;
    topRounded.moveTo(box.bottomLeft());
    topRounded.lineTo(box.left(), box.top() + kTopRadius);
    topRounded.quadTo(box.topLeft(), QPointF(box.left() + kTopRadius, box.top()));
    topRounded.lineTo(box.right() - kTopRadius, box.top());
    topRounded.quadTo(box.topRight(), QPointF(box.right(), box.top() + kTopRadius));
    topRounded.lineTo(box.bottomRight());
    topRounded.closeSubpath();
    if (!selected_)
        painter.fillPath(topRounded, backgroundColor());

    painter.setClipRect(rect().marginsRemoved(padding()));
    const QRect content = rect().marginsRemoved(padding());
    if (tab_.icon) {
        const QSizeF size = tab_.icon->deviceIndependentSize();
        const QPointF at(content.left(), content.top() + (content.height() - size.height()) / 2);
        painter.drawPixmap(QRectF(at, size), *tab_.icon, QRectF(tab_.icon->rect()));
    }
    const QRectF title = titleRect();
    if (showsTitle()) {
        // One line, clipped rather than shortened (the tooltip has it whole); the cut fades out so that no
        // letter ends on a hard edge.
        QImage line((title.size() * devicePixelRatioF()).toSize(), QImage::Format_ARGB32_Premultiplied);
        // The image holds device pixels, and the ratio lets the text be drawn in the widget's
        // logical coordinates.
        line.setDevicePixelRatio(devicePixelRatioF());
        line.fill(Qt::transparent);
        QPainter text(&line);
        text.setFont(titleFont());
        text.setPen(foregroundColor());
        text.drawText(QRectF(QPointF(0, 0), title.size()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      tab_.text);
        if (titleOverflows()) {
            QLinearGradient fade(QPointF(title.width() - kTitleFade, 0), QPointF(title.width(), 0));
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            // Keeps the text in proportion to the gradient's alpha: with a width of 203 it is
            // whole up to 191 and gone at 203. Applied straight to the widget, this mode would
            // also erase the background already painted, hence the separate image.
            text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            text.fillRect(QRectF(QPointF(0, 0), title.size()), fade);
        }
        text.end();
        painter.setClipRect(title);
        painter.drawImage(title.topLeft(), line);
    }
    if (keyboardFocus_ && hasFocus()) {
        // The focus outline runs along the widget's edge, outside the clip set for the content.
        painter.setClipping(false);
        painter.setPen(QPen(QColor::fromRgba(FluentTabColors::kFocusBorder), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(topRounded);
    }
}

void FluentTabHeader::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void FluentTabHeader::leaveEvent(QEvent *event)
{
    hovered_ = false;
    // Leaving cancels the press, so a later release does not select the tab.
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void FluentTabHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void FluentTabHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // The press is cleared before the callback, which may rebuild the strip; nothing here
        // touches the header after run().
        const bool wasPressed = pressed_;
        pressed_ = false;
        update();
        if (wasPressed && inside)
            run(onSelect);
    } else if (event->button() == Qt::MiddleButton && inside) {
        // The middle button closes on release inside the tab and never shows the pressed look.
        run(onClose);
    }
}

void FluentTabHeader::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        run(onSelect);
        // Returning here keeps the handled key from travelling on to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void FluentTabHeader::focusInEvent(QFocusEvent *event)
{
    // Focus that arrives by any way other than Tab or Shift+Tab, such as window activation, draws
    // no border.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void FluentTabHeader::focusOutEvent(QFocusEvent *event)
{
    keyboardFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}
