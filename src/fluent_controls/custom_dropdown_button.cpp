/*
 * Wraps a FluentDropDownButton in a fixed-height widget and derives its title, arrow, rows, look
 * and menu limits from one Options value. The constructor creates the label, arrow and button
 * first, because restyle() and updateMenuConstraints() use them. After that setDisabled() styles
 * them again, while resize and show events recompute the limits so that the menu follows the
 * button's width.
 */
#include "fluent_controls/custom_dropdown_button.h"

#include "fluent_controls/dropdown_arrow.h"
#include "fluent_controls/elided_label.h"

#include <QVBoxLayout>

#include <cmath>

CustomDropdownButton::CustomDropdownButton(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    // A caller's titleView leaves m_titleLabel null, so restyle() does not touch its look. With no
    // title and no items the label starts empty.
    QWidget *title = m_options.titleView;
    if (!title) {
        QString text;
        if (m_options.title)
            text = *m_options.title;
        else if (m_options.items && !m_options.items->isEmpty())
            text = m_options.items->first();
        title = m_titleLabel = new ElidedLabel(text, m_options.style);
    }
    m_arrow = new DropdownArrow;

    FluentDropDownButton::Options button;
    button.title = title;
    button.trailing = m_arrow;
    button.items = rows();
    button.disabled = m_options.disabled;
    button.menuPadding = m_options.menuPadding;
    button.menuSelectedAlways = m_options.menuSelectedAlways;
    button.menuTheme = menuTheme();
    m_button = new FluentDropDownButton(std::move(button), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setFixedHeight(qRound(m_options.height));
    // An infinite width has no pixel value, so the widget's width is then left to the surrounding
    // layout.
    if (m_options.width && std::isfinite(*m_options.width))
        setFixedWidth(qRound(*m_options.width));
    restyle();
    updateMenuConstraints();
}

FluentMenuRows CustomDropdownButton::rows() const
{
    // Ready-made rows are returned as they are; onChanged is not attached to them here.
    if (m_options.menuItems)
        return *m_options.menuItems;
    FluentMenuRows rows;
    const QStringList texts = m_options.items.value_or(QStringList());
    for (int i = 0; i < texts.size(); ++i) {
        // Rows close the menu first (clickDismiss), then report their index.
        rows.append(FluentMenuFlyoutItem::create(texts[i], [onChanged = m_options.onChanged, i] {
            // The row holds its own copies of the callback and index, not a pointer to this
            // widget.
            if (onChanged)
                onChanged(i);
        }));
    }
    return rows;
}

FluentMenuTheme CustomDropdownButton::menuTheme()
{
    FluentMenuTheme theme;
    theme.hoveredRow = rowHighlight;
    theme.pressedRow = rowHighlight;
    theme.selectedRow = rowHighlight;
    return theme;
}

std::optional<ButtonShape> CustomDropdownButton::defaultShape(const ButtonStates &)
{
    return ButtonShape{4, 1, QColor::fromRgba(0xFFEFEEEE)};
}

QColor CustomDropdownButton::defaultBackground(const ButtonStates &states)
{
    return states.disabled ? QColor::fromRgba(0xFFEEEEEE) : QColor::fromRgba(0xFFF7F7F9);
}

void CustomDropdownButton::setDisabled(bool disabled)
{
    // Stored before restyle(), which reads the flag from the options.
    m_options.disabled = disabled;
    m_button->setDisabled(disabled);
    restyle();
}

void CustomDropdownButton::restyle()
{
    FluentButtonStyle style;
    style.background = m_options.background ? m_options.background : &CustomDropdownButton::defaultBackground;
    style.padding = [insets = m_options.buttonInsets](const ButtonStates &) { return insets; };
    style.shape = m_options.shape ? m_options.shape : &CustomDropdownButton::defaultShape;
    m_button->setStyle(std::move(style));

    const bool disabled = m_options.disabled;
    if (m_titleLabel)
        m_titleLabel->setStyle(disabled && m_options.disabledStyle ? *m_options.disabledStyle : m_options.style);
    // Without a disabledStyle both the label and the arrow keep their normal look while disabled.
    m_arrow->setTint(disabled && m_options.disabledStyle ? std::optional<QColor>(m_options.disabledStyle->color)
                                                         : std::nullopt);
}

std::optional<BoxConstraints> CustomDropdownButton::mConstraints(std::optional<BoxConstraints> limits,
                                                                 const QWidget *context, std::optional<qreal> width)
{
    // An explicit width wins over the context's. Zero and infinite widths don't count, and a
    // hidden context is skipped because its width may not be laid out yet.
    std::optional<qreal> w;
    if (width && *width != 0 && std::isfinite(*width))
        w = width;
    else if (context && context->isVisible())
        w = context->width();
    if (!w)
        return limits;
    if (!limits)
        return BoxConstraints::tightWidth(*w);
    BoxConstraints result = *limits;
    // Zero and infinity both count as unset. For a width of 200, limits of 0 to 300 become 200 to
    // 300, and 120 to infinity becomes 120 to 200.
    const auto open = [](qreal v) { return v == 0 || std::isinf(v); };
    if (open(result.minWidth))
        result.minWidth = *w;
    if (open(result.maxWidth))
        result.maxWidth = *w;
    return result;
}

void CustomDropdownButton::updateMenuConstraints()
{
    m_button->setMenuConstraints(mConstraints(m_options.menuConstraints, this, m_options.width));
}

void CustomDropdownButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMenuConstraints();
}

void CustomDropdownButton::showEvent(QShowEvent *event)
{
    // Resizes that arrive while the widget is still hidden can't use its width, so the limits are
    // computed again once it is visible.
    QWidget::showEvent(event);
    updateMenuConstraints();
}
