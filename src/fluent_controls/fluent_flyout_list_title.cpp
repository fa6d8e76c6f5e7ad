/*
 * Paints one menu row and works out its size, or hosts caller-supplied views in a layout in place
 * of the painted label and trailing part. The setters store state and ask for a repaint or a new
 * layout; sizeHint() and paintEvent() then share the same helpers for fonts, label position and
 * trailing width, so measured and drawn rows agree. The layout's margins are taken from labelX()
 * in setPadding() and setViews(), so the leading icon should be set before them. Hover changes are
 * also signalled, which lets a menu move its highlight.
 */
#include "fluent_controls/fluent_flyout_list_title.h"

#include "design/bn_text_fit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

FluentFlyoutListTitle::FluentFlyoutListTitle(QWidget *parent) : QAbstractButton(parent)
{
    // Reached by Tab, not by clicks, so the focus border means keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// With placeholder set, the icon slot is kept even for a null icon, so the label lines up with
// those of rows that have one.
void FluentFlyoutListTitle::setLeading(const QIcon &icon, bool placeholder)
{
    m_leading = icon;
    m_placeholder = placeholder;
    updateGeometry();
    update();
}

void FluentFlyoutListTitle::setTrailing(const QString &text, const QIcon &icon, bool chevron)
{
    m_trailingText = text;
    m_trailingIcon = icon;
    m_chevron = chevron;
    updateGeometry();
    update();
}

void FluentFlyoutListTitle::setSelected(bool selected)
{
    // A menu whose highlight follows the pointer calls this on its item rows at each entry; only
    // those that change are repainted.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void FluentFlyoutListTitle::setPadding(const QMargins &padding)
{
    m_padding = padding;
    // Hosted views are placed by the layout, not by paintEvent(), so new padding has to be passed
    // on to it.
    if (layout())
        layout()->setContentsMargins(labelX(), m_padding.top(), m_padding.right(), m_padding.bottom());
    updateGeometry();
}

void FluentFlyoutListTitle::setViews(QWidget *label, QWidget *trailing)
{
    // A widget holds one layout at a time, so the old one must go before a new one can be
    // installed. Deleting null on the first call does nothing.
    delete layout();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(labelX(), m_padding.top(), m_padding.right(), m_padding.bottom());
    row->setSpacing(gap);
    // Without a label the stretch takes the free width and keeps the trailing view at the right
    // edge.
    if (label)
        row->addWidget(label, 1);
    else
        row->addStretch(1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    for (QWidget *view : {label, trailing}) {
        if (view)
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    updateGeometry();
    update();
}

void FluentFlyoutListTitle::setConstraints(const std::optional<BoxConstraints> &constraints)
{
    m_constraints = constraints;
    // A constrained row keeps the width of its hint; an unconstrained one may grow to the width of
    // the menu.
    setSizePolicy(constraints ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

void FluentFlyoutListTitle::setTheme(const FluentMenuTheme &theme)
{
    m_theme = theme;
    update();
}

void FluentFlyoutListTitle::setLabelStyle(std::optional<QColor> color, std::optional<int> pixelSize)
{
    m_labelColor = color;
    m_labelPixelSize = pixelSize;
    update();
}

QFont FluentFlyoutListTitle::labelFont() const
{
    QFont f = font();
    f.setPixelSize(m_labelPixelSize.value_or(14));
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.15);
    return f;
}

QFont FluentFlyoutListTitle::trailingFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    return f;
}

// Text wins over an icon, and an icon over the chevron, the same order in which paintEvent() picks
// what to draw. Zero means no trailing part, and then no gap is added for it either.
int FluentFlyoutListTitle::trailingWidth() const
{
    if (!m_trailingText.isEmpty())
        return int(std::ceil(QFontMetricsF(trailingFont()).horizontalAdvance(m_trailingText)));
    if (!m_trailingIcon.isNull() || m_chevron)
        return trailingIconSize;
    return 0;
}

int FluentFlyoutListTitle::labelX() const
{
    const bool slot = !m_leading.isNull() || m_placeholder;
    // With the default padding of 8 the label starts at 8 without a slot and at 8 + 16 + 10 = 34
    // with one.
    return m_padding.left() + (slot ? iconSize + gap : 0);
}

QColor FluentFlyoutListTitle::stateColor() const
{
    // Pressed is tested first because a pressed row is normally hovered too. Selection isn't
    // covered here: paintEvent() fills it separately underneath.
    if (isDown())
        return m_theme.pressedRow;
    if (m_hovered)
        return m_theme.hoveredRow;
    return Qt::transparent;
}

QSize FluentFlyoutListTitle::sizeHint() const
{
    if (layout()) {
        QSizeF size = layout()->sizeHint();
        // Keeps room for the painted icon when the hosted views are lower than it: at least 8 + 16
        // + 8 = 32 pixels with the default padding.
        size.setHeight(std::max<qreal>(size.height(), m_padding.top() + iconSize + m_padding.bottom()));
        return (m_constraints ? m_constraints->constrain(size) : size).toSize();
    }
    const QFontMetricsF fm(labelFont());
    const int labelWidth = int(std::ceil(fm.horizontalAdvance(text())));
    QSizeF size(chromeWidth() + labelWidth, m_padding.top() + std::max<qreal>(iconSize, std::ceil(fm.height())) +
                                                m_padding.bottom());
    // Applied last, so the constraints act on the finished size, padding included.
    if (m_constraints)
        size = m_constraints->constrain(size);
    return size.toSize();
}

QSize FluentFlyoutListTitle::minimumSizeHint() const
{
    // The label gives way (cut with an ellipsis) before the icon, padding and trailing view do.
    if (layout() && !m_constraints)
        return {layout()->minimumSize().width(), sizeHint().height()};
    // A constrained row can't shrink below its hint. Otherwise the label may shrink to nothing.
    return {m_constraints ? sizeHint().width() : chromeWidth(), sizeHint().height()};
}

int FluentFlyoutListTitle::chromeWidth() const
{
    const int trailing = trailingWidth();
    // The width of everything but the label. A chevron row with default padding and no icon needs
    // 8 + (10 + 12) + 8 = 38 pixels.
    return labelX() + (trailing > 0 ? gap + trailing : 0) + m_padding.right();
}

void FluentFlyoutListTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    if (m_selected)
        p.fillPath(shape, m_theme.selectedRow);
    // Goes over the selection fill, which therefore shows unchanged when the row is neither
    // hovered nor pressed.
    p.fillPath(shape, stateColor());

    const QRect content = rect().marginsRemoved(m_padding);
    if (!m_leading.isNull()) {
        const QRect iconBox(content.left(), content.center().y() - iconSize / 2, iconSize, iconSize);
        m_leading.paint(&p, iconBox);
    }

    // Laid-out views stand in for the painted label and trailing part.
    if (layout()) {
        paintFocus(p);
        return;
    }

    const int trailing = trailingWidth();
    const int labelLeft = labelX();
    // QRect::right() is the last pixel inside, hence the + 1. In a 200-pixel row with icon,
    // chevron and default padding, the content ends at 192, the label at 192 - 22 = 170, and with
    // a start of 34 it gets 136 pixels.
    const int labelRight = content.right() + 1 - (trailing > 0 ? trailing + gap : 0);
    const QFontMetricsF fm(labelFont());
    p.setFont(labelFont());
    p.setPen(m_labelColor.value_or(m_theme.foreground));
    // In a row narrower than its fixed parts the width would turn negative; it stops at zero.
    const QRect labelBox(labelLeft, content.top(), std::max(0, labelRight - labelLeft), content.height());
    p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(text(), Qt::ElideRight, labelBox.width()));
    BNTextFit::note(this, text(), fm.horizontalAdvance(text()), labelBox.width());

    if (trailing > 0) {
        const QRect box(content.right() + 1 - trailing, content.top(), trailing, content.height());
        if (!m_trailingText.isEmpty()) {
            p.setFont(trailingFont());
            p.setPen(m_theme.trailingForeground);
            p.drawText(box, Qt::AlignVCenter | Qt::AlignRight, m_trailingText);
        } else if (!m_trailingIcon.isNull()) {
            m_trailingIcon.paint(&p, QRect(box.left(), box.center().y() - trailingIconSize / 2, trailingIconSize,
                                           trailingIconSize));
        } else {
            // Right-pointing chevron of a sub-menu row.
            const QPointF c(box.center().x() + 0.5, box.center().y() + 0.5);
            QPen pen(m_theme.foreground, 1.2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            // The tip lies 2 pixels right of the centre and the arms reach 4 up and down, so the 4
            // by 8 figure fits the 12-pixel box.
            p.drawPolyline(QList<QPointF>{c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)});
        }
    }

    paintFocus(p);
}

void FluentFlyoutListTitle::paintFocus(QPainter &p) const
{
    if (hasFocus()) {
        p.setPen(QPen(m_theme.focusBorder, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel of inset keeps the one-pixel line wholly inside the row.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
}

void FluentFlyoutListTitle::enterEvent(QEnterEvent *event)
{
    // Set before the signal goes out, so a slot that asks for stateColor() already gets the
    // hovered state.
    m_hovered = true;
    update();
    emit hoverEntered();
    QAbstractButton::enterEvent(event);
}

void FluentFlyoutListTitle::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    emit hoverLeft();
    QAbstractButton::leaveEvent(event);
}
