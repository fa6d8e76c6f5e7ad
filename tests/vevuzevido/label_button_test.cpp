/*
 * Checks the editor's button in each of its states: which icon it shows, its fill and overlay,
 * whether a click runs the action, and where icon and caption lie. Tables of cases build a fresh
 * button for each combination and walk it through enter, press, release and leave. The layout
 * tests read the computed rectangles and size hints, so nothing has to be painted or compared by
 * pixel.
 */
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

namespace label_button_test {

// Each call makes a pixmap with a cache key of its own, and that key is what identifies an icon
// below.
QPixmap swatch(QColor color, int side = 16)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

// Sent straight to the widget, so the button need not be shown or lie under the real pointer.
void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Which of the icons shows: "" for none.
QString iconName(const LabelButton &button, const QHash<qint64, QString> &names)
{
    // Copies of a pixmap share its cache key, so an icon is recognised after passing through the
    // options. An icon that is not in the table gives "?", which differs from the empty result for
    // no icon.
    const auto icon = button.currentIcon();
    return icon ? names.value(icon->cacheKey(), "?") : QString();
}

} // namespace label_button_test

TEST(LabelButtonTest, IconFallsThroughStatesAndFollowsThePointer)
{
    using namespace label_button_test;
    const QPixmap normal = swatch(Qt::black), select = swatch(Qt::blue), disabled = swatch(Qt::gray),
                  hover = swatch(Qt::red);
    const QHash<qint64, QString> names{{normal.cacheKey(), "icon"},
                                       {select.cacheKey(), "select"},
                                       {disabled.cacheKey(), "disabled"},
                                       {hover.cacheKey(), "hover"}};
    // The first four flags say which icons are supplied, the next two set the state, and the names
    // are the icons expected without and with the pointer.
    struct Case {
        const char *name;
        bool icon, selectIcon, disabledIcon, hoverIcon, isDisabled, isSelected;
        const char *atRest;
        const char *hovered;
    };
    // The disabled icon comes before the selected one, and both come before the hover icon. With
    // only a plain and a hover icon, the hover icon shows even on a disabled button. Without a
    // plain icon nothing shows, whatever else is supplied.
    const Case cases[] = {
        {"no icon at all without icon", false, true, true, true, false, true, "", ""},
        {"plain", true, false, false, false, false, false, "icon", "icon"},
        {"hover icon", true, false, false, true, false, false, "icon", "hover"},
        {"hover icon on a disabled button", true, false, false, true, true, false, "icon", "hover"},
        {"disabled and selected falls to selected", true, true, false, true, true, true, "select", "select"},
        {"disabled icon wins", true, true, true, true, true, true, "disabled", "disabled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabelButtonOptions o;
        // Gives the button an action, so that the cases differ only in their icons and states.
        o.onPressed = [] {};
        if (c.icon)
            o.icon = normal;
        if (c.selectIcon)
            o.selectIcon = select;
        if (c.disabledIcon)
            o.disabledIcon = disabled;
        if (c.hoverIcon)
            o.hoverIcon = hover;
        o.disabled = c.isDisabled;
        o.selected = c.isSelected;
        LabelButton button(o);
        EXPECT_EQ(iconName(button, names), c.atRest);
        enter(&button);
        EXPECT_EQ(iconName(button, names), c.hovered);
        leave(&button);
        // Leaving must bring back the icon shown at rest, or a hover icon would stick.
        EXPECT_EQ(iconName(button, names), c.atRest);
    }
}

TEST(LabelButtonTest, FillAndOverlaysByState)
{
    using namespace label_button_test;
    const QColor blue = QColor::fromRgba(0xFF0000FF);
    struct Case {
        const char *name;
        LabelButtonOptions options;
        // Expected colours as alpha, red, green and blue; 0 is fully transparent and stands for no
        // fill or no overlay.
        QRgb fill;
        QRgb hovered; // overlay under the pointer
        QRgb pressed;
    };
    // The variants below are copies of this one with a single change each, apart from the inert
    // button, which keeps the defaults, and the custom one, which sets both overlay colours.
    LabelButtonOptions plain;
    plain.color = blue;
    plain.onPressed = [] {};
    LabelButtonOptions selected = plain;
    selected.selected = true;
    LabelButtonOptions disabled = plain;
    disabled.disabled = true;
    LabelButtonOptions ownDisabled = disabled;
    ownDisabled.disabledColor = QColor::fromRgba(0xFF123456);
    LabelButtonOptions inert;
    LabelButtonOptions custom = plain;
    custom.hoverColor = QColor::fromRgba(0x33FFFFFF);
    custom.highlightColor = QColor::fromRgba(0x33000000);
    const Case cases[] = {
        {"plain", plain, 0xFF0000FF, 0xFFEEF3FF, 0xFFDAE5FF},
        {"selected keeps colour", selected, 0xFF0000FF, 0xFFEEF3FF, 0xFFDAE5FF},
        {"disabled grey, no overlays", disabled, 0xFFEEEEEE, 0, 0},
        {"own disabled colour", ownDisabled, 0xFF123456, 0, 0},
        {"no action: no fill, no overlays", inert, 0, 0, 0},
        {"own overlays", custom, 0xFF0000FF, 0x33FFFFFF, 0x33000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabelButton button(c.options);
        button.resize(60, 30);
        EXPECT_EQ(button.currentFill().rgba(), c.fill);
        EXPECT_EQ(button.currentOverlay().rgba(), 0u);
        enter(&button);
        EXPECT_EQ(button.currentOverlay().rgba(), c.hovered);
        // The pointer is still over the button, so the pressed overlay has to take the place of
        // the hover one.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 15));
        EXPECT_EQ(button.currentOverlay().rgba(), c.pressed);
        // The cases without a pressed overlay are the buttons that do not react, and these must
        // not count as pressed either.
        EXPECT_EQ(button.isPressed(), c.pressed != 0);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 15));
        // The release alone leaves the pointer over the button, so the overlay is expected to be
        // gone only after leaving.
        leave(&button);
        EXPECT_EQ(button.currentOverlay().rgba(), 0u);
    }
}

TEST(LabelButtonTest, ClickRunsTheActionUnlessDisabled)
{
    int presses = 0;
    LabelButtonOptions o;
    o.text = "Go";
    o.onPressed = [&] { ++presses; };
    LabelButton enabled(o);
    enabled.resize(60, 30);
    QTest::mouseClick(&enabled, Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseClick(&enabled, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(presses, 2); // every press acts; no debounce in the editor kit
    // The action stays set, so the flag alone must hold the click back; otherwise the count would
    // reach 3.
    o.disabled = true;
    LabelButton disabled(o);
    disabled.resize(60, 30);
    QTest::mouseClick(&disabled, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(presses, 2);
}

TEST(LabelButtonTest, LayoutOfIconCaptionGapAndSize)
{
    using namespace label_button_test;
    LabelButtonOptions textOnly;
    textOnly.text = "Text";
    textOnly.spacing = 5;
    LabelButton bare(textOnly);
    LabelButtonOptions noSpacing = textOnly;
    noSpacing.spacing = 0;
    // The spacing of 5 must not widen a button that has only a caption.
    EXPECT_EQ(bare.sizeHint(), LabelButton(noSpacing).sizeHint()); // no gap without an icon
    EXPECT_TRUE(bare.iconRect().isNull());

    LabelButtonOptions column;
    column.icon = swatch(Qt::black, 20);
    column.text = "Print";
    column.direction = Qt::Vertical;
    column.spacing = 5;
    LabelButton iconAbove(column);
    // The extra 20 pixels each way show that the pair stays together and centred instead of
    // spreading over the spare room.
    iconAbove.resize(iconAbove.sizeHint() + QSize(20, 20));
    EXPECT_DOUBLE_EQ(iconAbove.textRect().top() - iconAbove.iconRect().bottom(), 5);
    EXPECT_DOUBLE_EQ(iconAbove.iconRect().center().x(), iconAbove.textRect().center().x());
    // Only the order is changed, so the same gap of 5 is now measured from the caption down to the
    // icon.
    column.iconFirst = false;
    LabelButton captionAbove(column);
    captionAbove.resize(captionAbove.sizeHint());
    EXPECT_DOUBLE_EQ(captionAbove.iconRect().top() - captionAbove.textRect().bottom(), 5);

    LabelButtonOptions row = column;
    row.direction = Qt::Horizontal;
    // The copied options still put the caption first, so the order is set back for the icon to
    // stand on the left.
    row.iconFirst = true;
    LabelButton side(row);
    side.resize(side.sizeHint());
    EXPECT_DOUBLE_EQ(side.textRect().left() - side.iconRect().right(), 5);

    // Size limits replace a width; a zero margin adds nothing.
    LabelButtonOptions sized;
    sized.text = "OK";
    // This width lies outside the limits below, so the range of 84 to 100 shows that the limits
    // win.
    sized.width = 200;
    sized.minSize = QSize(84, 32);
    sized.maxSize = QSize(100, 32);
    LabelButton limited(sized);
    EXPECT_EQ(limited.minimumWidth(), 84);
    EXPECT_EQ(limited.maximumWidth(), 100);
    // With the limits gone, the width of 200 decides.
    sized.minSize.reset();
    sized.maxSize.reset();
    LabelButton fixed(sized);
    EXPECT_EQ(fixed.sizeHint().width(), 200);
    fixed.resize(200, 30);
    EXPECT_EQ(fixed.surfaceRect(), fixed.rect());
    sized.margin = QMargins(4, 4, 4, 4);
    LabelButton spaced(sized);
    // The margin lies outside the width: 200 + 4 + 4 = 208.
    EXPECT_EQ(spaced.sizeHint().width(), 208);
}

TEST(LabelButtonTest, BorderedButtonFramesItsWholeSurfaceAndKeepsTheCaptionOffTheFrame)
{
    using namespace label_button_test;
    for (const Qt::Orientation direction : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(direction == Qt::Horizontal ? "side by side" : "icon above");
        LabelButtonOptions o;
        o.onPressed = [] {};
        o.icon = swatch(Qt::darkGray, 20);
        o.text = "Refresh";
        o.direction = direction;
        o.spacing = 6;
        o.radius = 4;
        o.contentPadding = QMargins(8, 6, 8, 6);
        o.border = BNBorderSide{1, QColor::fromRgba(0xFFE4E7ED)};
        LabelButton button(o);
        // At exactly its preferred size the button has no spare room, so a border left out of the
        // size hint would push the content into the frame.
        button.resize(button.sizeHint());
        const QRectF frame(button.surfaceRect());
        // The border of 1 and the padding of 8 and 6 add up: content starts 9 pixels from the left
        // and right edges and 7 from the top and bottom.
        const QRectF inside = frame.adjusted(1 + 8, 1 + 6, -1 - 8, -1 - 6);
        for (const QRectF &part : {button.textRect(), button.iconRect()}) {
            // Half a pixel is allowed on each side for positions that fall between whole pixels.
            EXPECT_TRUE(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(part))
                << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
        }
    }
}
