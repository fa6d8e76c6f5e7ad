/*
 * Drives the buttons, click areas, borders and hover builder with synthetic events and checks the
 * state they report or the pixels they paint. Widgets are given a size by hand and are not shown,
 * so events go straight to them and no window is needed. Time comes from the fixture's fake clock,
 * which the debounce tests move on explicitly between clicks. Where looks compete, the tests pin
 * the order of precedence among disabled, selected, hovered and plain variants.
 */
#include "design/bn_button.h"
#include "design/bn_circle_border.h"
#include "design/bn_click.h"
#include "design/bn_divider_border.h"
#include "design/bn_icons.h"
#include "design/bn_mouse_state_builder.h"
#include "design/rotation_animation_tap.h"
#include "fake_design_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>

// Holds the event helpers and the fake clock. GoogleTest builds a new fixture object for each
// test, so clock changes made in one test do not carry over through this member.
class BNButtonTest : public ::testing::Test {
protected:
    static void hover(QWidget *widget, bool inside)
    {
        // Enter and leave events are sent directly, so hover state does not depend on where the
        // real pointer happens to be.
        if (inside) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    }
    // Presses the centre of the widget's rectangle, so a test has to resize the widget first for
    // that point to be meaningful.
    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // A pixmap of one flat colour: reading pixel (0, 0) is enough to tell which of several icons a
    // button has chosen.
    static QPixmap swatch(QRgb colour)
    {
        QPixmap p(4, 4);
        p.fill(QColor::fromRgba(colour));
        return p;
    }

    ScopedFakeClock clock;
};

TEST_F(BNButtonTest, ButtonWithoutCallbackIsGreyAndIgnoresPresses)
{
    BNButtonOptions options;
    options.fillColor = Qt::white;
    options.text = "Save";
    BNButton plain(options);
    plain.resize(80, 32);
    // No disabled flag is set here; the lack of a callback alone disables the button and brings in
    // the default grey instead of the white fill.
    EXPECT_TRUE(plain.isDisabled());
    EXPECT_EQ(plain.currentFill(), QColor::fromRgba(0xFF8C8C8C));
    click(&plain); // nothing to call, nothing may crash
    EXPECT_FALSE(plain.isPressed());

    // These options still have no callback, so the button is disabled and the given disabled fill
    // replaces the default grey.
    options.disabledFillColor = Qt::red;
    EXPECT_EQ(BNButton(options).currentFill(), QColor(Qt::red));

    int taps = 0;
    options.onTap = [&] { ++taps; };
    options.disabled = true;
    BNButton flagged(options);
    flagged.resize(80, 32);
    click(&flagged);
    EXPECT_EQ(taps, 0) << "the disabled flag wins over a callback";
}

TEST_F(BNButtonTest, FillFollowsSelection)
{
    BNButtonOptions options;
    options.onTap = [] {};
    options.fillColor = Qt::white;
    BNButton button(options);
    EXPECT_EQ(button.currentFill(), QColor(Qt::white));
    button.setSelected(true);
    EXPECT_EQ(button.currentFill(), QColor(Qt::white)) << "no selected fill falls back to the fill";
    options.selectedFillColor = Qt::blue;
    options.selected = true;
    EXPECT_EQ(BNButton(options).currentFill(), QColor(Qt::blue));
    // The blue selected fill is still set but plays no part while the button is unselected; with
    // no plain fill either, the result is transparent.
    options.fillColor.reset();
    options.selected = false;
    EXPECT_EQ(BNButton(options).currentFill(), QColor(Qt::transparent));
}

// Selection and hover are ranked differently for each part: icon and text take the selected
// variant over the hover one, while the border takes the hover variant first. The three swatches
// and colours differ so that a wrong choice shows up.
TEST_F(BNButtonTest, SelectedAndHoveredShowsSelectedContentButHoverBorder)
{
    BNButtonOptions options;
    options.onTap = [] {};
    options.selected = true;
    options.text = "Tab";
    options.icon = swatch(0xFF000001);
    options.selectedIcon = swatch(0xFF000002);
    options.hoverIcon = swatch(0xFF000003);
    options.textStyle = BNTextStyle{Qt::black, 14, 400, std::nullopt};
    options.selectedTextStyle = BNTextStyle{Qt::blue, 14, 700, std::nullopt};
    options.hoverTextStyle = BNTextStyle{Qt::green, 14, 400, std::nullopt};
    options.border = BNBorderSide{1, Qt::gray};
    options.selectedBorder = BNBorderSide{1, Qt::blue};
    options.hoverBorder = BNBorderSide{2, Qt::red};
    BNButton button(options);
    button.resize(100, 32);
    EXPECT_TRUE(button.tracksHover());
    hover(&button, true);
    EXPECT_EQ(button.currentIcon()->toImage().pixel(0, 0), 0xFF000002u);
    EXPECT_EQ(button.currentTextStyle().color, QColor(Qt::blue));
    EXPECT_EQ(button.currentBorder(), (BNBorderSide{2, Qt::red}));
    // After the pointer leaves, the border falls back to the selected one, not to the plain grey,
    // because the button is still selected.
    hover(&button, false);
    EXPECT_EQ(button.currentBorder(), (BNBorderSide{1, Qt::blue}));
}

TEST_F(BNButtonTest, OnlyHoverVariantsMakeTheContentTrackThePointer)
{
    BNButtonOptions options;
    options.onTap = [] {};
    options.text = "Plain";
    options.icon = swatch(0xFF000001);
    EXPECT_FALSE(BNButton(options).tracksHover());
    // A single hover variant, even just a border, is enough to make the button track the pointer.
    options.hoverBorder = BNBorderSide{1, Qt::red};
    EXPECT_TRUE(BNButton(options).tracksHover());
    options.child = new QLabel("child");
    EXPECT_FALSE(BNButton(options).tracksHover()) << "a child replaces the content, hover variants and all";

    // These options have no callback, which already makes the button disabled and so selects the
    // disabled icon and text style.
    BNButtonOptions disabled;
    disabled.disabledIcon = swatch(0xFF00000D);
    disabled.icon = swatch(0xFF000001);
    disabled.disabledTextStyle = BNTextStyle{Qt::gray, 12, 400, std::nullopt};
    disabled.tightLineHeight = true;
    BNButton off(disabled);
    EXPECT_EQ(off.currentIcon()->toImage().pixel(0, 0), 0xFF00000Du);
    EXPECT_EQ(off.currentTextStyle().color, QColor(Qt::gray));
    // The disabled style leaves its line height unset, so the 1.0 comes from tightLineHeight.
    EXPECT_EQ(off.currentTextStyle().lineHeight, 1.0);
    EXPECT_NE(off.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(BNButtonTest, FixedSizeMarginAndPaddingShapeTheButton)
{
    BNButtonOptions options;
    options.onTap = [] {};
    options.width = 40;
    options.height = 40;
    options.margin = QMargins(0, 0, 8, 0);
    options.padding = QMargins(2, 2, 2, 2);
    BNButton button(options);
    // The margin is added outside the fixed size: 40 + 8 on the right gives 48, with the height
    // unchanged. Padding goes inwards instead, so the content is 40 - 2 - 2 = 36 on each side.
    EXPECT_EQ(button.sizeHint(), QSize(48, 40));
    button.resize(button.sizeHint());
    EXPECT_EQ(button.surfaceRect(), QRect(0, 0, 40, 40));
    EXPECT_EQ(button.contentRect(), QRect(2, 2, 36, 36));
    int taps = 0;
    BNButtonOptions counting = options;
    counting.onTap = [&] { ++taps; };
    BNButton real(counting);
    real.resize(real.sizeHint());
    // Buttons act on every press: no debounce.
    click(&real);
    click(&real);
    EXPECT_EQ(taps, 2);
    // x = 45 is inside the 48-wide widget but past the 40-wide surface, so the press reaches the
    // widget without counting as a tap.
    QTest::mouseClick(&real, Qt::LeftButton, {}, QPoint(45, 20));
    EXPECT_EQ(taps, 2) << "a press in the margin misses";
}

TEST_F(BNButtonTest, ClickDebounceKeepsOneSecondBetweenAcceptedTaps)
{
    struct Case {
        qint64 gap;
        int expectedTaps;
    };
    // The gaps straddle the window's edge: a second tap after 999 ms is dropped, one after exactly
    // 1000 ms is accepted.
    for (const Case c : {Case{999, 1}, Case{1000, 2}, Case{5000, 2}}) {
        SCOPED_TRACE(c.gap);
        int taps = 0;
        // Each case builds a new area, so no debounce window is left over from the previous round.
        BNClick area(new QLabel("tap"), [&] { ++taps; });
        area.resize(60, 20);
        clock->advance(123456); // the first tap after creation is always accepted, whatever the clock says
        click(&area);
        clock->advance(c.gap);
        click(&area);
        EXPECT_EQ(taps, c.expectedTaps);
    }
}

TEST_F(BNButtonTest, DebounceWindowBelongsToOneBuiltArea)
{
    int taps = 0;
    BNClick first(nullptr, [&] { ++taps; });
    BNClick second(nullptr, [&] { ++taps; });
    first.resize(10, 10);
    second.resize(10, 10);
    // The clock stands still across all three clicks. The first tap on each area counts, because
    // each keeps its own window, and the repeat on the first area falls inside its window, which
    // leaves 2.
    click(&first);
    click(&second);
    click(&first);
    EXPECT_EQ(taps, 2);
    BNClick empty(nullptr, {});
    empty.resize(10, 10);
    click(&empty);
    EXPECT_EQ(empty.cursor().shape(), Qt::PointingHandCursor) << "always enabled, even without a callback";
}

TEST_F(BNButtonTest, RotationTapTurnsOnceAndIgnoresTapsWhileTurning)
{
    int taps = 0;
    RotationAnimationTap refresh(BNIcons::refresh(16), {16, 16}, [&] { ++taps; });
    refresh.resize(16, 16);
    // The tap goes to the inner click area, which does the debouncing; the rotation adds its own
    // check on top of it.
    click(refresh.click());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(refresh.isTurning());

    // A fresh debounce window while the icon still turns: no second turn, no callback.
    clock->advance(1000);
    click(refresh.click());
    EXPECT_EQ(taps, 1);

    // Setting the animation's time by hand moves the turn without waiting for real time to pass.
    // Reaching the full duration ends the animation, and only then can a new tap start another
    // turn.
    refresh.animation()->setCurrentTime(300);
    EXPECT_DOUBLE_EQ(refresh.turn(), 0.5);
    refresh.animation()->setCurrentTime(RotationAnimationTap::kTurnMs);
    EXPECT_FALSE(refresh.isTurning());
    EXPECT_EQ(refresh.turn(), 0.0) << "back at its starting angle";
    // The tap ignored during the turn came at the previous clock reading, so another full second
    // is added to keep the debounce from swallowing this one.
    clock->advance(1000);
    click(refresh.click());
    EXPECT_EQ(taps, 2);
}

TEST_F(BNButtonTest, DividerLinesStandInsideTheBoxByTheirInset)
{
    const QRectF box(0, 0, 100, 40);
    struct Case {
        qreal width;
        qreal bottomY;
    };
    // The inset is half the line width but at least 0.5. Widths 0.5 and 1 both give y = 39.5, and
    // width 2 gives 39, so the stroke does not spill over the box edge.
    for (const Case c : {Case{0.5, 39.5}, Case{1, 39.5}, Case{2, 39}}) {
        SCOPED_TRACE(c.width);
        BNDividerBorder border(c.width, Qt::black, {DividerBorderPosition::bottom, DividerBorderPosition::right});
        EXPECT_EQ(border.line(DividerBorderPosition::bottom, box), QLineF(0, c.bottomY, 100, c.bottomY));
        // 40 - bottomY recovers that inset, so the right line must stand in by the same amount,
        // for example 100 - 1 = 99 for width 2.
        EXPECT_EQ(border.line(DividerBorderPosition::right, box).x1(), 100 - (40 - c.bottomY));
        // A side that was not requested yields a null line, and the zero dimensions mean that a
        // divider reserves no room around its content.
        EXPECT_TRUE(border.line(DividerBorderPosition::top, box).isNull());
        EXPECT_EQ(border.dimensions(), QMarginsF());
    }
    // Painted: the bottom row of a 1-wide divider is drawn, the row above it is not.
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The line lies at y = 9.5 with width 1, so it covers exactly row 9.
    BNDividerBorder(1, Qt::black, {DividerBorderPosition::bottom}).paint(painter, QRectF(0, 0, 20, 10));
    painter.end();
    EXPECT_EQ(image.pixel(10, 9), 0xFF000000u);
    EXPECT_EQ(image.pixel(10, 8), 0xFFFFFFFFu);
}

TEST_F(BNButtonTest, CircleBorderWithThickRingHasSquareInnerCorners)
{
    BNCircleBorder frame(14, 4, Qt::red, Qt::blue, nullptr);
    // The inner radius is the outer radius less the ring width, held at 0: 4 - 14 gives 0, while 8
    // - 2 gives 6 further down.
    EXPECT_EQ(frame.innerRadius(), 0);
    frame.resize(60, 60);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, leaving out the window background, which would otherwise fill
    // the transparent outer corner that is checked below.
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(14, 14), QColor(Qt::blue)) << "the inner corner is square";
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the outer corner is rounded";
    EXPECT_EQ(BNCircleBorder(2, 8, Qt::red, Qt::blue, nullptr).innerRadius(), 6);
}

TEST_F(BNButtonTest, MouseStateBuilderRebuildsOnEnterAndLeaveOnly)
{
    // Declared before the builder because the build callback writes into it by reference, from the
    // builder's construction onwards.
    QList<bool> seen;
    BNMouseStateBuilder builder([&](QWidget *, bool hovered) {
        seen << hovered;
        return new QLabel(hovered ? "in" : "out");
    });
    builder.resize(40, 20);
    hover(&builder, true);
    QTest::mouseMove(&builder, QPoint(5, 5));
    QTest::mouseMove(&builder, QPoint(6, 6));
    hover(&builder, false);
    // The first false comes from the initial build, before any event. The two moves inside the
    // widget add no entry.
    EXPECT_EQ(seen, (QList<bool>{false, true, false}));
    EXPECT_EQ(qobject_cast<QLabel *>(builder.view())->text(), "out");
}

TEST_F(BNButtonTest, BorderedButtonFramesItsWholeSurfaceAndKeepsTheCaptionOffTheFrame)
{
    // Padding inside the border (content padding) gives one frame round the whole button; the caption and
    // icon keep that padding from it, in every state and with the caption before or after the icon.
    for (const bool iconFirst : {true, false}) {
        for (const bool disabled : {false, true}) {
            SCOPED_TRACE(testing::Message() << (iconFirst ? "icon first" : "caption first")
                                            << (disabled ? ", disabled" : ""));
            BNButtonOptions o;
            // The disabled state is produced by an empty callback, not by the disabled flag.
            o.onTap = disabled ? std::function<void()>() : [] {};
            o.text = "Print";
            o.icon = swatch(0xFF484A4D);
            o.iconFirst = iconFirst;
            o.spacing = 6;
            o.height = 32;
            o.contentPadding = QMargins(16, 0, 16, 0);
            o.cornerRadius = 8;
            o.border = BNBorderSide{1, QColor::fromRgba(0xFFE1E1E1)};
            o.disabledBorder = BNBorderSide{1, QColor::fromRgba(0xFF8C8C8C)};
            BNButton button(o);
            // The button is given exactly its own size hint, so a hint that forgot the border,
            // padding or spacing would show up as a squeezed caption.
            button.resize(button.sizeHint());
            EXPECT_EQ(button.contentRect(), button.surfaceRect()) << "one frame";
            const QRectF caption = button.captionRect();
            // The caption's limits are the content rectangle less the 1-wide border and the 16 of
            // padding on the left and right. The half pixel allowed below absorbs rounding.
            const QRectF inside = QRectF(button.contentRect()).adjusted(1 + 16, 1, -1 - 16, -1);
            EXPECT_GE(caption.left(), inside.left() - 0.5);
            EXPECT_LE(caption.right(), inside.right() + 0.5);
            EXPECT_GE(caption.width(), QFontMetricsF(button.currentTextStyle().font()).horizontalAdvance("Print") - 1)
                << "the caption is not squeezed";
        }
    }
}
