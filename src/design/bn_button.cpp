#include "design/bn_button.h"

#include "design/bn_text_fit.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace button_detail {
const BNTextStyle kDefaultTextStyle{QColor::fromRgba(0xFF111111), 14, 400, std::nullopt};
constexpr int kUnbounded = QWIDGETSIZE_MAX;
} // namespace button_detail

BNButton::BNButton(BNButtonOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setAttribute(Qt::WA_Hover);
    if (m_options.child) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(m_options.margin + m_options.padding + m_options.contentPadding);
        m_options.child->setParent(this);
        m_options.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_options.child, 0, m_options.alignment);
    }
    applySizeRules();
    applyCursor();
}

void BNButton::applySizeRules()
{
    using button_detail::kUnbounded;
    const QMargins &margin = m_options.margin;
    const int extraW = margin.left() + margin.right();
    const int extraH = margin.top() + margin.bottom();
    if (m_options.minSize || m_options.maxSize) {
        const QSize lo = m_options.minSize.value_or(QSize(0, 0));
        const QSize hi = m_options.maxSize.value_or(QSize(kUnbounded, kUnbounded));
        setMinimumSize(lo.width() + extraW, lo.height() + extraH);
        setMaximumSize(std::min(kUnbounded, hi.width() + extraW), std::min(kUnbounded, hi.height() + extraH));
        return;
    }
    if (m_options.width)
        setFixedWidth(*m_options.width + extraW);
    if (m_options.height)
        setFixedHeight(*m_options.height + extraH);
}

void BNButton::applyCursor()
{
    if (m_options.cursor)
        setCursor(*m_options.cursor);
    else if (isDisabled())
        unsetCursor(); // the cursor beneath shows
    else
        setCursor(Qt::PointingHandCursor);
}

void BNButton::setSelected(bool selected)
{
    m_options.selected = selected;
    update();
}

void BNButton::setText(const QString &text)
{
    m_options.text = text;
    updateGeometry();
    update();
}

bool BNButton::tracksHover() const
{
    return !m_options.child && (m_options.hoverIcon || m_options.hoverTextStyle || m_options.hoverBorder);
}

QColor BNButton::currentFill() const
{
    if (isDisabled())
        return m_options.disabledFillColor;
    if (m_options.selected)
        return m_options.selectedFillColor.value_or(m_options.fillColor.value_or(Qt::transparent));
    return m_options.fillColor.value_or(Qt::transparent);
}

std::optional<QPixmap> BNButton::currentIcon() const
{
    const auto &o = m_options;
    if (!o.icon)
        return std::nullopt;
    if (isDisabled() && o.disabledIcon)
        return o.disabledIcon;
    if (o.selected && o.selectedIcon)
        return o.selectedIcon;
    if (contentHovered() && o.hoverIcon)
        return o.hoverIcon;
    return o.icon;
}

BNTextStyle BNButton::currentTextStyle() const
{
    const auto &o = m_options;
    std::optional<BNTextStyle> style;
    if (isDisabled() && o.disabledTextStyle)
        style = o.disabledTextStyle;
    else if (o.selected && o.selectedTextStyle)
        style = o.selectedTextStyle;
    else if (contentHovered() && o.hoverTextStyle)
        style = o.hoverTextStyle;
    else
        style = o.textStyle;
    BNTextStyle result = style.value_or(button_detail::kDefaultTextStyle);
    if (o.tightLineHeight)
        result.lineHeight = 1.0;
    return result;
}

std::optional<BNBorderSide> BNButton::currentBorder() const
{
    // Borders resolve hover before selection, unlike icon and label.
    const auto &o = m_options;
    if (isDisabled() && o.disabledBorder)
        return o.disabledBorder;
    if (contentHovered() && o.hoverBorder)
        return o.hoverBorder;
    if (o.selected && o.selectedBorder)
        return o.selectedBorder;
    return o.border;
}

QRect BNButton::surfaceRect() const
{
    return rect().marginsRemoved(m_options.margin);
}

QRect BNButton::contentRect() const
{
    return surfaceRect().marginsRemoved(m_options.padding);
}

QSize BNButton::contentSize() const
{
    const auto &o = m_options;
    const bool hasIcon = o.icon.has_value();
    const bool hasText = !o.text.isEmpty();
    QSizeF size(0, 0);
    if (hasText) {
        const qreal maxWidth = o.maxSize ? qreal(o.maxSize->width()) : 10000.0;
        size = BNTextPainter::measure(o.text, currentTextStyle(), maxWidth, o.maxLines);
    }
    if (hasIcon) {
        size.setWidth(size.width() + o.iconSize.width() + (hasText ? o.spacing : 0));
        size.setHeight(std::max(size.height(), qreal(o.iconSize.height())));
    }
    const int borderWidth = o.border ? int(std::ceil(o.border->width)) : 0;
    const QMargins extra = o.contentPadding + QMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    return size.toSize().grownBy(extra);
}

QSize BNButton::sizeHint() const
{
    QSize content = m_options.child ? m_options.child->sizeHint().grownBy(m_options.contentPadding) : contentSize();
    QSize size = content.grownBy(m_options.padding).grownBy(m_options.margin);
    if (m_options.width)
        size.setWidth(*m_options.width + m_options.margin.left() + m_options.margin.right());
    if (m_options.height)
        size.setHeight(*m_options.height + m_options.margin.top() + m_options.margin.bottom());
    return size.expandedTo(minimumSize()).boundedTo(maximumSize());
}

QSize BNButton::minimumSizeHint() const
{
    return minimumSize();
}

void BNButton::paintEvent(QPaintEvent *)
{
    const auto &o = m_options;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = surfaceRect();
    if (o.clipRadius && *o.clipRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(surface, *o.clipRadius, *o.clipRadius);
        painter.setClipPath(clip);
    } else {
        painter.setClipRect(surface);
    }
    QPainterPath shape;
    shape.addRoundedRect(surface, o.cornerRadius, o.cornerRadius);
    painter.fillPath(shape, currentFill());
    if (!isDisabled()) {
        if (m_pressed)
            painter.fillPath(shape, o.pressedColor);
        else if (m_hovered)
            painter.fillPath(shape, o.hoverColor);
    }

    const QRectF box = contentRect();
    if (const auto border = currentBorder(); border && border->width > 0) {
        const qreal radius = o.clipRadius ? *o.clipRadius : (o.cornerRadius > 0 ? o.cornerRadius : 0);
        BNBoxDecoration{std::nullopt, radius, border, std::nullopt}.paint(painter, box);
    }
    if (o.child)
        return;

    QRectF iconBox, textBox;
    layoutParts(&iconBox, &textBox);
    if (const auto icon = currentIcon(); icon && !iconBox.isEmpty())
        painter.drawPixmap(iconBox.toRect(), *icon);
    if (!textBox.isNull()) {
        const Qt::Alignment textAlign = (o.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        BNTextPainter::draw(painter, textBox, o.text, currentTextStyle(), o.maxLines, textAlign);
        BNTextFit::notePainted(this, textBox, o.text, currentTextStyle(), o.maxLines);
        if (const auto border = currentBorder(); border && border->width > 0) {
            const qreal b = std::ceil(border->width);
            BNTextFit::noteInsideBorder(this, o.text, textBox, box.adjusted(b, b, -b, -b));
        }
    }
}

QRectF BNButton::captionRect() const
{
    QRectF text;
    layoutParts(nullptr, &text);
    return text;
}

void BNButton::layoutParts(QRectF *iconOut, QRectF *textOut) const
{
    const auto &o = m_options;
    const int borderWidth = o.border ? int(std::ceil(o.border->width)) : 0;
    const QRectF inner = QRectF(contentRect()).marginsRemoved(QMarginsF(o.contentPadding) +
                                                              QMarginsF(borderWidth, borderWidth, borderWidth, borderWidth));
    const bool hasIcon = o.icon.has_value() && !o.child;
    const bool hasText = !o.text.isEmpty() && !o.child;
    const qreal iconWidth = hasIcon ? o.iconSize.width() + (hasText ? o.spacing : 0) : 0;
    QSizeF textSize = hasText ? BNTextPainter::measure(o.text, currentTextStyle(),
                                                       std::max(1.0, inner.width() - iconWidth), o.maxLines)
                              : QSizeF(0, 0);
    if (o.textFills && hasText)
        textSize.setWidth(std::max(0.0, inner.width() - iconWidth));
    const QSizeF row(std::min(inner.width(), textSize.width() + iconWidth),
                     std::max(textSize.height(), hasIcon ? qreal(o.iconSize.height()) : 0.0));
    qreal x = inner.left() + (inner.width() - row.width()) / 2;
    if (o.alignment & Qt::AlignLeft)
        x = inner.left();
    else if (o.alignment & Qt::AlignRight)
        x = inner.right() - row.width();
    qreal y = inner.top() + (inner.height() - row.height()) / 2;
    if (o.alignment & Qt::AlignTop)
        y = inner.top();
    else if (o.alignment & Qt::AlignBottom)
        y = inner.bottom() - row.height();

    const qreal iconX = o.iconFirst || !hasText ? x : x + textSize.width() + o.spacing;
    const qreal textX = o.iconFirst ? x + iconWidth : x;
    if (iconOut)
        *iconOut = hasIcon ? QRectF(iconX, y + (row.height() - o.iconSize.height()) / 2, o.iconSize.width(),
                                    o.iconSize.height())
                           : QRectF();
    if (textOut)
        *textOut = hasText ? QRectF(textX, y, textSize.width(), row.height()) : QRectF();
}

void BNButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void BNButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void BNButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isDisabled()) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void BNButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    update();
    if (!isDisabled() && surfaceRect().contains(event->position().toPoint())) {
        // The callback may close the dialog that owns this button; nothing of ours is touched after it.
        emit tapped();
        if (m_options.onTap)
            m_options.onTap();
    }
}
