/*
 * Feeds a BNSwitch synthetic mouse, key and accessibility events and checks what it reports, where
 * its thumb stands and what it paints. The fixture plays the owner: the callback appends each
 * report to reports and, when follows is set, hands the new value back through setValue, so a
 * report and a change of value can be checked apart. Animations are paused and set to chosen times
 * instead of being waited for. Positions run from 0 (off) to 1 (on), and the thumb's centre
 * travels 12 px between them.
 */
#include "design/bn_switch.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>

// A switch whose owner keeps the value in `value` and may follow reports (as a screen would) or not.
class BNSwitchTest : public ::testing::Test {
protected:
    // Replaces the control but leaves reports alone, so reports of several switches add up unless
    // the test clears the list. The callback reads control only when a report arrives, by which
    // time the assignment has finished.
    void make(bool initial, bool ownerFollows, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        value = initial;
        follows = ownerFollows;
        control = std::make_unique<BNSwitch>(initial, [this](bool next) {
            reports.append(next);
            if (follows) {
                value = next;
                control->setValue(next);
            }
        });
        control->setLayoutDirection(direction);
    }
    // Sends the event straight to the control, so no real pointer or visible window is needed. The
    // height of 20 is the middle of the thumb, which spans 11 to 29. A move names no button of its
    // own but carries the left one as held; a release names the left one and holds none.
    void mouse(QEvent::Type type, qreal x)
    {
        const QPointF at(x, 20);
        QMouseEvent event(type, at, control->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control.get(), &event);
    }
    void drag(qreal dx)
    {
        mouse(QEvent::MouseButtonPress, 20);
        mouse(QEvent::MouseMove, 20 + dx);
        mouse(QEvent::MouseButtonRelease, 20 + dx);
    }
    // Steps the thumb's running animation to ms after its start.
    void stepPosition(int ms)
    {
        // Paused first, so that real time passing between two checks cannot move the thumb on from
        // the chosen moment.
        control->positionAnimation()->pause();
        control->positionAnimation()->setCurrentTime(ms);
    }

    std::unique_ptr<BNSwitch> control;
    QList<bool> reports;
    bool value = false;
    bool follows = false;
};

TEST_F(BNSwitchTest, TapReportsTheOppositeAndMovesOnlyWhenTheOwnerAgrees)
{
    make(false, false);
    mouse(QEvent::MouseButtonPress, 20);
    mouse(QEvent::MouseButtonRelease, 20);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_EQ(control->position(), 0) << "the owner kept the value";

    // The new switch starts off again while the report of the first one stays in the list, which
    // is why two entries are expected below.
    make(false, true);
    mouse(QEvent::MouseButtonPress, 20);
    mouse(QEvent::MouseButtonRelease, 20);
    EXPECT_EQ(reports, (QList<bool>{true, true}));
    stepPosition(BNSwitch::kToggleMs / 2);
    // A linear run would stand at 0.5 at half time, so 0.8024 also tells the tap's easing apart
    // from the linear settling after a drag.
    EXPECT_NEAR(control->position(), 0.8024, 0.001) << "eased after a tap";
    stepPosition(BNSwitch::kToggleMs);
    EXPECT_EQ(control->position(), 1);

    mouse(QEvent::MouseButtonPress, 20);
    mouse(QEvent::MouseButtonRelease, 60); // released outside: a cancelled tap
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(BNSwitchTest, DragsReportWhenTheThumbEndsOnTheOtherHalfAndSettleLinearly)
{
    struct Case {
        const char *name;
        bool initial;
        qreal dx;
        bool ownerFollows;
        Qt::LayoutDirection direction;
        QList<bool> reports;
        qreal released; // position when the pointer lets go
        qreal halfway;  // position half way through the settling run
    };
    // With 12 px of travel, dx of 6 gives 6 / 12 = 0.5, which already counts as the other half,
    // while 5 / 12 does not. The run then goes to the end of the value the owner holds: from 0.5
    // it passes 0.25 when the owner keeps off and 0.75 when it follows. From on, -8 gives 1 - 8 /
    // 12 = 1/3 and half of that on the way to 0.
    const Case cases[] = {
        {"half way reports on, owner keeps off", false, 6, false, Qt::LeftToRight, {true}, 0.5, 0.25},
        {"half way, owner follows", false, 6, true, Qt::LeftToRight, {true}, 0.5, 0.75},
        {"short of half reports nothing", false, 5, false, Qt::LeftToRight, {}, 5 / 12.0, 5 / 24.0},
        {"from on to the left", true, -8, true, Qt::LeftToRight, {false}, 1 / 3.0, 1 / 6.0},
        {"kept within the track", false, 40, true, Qt::LeftToRight, {true}, 1, 1},
        {"mirrored for right-to-left", false, -6, true, Qt::RightToLeft, {true}, 0.5, 0.75},
        {"right-to-left, wrong way", false, 6, true, Qt::RightToLeft, {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        make(c.initial, c.ownerFollows, c.direction);
        drag(c.dx);
        EXPECT_EQ(reports, c.reports);
        // Time 0 puts the thumb back where the run starts, which is where the pointer let go,
        // however long the code took to get here.
        stepPosition(0);
        EXPECT_NEAR(control->position(), c.released, 1e-9);
        const int run = control->positionAnimation()->duration();
        stepPosition(run / 2);
        // The duration is a whole number of milliseconds, so run / 2 may miss the exact middle
        // slightly; the tolerance covers that.
        EXPECT_NEAR(control->position(), c.halfway, 0.01) << "linear";
        stepPosition(run);
        EXPECT_EQ(control->position(), control->value() ? 1 : 0);
    }
}

TEST_F(BNSwitchTest, PressStretchesTheThumbAndAWithoutCallbackSwitchStillFollows)
{
    // Built without make(), so there is no callback, and nobody can answer the drag below with
    // setValue.
    control = std::make_unique<BNSwitch>(false);
    const QRectF rest = control->thumbRect();
    EXPECT_EQ(rest, QRectF(6, 11, 18, 18)) << "2 inside the track's left end";
    mouse(QEvent::MouseButtonPress, 20);
    control->reactionAnimation()->pause();
    control->reactionAnimation()->setCurrentTime(BNSwitch::kReactionMs);
    // 18 at rest plus 7 gives 25 once the reaction animation stands at its end.
    EXPECT_EQ(control->thumbRect().width(), 25) << "stretched by 7 toward the middle";
    mouse(QEvent::MouseMove, 26);
    EXPECT_EQ(control->position(), 0.5);
    mouse(QEvent::MouseButtonRelease, 26);
    EXPECT_EQ(control->reactionAnimation()->endValue().toDouble(), 0);
    // A drag to 0.5 would be enough to report on, but without an owner to accept it the value
    // stays off, so the settling run aims at 0.
    EXPECT_EQ(control->positionAnimation()->endValue().toDouble(), 0) << "back to its value's end";
    EXPECT_FALSE(control->value());

    control = std::make_unique<BNSwitch>(true);
    // The track begins at x = 4. Off, the thumb's centre is 11 into it, on 23; right-to-left swaps
    // the two ends, so on moves from 27 to 15.
    EXPECT_EQ(control->thumbRect().center().x(), 4 + 23);
    control->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(control->thumbRect().center().x(), 4 + 11) << "on is drawn at the left end";
}

TEST_F(BNSwitchTest, ActivationKeysReportAndFocusDrawsTheRing)
{
    make(true, false);
    control->show();
    // Qt gives a widget the keyboard focus only in the active window, so the window is shown and
    // activated before setFocus.
    QApplication::setActiveWindow(control.get());
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_TRUE(control->isFocusHighlighted());
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(control.get(), Qt::Key(key));
    // The owner keeps the value on, so each of the three keys asks for off. With a following owner
    // the reports would alternate.
    EXPECT_EQ(reports, (QList<bool>{false, false, false}));
    QTest::keyClick(control.get(), Qt::Key_A);
    EXPECT_EQ(reports.size(), 3);

    QImage image(control->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren alone leaves out the window background, so a pixel that is no longer white was
    // painted by the switch itself.
    control->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The track's top edge is at y = 9, 2 above the thumb's 11, and x = 21 is the middle between
    // the thumb's two centres 15 and 27, away from the rounded ends.
    const QColor ring = image.pixelColor(21, 9 - 2); // 1.75 outside the track's top edge
    EXPECT_NE(ring, QColor(Qt::white));
    const QColor focus = control->focusColor();
    EXPECT_NEAR(focus.hslSaturationF(), 0.835, 0.01);
    EXPECT_NEAR(focus.lightnessF(), 0.69, 0.01);
    EXPECT_NEAR(focus.alphaF(), 0.8, 0.01);
    EXPECT_NEAR(focus.hslHueF(), QColor::fromRgba(BNSwitch::kActiveColor).hslHueF(), 0.01);
    control->clearFocus();
    EXPECT_FALSE(control->isFocusHighlighted());
}

TEST_F(BNSwitchTest, TrackBlendsItsColoursByPosition)
{
    control = std::make_unique<BNSwitch>(false);
    const QColor off = QColor::fromRgba(BNSwitch::kTrackColor);
    const QColor on = QColor::fromRgba(BNSwitch::kActiveColor);
    EXPECT_EQ(control->trackColorAt(0), off);
    EXPECT_EQ(control->trackColorAt(1), on);
    mouse(QEvent::MouseButtonPress, 20);
    // There is no release, because it would start the settling run and the position would leave
    // 0.5 before the image is drawn.
    mouse(QEvent::MouseMove, 26); // position 0.5
    QImage image(control->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    control->render(&image);
    // At this position the thumb's centre is at 21, so the pixel at x = 6 shows bare track, 2 px
    // inside its left end. The tolerance of 1 takes up the rounding of the integer halves.
    const QColor drawn = image.pixelColor(6, 20);
    EXPECT_NEAR(drawn.red(), (off.red() + on.red()) / 2, 1);
    EXPECT_NEAR(drawn.green(), (off.green() + on.green()) / 2, 1);
    EXPECT_NEAR(drawn.blue(), (off.blue() + on.blue()) / 2, 1);
}

TEST_F(BNSwitchTest, AccessibilityReportsAnEnabledToggleAndTaps)
{
    make(true, true);
    control->setEnabled(false); // it has no disabled look or state
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    EXPECT_TRUE(accessible->state().checked);
    EXPECT_FALSE(accessible->state().disabled);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(reports, QList<bool>{false});
    // The press went through the same callback as a tap: the owner received false and set it, so
    // the state asked for afresh is unchecked.
    EXPECT_FALSE(accessible->state().checked);
}
