/*
 * Builds a push button from a caller's title and trailing widgets and shows a menu of rows below
 * it when clicked. Hover, the disabled flag, Qt's down state and the controller's open state feed
 * states() and currentShape(), from which padding, fill and outline are worked out anew at each
 * change or repaint. open() turns the stored options into menu and flyout settings and hands the
 * controller a builder, so changes to the options reach only the next opening. The menu works on
 * copies of the rows, and a transition slides it into place.
 */
#include "fluent_controls/fluent_drop_down_button.h"

#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

FluentDropDownButton::FluentDropDownButton(Options options, QWidget *parent)
    : QAbstractButton(parent), m_options(std::move(options)), m_controller(new FlyoutController(this))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    // A button is fixed to its text's height by default; this one fills the height its owner gives it.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(titleGap);
    // Makes the layout's minimum size the button's own, so an owner can't squeeze it below its
    // title, trailing view and padding.
    m_row->setSizeConstraint(QLayout::SetMinimumSize);
    if (m_options.title)
        m_row->addWidget(m_options.title, 1);
    else
        m_row->addStretch(1);
    if (m_options.trailing)
        m_row->addWidget(m_options.trailing, 0, Qt::AlignVCenter);
    // Presses and hovering over the title or trailing view must reach the button, or it would
    // react only on its bare edges. Either widget may be null.
    for (QWidget *w : {m_options.title, m_options.trailing}) {
        if (w)
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    applyPadding();
    QAbstractButton::setEnabled(!m_options.disabled);
    // The lambda drops the checked flag that clicked carries, so open() runs with its default
    // arguments.
    connect(this, &QAbstractButton::clicked, this, [this] { open(); });
    // The outline depends on isOpen(), so opening and closing need a repaint even when the pointer
    // hasn't moved.
    connect(m_controller, &FlyoutController::openChanged, this, [this] {
        applyPadding();
        update();
    });
}

FluentDropDownButton::~FluentDropDownButton()
{
    // Close the menu while this button can still take the notification.
    m_controller->disconnect(this);
    // Left to QObject's child cleanup, the controller would go only after this class's members
    // were destroyed. Deleting it here also takes it off the child list, so it isn't deleted
    // twice.
    delete m_controller;
}

// Keeps two flags in step: Qt's enabled flag stops clicks, while m_options.disabled is the one
// states() reads. Calling setEnabled() alone would block the button without changing its look.
void FluentDropDownButton::setDisabled(bool disabled)
{
    m_options.disabled = disabled;
    QAbstractButton::setEnabled(!disabled);
    applyPadding();
    update();
}

void FluentDropDownButton::setMenuConstraints(std::optional<BoxConstraints> constraints)
{
    m_options.menuConstraints = constraints;
}

void FluentDropDownButton::setStyle(FluentButtonStyle style)
{
    m_options.style = std::move(style);
    applyPadding();
    update();
}

// Null while no flyout is up, or when the overlay's content isn't a FluentMenuFlyout.
FluentMenuFlyout *FluentDropDownButton::menu() const
{
    auto *overlay = m_controller->overlay();
    return overlay ? qobject_cast<FluentMenuFlyout *>(overlay->content()) : nullptr;
}

// A disabled button never reports hover, but m_hovered keeps the pointer's real position, so
// enabling the button under a resting pointer shows the hover look at once.
ButtonStates FluentDropDownButton::states() const
{
    return {m_options.disabled, m_hovered && !m_options.disabled, isDown()};
}

QColor FluentDropDownButton::currentBackground() const
{
    return m_options.style.background ? m_options.style.background(states()) : QColor(Qt::transparent);
}

std::optional<ButtonShape> FluentDropDownButton::currentShape() const
{
    if (!m_options.style.shape)
        return std::nullopt;
    // Only this copy is marked pressed; the fill still follows states(). With the standard style,
    // an open menu and the pointer elsewhere, the outline is 0xFFE5E5E5 while the fill stays at
    // the resting 0xFFFBFBFB.
    ButtonStates s = states();
    if (isOpen())
        s.pressed = true;
    return m_options.style.shape(s);
}

void FluentDropDownButton::applyPadding()
{
    // A style without a padding function leaves the row's present margins as they are.
    if (m_options.style.padding)
        m_row->setContentsMargins(m_options.style.padding(states()));
}

QFuture<QVariant> FluentDropDownButton::open(bool barrierDismissible, bool dismissWithEsc,
                                             bool dismissOnPointerMoveAway)
{
    // Callers get a finished future holding an invalid QVariant, so waiting on it can't hang. The
    // disabled flag isn't looked at here: it stops clicks, not direct calls.
    if (isOpen() || m_options.items.isEmpty())
        return QtFuture::makeReadyFuture(QVariant());
    FluentMenuFlyoutOptions menu;
    menu.color = Qt::white;
    menu.elevation = menuElevation;
    menu.constraints = m_options.menuConstraints;
    menu.padding = m_options.menuPadding;
    menu.selectedAlways = m_options.menuSelectedAlways;
    menu.theme = m_options.menuTheme;
    // The menu writes to its items (the icon placeholder, and the selection when it follows the
    // pointer), so it gets copies and the caller's rows keep their values.
    const FluentMenuRows rows = transformItems(m_options.items);

    FlyoutOptions flyout;
    flyout.placementMode = FlyoutPlacementMode::bottomLeft;
    flyout.additionalOffset = menuOffset;
    flyout.barrierColor = Qt::transparent;
    flyout.barrierDismissible = barrierDismissible;
    flyout.dismissWithEsc = dismissWithEsc;
    flyout.dismissOnPointerMoveAway = dismissOnPointerMoveAway;
    flyout.transition = &FluentDropDownButton::defaultTransitionBuilder;
    // The builder holds rows and menu by value, so it doesn't depend on this call's locals or on
    // later changes to m_options.
    return m_controller->showFlyout(
        this, [rows, menu](FlyoutOverlay *overlay) -> QWidget * { return new FluentMenuFlyout(rows, menu, overlay); },
        flyout);
}

FluentMenuRows FluentDropDownButton::transformItems(const FluentMenuRows &rows)
{
    FluentMenuRows copies;
    for (const auto &row : rows) {
        if (auto item = std::dynamic_pointer_cast<FluentMenuFlyoutItem>(row)) {
            // The wrapper looks up the original's handler at press time, so a handler replaced
            // after copying still runs. A missing handler stays null rather than becoming an empty
            // wrapper, because the menu disables rows without one.
            auto copy = FluentMenuFlyoutItem::create(
                item->text, item->onPressed ? std::function<void()>([item] { item->onPressed(); }) : nullptr);
            copy->leading = item->leading;
            copy->trailingText = item->trailingText;
            copy->trailingIcon = item->trailingIcon;
            copy->selected = item->selected;
            copy->padding = item->padding;
            copy->constraints = item->constraints;
            copy->clickDismiss = item->clickDismiss;
            copy->textColor = item->textColor;
            copy->textPixelSize = item->textPixelSize;
            copy->textView = item->textView;
            copy->trailingView = item->trailingView;
            copies.append(copy);
        } else if (auto sub = std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(row)) {
            // Each level is copied only when its sub-menu asks for rows, and the recursion then
            // covers the levels below. A missing items function gives an empty sub-menu.
            auto copy = FluentMenuFlyoutSubItem::create(
                sub->text, [sub] { return transformItems(sub->items ? sub->items() : FluentMenuRows()); });
            copy->leading = sub->leading;
            copy->trailing = sub->trailing;
            copy->textColor = sub->textColor;
            copy->textPixelSize = sub->textPixelSize;
            copies.append(copy);
        } else {
            // Separators and other kinds of row are shared with the caller, not copied.
            copies.append(row);
        }
    }
    return copies;
}

void FluentDropDownButton::defaultTransitionBuilder(QWidget *menu, FlyoutPlacementMode placement)
{
    int direction = 0;
    switch (placement) {
    case FlyoutPlacementMode::bottomLeft:
    case FlyoutPlacementMode::bottomCenter:
    case FlyoutPlacementMode::bottomRight:
        direction = -1; // slides down from one menu height above
        break;
    case FlyoutPlacementMode::topLeft:
    case FlyoutPlacementMode::topCenter:
    case FlyoutPlacementMode::topRight:
        direction = 1; // slides up from one menu height below
        break;
    default:
        // Other placements get no slide: the menu simply appears where it is.
        return;
    }
    // The menu must already be placed and sized, since its position and height are read once here
    // and used for the whole slide.
    const QPoint home = menu->pos();
    const int height = menu->height();
    auto *slide = new QVariantAnimation(menu);
    slide->setObjectName(QStringLiteral("slide"));
    slide->setDuration(slideMs);
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setStartValue(1.0);
    slide->setEndValue(0.0);
    QObject::connect(slide, &QVariantAnimation::valueChanged, menu, [menu, home, height, direction](const QVariant &v) {
        // The mask moves against the shift, which keeps the visible part inside the final box. For
        // a 200-pixel menu opening downwards, a value of 0.5 gives a shift of -100: the menu sits
        // 100 pixels high and its mask starts at y 100, so its lower half shows from the top of
        // the box.
        const int shift = qRound(direction * height * v.toDouble());
        menu->move(home + QPoint(0, shift));
        // Only the part inside the menu's own box shows.
        menu->setMask(QRegion(QRect(0, -shift, menu->width(), height)));
    });
    // Sets the exact resting place and drops the mask, which would otherwise clip the menu if it
    // were resized later.
    QObject::connect(slide, &QVariantAnimation::finished, menu, [menu, home] {
        menu->move(home);
        menu->clearMask();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void FluentDropDownButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto shape = currentShape();
    const qreal border = shape ? shape->borderWidth : 0;
    const qreal radius = shape ? shape->radius : 0;
    QPainterPath path;
    // A pen is centred on its path, so insetting by half the border keeps the whole stroke inside
    // the widget: 0.5 on each side for a width of 1.
    path.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    p.fillPath(path, currentBackground());
    if (shape && border > 0) {
        p.setPen(QPen(shape->borderColor, border));
        p.drawPath(path);
    }
}

void FluentDropDownButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    applyPadding();
    update();
    QAbstractButton::enterEvent(event);
}

void FluentDropDownButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    applyPadding();
    update();
    QAbstractButton::leaveEvent(event);
}
