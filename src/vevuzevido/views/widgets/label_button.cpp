/*
 * Draws a button from one set of options and turns left clicks on it into a call of its action.
 * The constructor fixes size limits, child layout, cursor and tooltip; after that only the hover
 * and press flags change, and the pointer events set them. The colour, icon, text style and
 * elevation queries derive the look from options and flags at each use, so nothing visual is
 * cached except the shadow effect. Painting and size hints share the same measuring helpers, and
 * layoutParts places icon and caption for both painting and the public rectangles.
 */
#include "vevuzevido/views/widgets/label_button.h"
#include "design/bn_text_fit.h"

#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "vevuzevido/views/widgets/mivora_theme_data.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace label_button_detail {

const BNTextStyle kDefaultStyle{QColor::fromRgba(0xFF212124), 14, 400, std::nullopt};

// Walks clockwise from the top edge. Each arc lies in a square of twice its radius, and the sweep
// of -90 is clockwise because Qt counts angles counter-clockwise. A radius of 0 leaves a square
// corner.
QPainterPath roundedPath(const QRectF &r, const LabelCornerRadii &c)
{
    QPainterPath path;
    // At most half the shorter side, so that neighbouring arcs never overlap: a radius of 20 on a
    // 100 x 30 rectangle becomes 15 and gives round ends. Negative radii become 0.
    const auto clampRadius = [&r](qreal v) { return std::clamp(v, 0.0, std::min(r.width(), r.height()) / 2); };
    const qreal tl = clampRadius(c.topLeft), tr = clampRadius(c.topRight);
    const qreal br = clampRadius(c.bottomRight), bl = clampRadius(c.bottomLeft);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace label_button_detail

LabelButton::LabelButton(LabelButtonOptions options, QWidget *parent) : QWidget(parent), options_(std::move(options))
{
    setAttribute(Qt::WA_Hover);
    // Without tracking, move events would come only while a mouse button is held.
    setMouseTracking(true);
    const QMargins &m = options_.margin;
    const int extraW = m.left() + m.right();
    const int extraH = m.top() + m.bottom();
    // The limits are for the surface, so the margin comes on top: a maximum of 200 x 40 with
    // margins of 4 all round makes the widget at most 208 x 48. A missing limit leaves that side
    // open.
    if (options_.minSize || options_.maxSize) {
        const QSize lo = options_.minSize.value_or(QSize(0, 0));
        const QSize hi = options_.maxSize.value_or(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        setMinimumSize(lo.width() + extraW, lo.height() + extraH);
        // An open maximum plus the margin would go past Qt's largest widget size, hence the cap.
        setMaximumSize(std::min(QWIDGETSIZE_MAX, hi.width() + extraW), std::min(QWIDGETSIZE_MAX, hi.height() + extraH));
    } else {
        if (options_.width)
            setFixedWidth(*options_.width + extraW);
        if (options_.height)
            setFixedHeight(*options_.height + extraH);
    }
    if (options_.child) {
        auto *layout = new QVBoxLayout(this);
        // Layout margins are whole pixels, so a border of 1.5 reserves 2 and the child never
        // covers the line.
        const int b = options_.border ? int(std::ceil(options_.border->width)) : 0;
        layout->setContentsMargins(options_.margin + options_.padding + QMargins(b, b, b, b));
        options_.child->setParent(this);
        // Presses and hovering over the child must reach the button, which handles them all
        // itself.
        options_.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(options_.child, 0, options_.alignment);
    }
    if (!isInert())
        setCursor(Qt::PointingHandCursor);
    applyElevation();
    FluentTooltipStyle tooltip;
    tooltip.waitDuration = kTooltipWaitMs;
    FluentTooltip::attach(this, options_.tooltip, tooltip);
    // Named even while it shows its icon alone, for assistive tools and for telling it in the text-fit check.
    setAccessibleName(options_.text ? *options_.text : options_.tooltip.section(u'\n', 0, 0));
}

const MivoraTheme &LabelButton::themeNow() const
{
    return MivoraThemeData::resolve(const_cast<LabelButton *>(this), options_.theme);
}

// Disabled wins over selected. A selected button without a selected colour keeps its normal fill.
QColor LabelButton::currentFill() const
{
    if (options_.disabled)
        return options_.disabledColor.value_or(themeNow().dividerColor);
    if (options_.selected)
        return options_.selectedColor.value_or(options_.color.value_or(Qt::transparent));
    return options_.color.value_or(Qt::transparent);
}

QColor LabelButton::currentOverlay() const
{
    if (isInert())
        return Qt::transparent;
    // Tested before hover, since a pressed button is normally hovered too.
    if (pressed_)
        return options_.highlightColor.value_or(themeNow().hoverBackgroundColor);
    if (hovered_)
        return options_.hoverColor.value_or(themeNow().selectedBackgroundColor);
    return Qt::transparent;
}

// A state without an icon of its own falls through to the next: a button both disabled and
// selected that has only a selectIcon shows that one.
std::optional<QPixmap> LabelButton::currentIcon() const
{
    const auto &o = options_;
    if (!o.icon)
        return std::nullopt;
    // The content follows the pointer even while disabled; only the surface ignores it.
    const bool hovered = hovered_ && contentTracksHover();
    if (o.disabled && o.disabledIcon)
        return o.disabledIcon;
    if (o.selected && o.selectIcon)
        return o.selectIcon;
    if (hovered && o.hoverIcon)
        return o.hoverIcon;
    return o.icon;
}

// Uses the same order of states as currentIcon, so that icon and caption change together.
BNTextStyle LabelButton::currentTextStyle() const
{
    const auto &o = options_;
    const bool hovered = hovered_ && contentTracksHover();
    if (o.disabled && o.disabledTextStyle)
        return *o.disabledTextStyle;
    if (o.selected && o.selectedTextStyle)
        return *o.selectedTextStyle;
    if (hovered && o.hoverTextStyle)
        return *o.hoverTextStyle;
    return o.textStyle.value_or(label_button_detail::kDefaultStyle);
}

qreal LabelButton::currentElevation() const
{
    return hovered_ && !isInert() ? options_.hoverElevation : options_.elevation;
}

LabelCornerRadii LabelButton::cornerRadii() const
{
    if (options_.borderRadius)
        return *options_.borderRadius;
    const qreal r = options_.radius > 0 ? options_.radius : 0;
    return {r, r, r, r};
}

// In logical pixels: a 48 x 48 pixmap with a device pixel ratio of 2 counts as 24 x 24. It follows
// the icon of the current state, so state icons of different sizes move the caption.
QSizeF LabelButton::iconSize() const
{
    const auto icon = currentIcon();
    return icon ? icon->deviceIndependentSize() : QSizeF(0, 0);
}

QSizeF LabelButton::textSize(qreal maxWidth) const
{
    if (!options_.text)
        return {0, 0};
    // The room left beside a wide icon can be zero or negative; measuring gets at least 1.
    return BNTextPainter::measure(*options_.text, currentTextStyle(), std::max(1.0, maxWidth), options_.maxLines);
}

QSizeF LabelButton::contentSize() const
{
    const QSizeF icon = iconSize();
    // Without a maximum size the caption is measured with ample width, so that the hint asks for
    // its unwrapped length.
    const QSizeF text = textSize(options_.maxSize ? qreal(options_.maxSize->width()) : 10000.0);
    const bool both = options_.icon && options_.text;
    const qreal gap = both ? options_.spacing : 0;
    if (options_.direction == Qt::Horizontal)
        return {icon.width() + text.width() + gap, std::max(icon.height(), text.height())};
    return {std::max(icon.width(), text.width()), icon.height() + text.height() + gap};
}

// The border runs along the edge of this box, so padding lies outside the border and
// contentPadding inside it.
QRectF LabelButton::contentBox() const
{
    return QRectF(surfaceRect().marginsRemoved(options_.padding));
}

// Measures icon and caption as one group, places the group by the alignment, then centres each
// part across the direction. With 100 inside, an icon of 16, a gap of 4 and a caption of 40, the
// group is 60 wide: centred, the icon starts at 20 and the caption at 40.
void LabelButton::layoutParts(QRectF *iconOut, QRectF *textOut) const
{
    const auto &o = options_;
    const qreal b = o.border ? o.border->width : 0;
    const QRectF inner = contentBox().marginsRemoved(QMarginsF(o.contentPadding) + QMarginsF(b, b, b, b));
    const bool horizontal = o.direction == Qt::Horizontal;
    const bool both = o.icon && o.text;
    const qreal gap = both ? o.spacing : 0;
    const QSizeF icon = iconSize();
    const qreal mainRoom = horizontal ? inner.width() - icon.width() - gap : inner.width();
    QSizeF text = textSize(mainRoom);
    // The caption takes all the room left along the direction, 80 in the example above, so the
    // group fills the box and alignment no longer shifts it that way.
    if (o.text && o.expandText) {
        if (horizontal)
            text.setWidth(std::max(0.0, mainRoom));
        else
            text.setHeight(std::max(0.0, inner.height() - icon.height() - gap));
    }
    const QSizeF group = horizontal ? QSizeF(icon.width() + text.width() + gap, std::max(icon.height(), text.height()))
                                    : QSizeF(std::max(icon.width(), text.width()), icon.height() + text.height() + gap);
    // Centred unless a side is asked for; a group wider than the box then sticks out equally on
    // both sides.
    qreal x = inner.left() + (inner.width() - group.width()) / 2;
    if (o.alignment & Qt::AlignLeft)
        x = inner.left();
    else if (o.alignment & Qt::AlignRight)
        x = inner.right() - group.width();
    qreal y = inner.top() + (inner.height() - group.height()) / 2;
    if (o.alignment & Qt::AlignTop)
        y = inner.top();
    else if (o.alignment & Qt::AlignBottom)
        y = inner.bottom() - group.height();

    QRectF iconRect, textRect;
    if (horizontal) {
        const qreal iconX = o.iconFirst ? x : x + text.width() + gap;
        const qreal textX = o.iconFirst ? x + icon.width() + gap : x;
        iconRect = QRectF(QPointF(iconX, y + (group.height() - icon.height()) / 2), icon);
        textRect = QRectF(QPointF(textX, y + (group.height() - text.height()) / 2), text);
    } else {
        const qreal iconY = o.iconFirst ? y : y + text.height() + gap;
        const qreal textY = o.iconFirst ? y + icon.height() + gap : y;
        iconRect = QRectF(QPointF(x + (group.width() - icon.width()) / 2, iconY), icon);
        textRect = QRectF(QPointF(x + (group.width() - text.width()) / 2, textY), text);
    }
    // Callers may pass null for the part they don't need. A child replaces both parts, so both
    // rectangles are then null.
    if (iconOut)
        *iconOut = o.icon && !o.child ? iconRect : QRectF();
    if (textOut)
        *textOut = o.text && !o.child ? textRect : QRectF();
}

QRectF LabelButton::iconRect() const
{
    QRectF icon;
    layoutParts(&icon, nullptr);
    return icon;
}

QRectF LabelButton::textRect() const
{
    QRectF text;
    layoutParts(nullptr, &text);
    return text;
}

QSize LabelButton::sizeHint() const
{
    const auto &o = options_;
    const int b = o.border ? int(std::ceil(o.border->width)) : 0;
    const QSize content = o.child ? o.child->sizeHint() : contentSize().toSize();
    // Adds the layers from the inside out, the reverse of what layoutParts takes off.
    QSize size = content.grownBy(o.contentPadding + QMargins(b, b, b, b)).grownBy(o.padding).grownBy(o.margin);
    // A given width or height is the whole surface, padding and border included, so only the
    // margin is added.
    if (!o.minSize && !o.maxSize) {
        if (o.width)
            size.setWidth(*o.width + o.margin.left() + o.margin.right());
        if (o.height)
            size.setHeight(*o.height + o.margin.top() + o.margin.bottom());
    }
    return size.expandedTo(minimumSize()).boundedTo(maximumSize());
}

QSize LabelButton::minimumSizeHint() const
{
    // Not the content's size: a layout may squeeze the button below its caption unless a minimum
    // is set.
    return minimumSize();
}

void LabelButton::paintEvent(QPaintEvent *)
{
    const auto &o = options_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LabelCornerRadii corners = cornerRadii();
    const QPainterPath surface = label_button_detail::roundedPath(QRectF(surfaceRect()), corners);
    // Keeps everything painted here, the content too, inside the rounded corners and off the
    // margin.
    painter.setClipPath(surface);
    painter.fillPath(surface, currentFill());
    painter.fillPath(surface, currentOverlay());
    if (o.border && o.border->width > 0) {
        // A pen straddles its path, so the path moves in by half the width to keep the whole line
        // inside the box.
        const qreal half = o.border->width / 2;
        painter.setPen(QPen(o.border->color, o.border->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(label_button_detail::roundedPath(contentBox().adjusted(half, half, -half, -half), corners));
    }
    if (o.child)
        return;
    QRectF iconBox, textBox;
    layoutParts(&iconBox, &textBox);
    // The source rectangle is in the pixmap's own pixels and the target in logical ones, which
    // keeps high-density icons sharp.
    if (const auto icon = currentIcon(); icon && !iconBox.isNull())
        painter.drawPixmap(iconBox, *icon, QRectF(QPointF(0, 0), icon->size()));
    if (o.text && !textBox.isNull()) {
        // Only the horizontal part of textAlign counts; it shows when the text box is wider than
        // the text, as with expandText.
        BNTextPainter::draw(painter, textBox, *o.text, currentTextStyle(), o.maxLines,
                            (o.textAlign & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        // A button with a tooltip bubble of its own shows that instead of its whole caption.
        if (o.tooltip.isEmpty()) {
            BNTextFit::notePainted(this, textBox, *o.text, currentTextStyle(), o.maxLines);
            if (o.border && o.border->width > 0)
                BNTextFit::noteInsideBorder(this, *o.text, textBox,
                                            contentBox().adjusted(o.border->width, o.border->width,
                                                                  -o.border->width, -o.border->width));
            // Lines taller than the button run over the icon or out of the button: the caption is cut.
            const QRectF group = iconBox.isNull() ? textBox : textBox.united(iconBox);
            // Half a pixel is allowed for rounding: in a box 24 high, a centred group of 24.6
            // sticks out 0.3 each way and passes, while one of 26 is noted.
            if (group.top() < contentBox().top() - 0.5 || group.bottom() > contentBox().bottom() + 0.5)
                BNTextFit::note(this, *o.text, group.height(), contentBox().height());
        }
    }
}

void LabelButton::applyElevation()
{
    const qreal elevation = currentElevation();
    if (elevation <= 0) {
        if (shadow_)
            setGraphicsEffect(nullptr); // deletes the effect
        // The effect is gone by now, so the pointer must not outlive it; the next raise makes a
        // new one.
        shadow_ = nullptr;
        return;
    }
    if (!shadow_) {
        shadow_ = new QGraphicsDropShadowEffect(this);
        shadow_->setColor(QColor(0, 0, 0, 0x40));
        setGraphicsEffect(shadow_);
    }
    // An elevation of 4 gives a blur of 8 and a shadow 2 lower.
    shadow_->setBlurRadius(2 * elevation);
    shadow_->setOffset(0, elevation / 2);
}

void LabelButton::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    applyElevation();
    update();
    QWidget::enterEvent(event);
}

void LabelButton::leaveEvent(QEvent *event)
{
    hovered_ = false;
    // A release that arrives after leaving then finds no press and runs nothing.
    pressed_ = false;
    applyElevation();
    update();
    QWidget::leaveEvent(event);
}

void LabelButton::mouseMoveEvent(QMouseEvent *event)
{
    hovered_ = true; // no repaint while moving inside
    QWidget::mouseMoveEvent(event);
}

void LabelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isInert()) {
        // An ignored event goes on to the parent widget, so clicks on an inert button can still be
        // handled there.
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
}

void LabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    update();
    // Releasing on the margin or outside the button cancels the click.
    if (!isInert() && surfaceRect().contains(event->position().toPoint())) {
        // The action may close the dialog holding this button: nothing of ours is touched after it.
        const auto action = options_.onPressed;
        // Calls the local copy, because the one in options_ would be destroyed with the button
        // while still running.
        action();
    }
}
