/*
 * Opens flyouts from a target placed in an 800 by 600 test window and checks where they appear,
 * how they close and what the caller gets back. The future from showFlyout() stays unfinished
 * while the flyout is open. Closing finishes it, either with the value handed to close() or with
 * an invalid result when the flyout is dismissed. Settings passed to showFlyout() apply to that
 * one opening, while the builder's options supply the target's own. After simulated clicks and
 * keys the tests run the event loop before they look at the future.
 */
#include "flyout_test_window.h"

#include "fluent_controls/fluent_flyout_list_title.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>

namespace flyout_target_test {

// The handlers keep the log pointer, so a log passed in has to outlive the rows. With none given,
// pressing a row does nothing.
FluentMenuRows threeRows(QStringList *log = nullptr)
{
    FluentMenuRows rows;
    for (const char *name : {"Cut", "Copy", "Paste"}) {
        // Capturing the bare pointer works because the names are string literals, which live as
        // long as the program.
        rows.append(FluentMenuFlyoutItem::create(QString::fromLatin1(name), [log, name] {
            if (log)
                log->append(QString::fromLatin1(name));
        }));
    }
    return rows;
}

} // namespace flyout_target_test

using namespace flyout_target_test;

TEST(FlyoutTarget, ShowFlyoutWithoutArgumentsOpensTheTargetsMenuBelowIt)
{
    CustomFlyoutTargetBuilder::Options options;
    options.items = threeRows();
    FlyoutTestWindow w(options);
    QSignalSpy openChanged(w.target->controller(), &FlyoutController::openChanged);

    auto future = w.target->showFlyout();
    ASSERT_TRUE(w.target->isOpen());
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.menu()->rowCount(), 3);
    EXPECT_EQ(w.menu()->padding(), QMargins(8, 8, 8, 8));
    // The target sits at (100, 100) and is 32 high, so its bottom edge is at 132 and the gap of 8
    // puts the menu at 140.
    EXPECT_EQ(w.menu()->geometry().topLeft(), QPoint(100, 140)); // bottom left, 8 below the target
    EXPECT_EQ(w.overlay()->geometry(), w.window.rect());
    EXPECT_EQ(openChanged.count(), 1);
    EXPECT_FALSE(future.isFinished());

    // An empty row list still opens a menu: padding only.
    w.target->controller()->close();
    // The target still has its three rows here. An empty list passed in the call counts as given
    // and does not fall back to them, so only 8 + 8 of padding remains each way.
    w.target->showFlyout({.items = FluentMenuRows()});
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.menu()->sizeHint(), QSize(16, 16));
}

TEST(FlyoutTarget, ClickOutsideOrEscDismissesWithNoValueAndSwallowsTheClick)
{
    CustomFlyoutTargetBuilder::Options options;
    options.items = threeRows();
    FlyoutTestWindow w(options);
    auto *below = new QPushButton(QStringLiteral("below"), &w.window);
    below->setGeometry(500, 400, 100, 30);
    below->show();
    // The button spans x 500 to 600 and y 400 to 430, so the click at (550, 415) would land on it
    // if the overlay let it through.
    below->lower();
    QSignalSpy belowClicked(below, &QPushButton::clicked);

    auto clicked = w.target->showFlyout();
    QTest::mouseClick(w.overlay(), Qt::LeftButton, {}, QPoint(550, 415));
    QApplication::processEvents();
    EXPECT_FALSE(w.target->isOpen());
    // Asserted rather than expected, so that result() is not read from an unfinished future.
    ASSERT_TRUE(clicked.isFinished());
    EXPECT_FALSE(clicked.result().isValid());
    EXPECT_EQ(belowClicked.count(), 0);

    // A click on the menu's own padding does not dismiss it.
    w.target->showFlyout();
    // Two pixels in from the corner is inside the 8 pixel padding, so the click hits the menu but
    // none of its rows.
    QTest::mouseClick(w.overlay(), Qt::LeftButton, {}, w.menu()->geometry().topLeft() + QPoint(2, 2));
    EXPECT_TRUE(w.target->isOpen());

    // The flyout from the previous step is still open, so this call is made on an open target.
    // Escape has to finish the future of this newest call.
    auto escaped = w.target->showFlyout();
    QTest::keyClick(w.overlay(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w.target->isOpen());
    ASSERT_TRUE(escaped.isFinished());
    EXPECT_FALSE(escaped.result().isValid());
}

TEST(FlyoutTarget, CustomContentClosesWithItsValue)
{
    FlyoutTestWindow w;
    QPushButton *button = nullptr;
    auto future = w.target->showFlyout({.builder = [&button](FlyoutOverlay *overlay) {
        button = new QPushButton(QStringLiteral("pick"));
        // The overlay is the connection's context object, so the connection goes away with it and
        // the lambda cannot run on a deleted overlay.
        QObject::connect(button, &QPushButton::clicked, overlay, [overlay] { overlay->close(42); });
        return button;
    }});
    ASSERT_NE(button, nullptr);
    // The builder made the button without a parent; showing it as content hands it to the overlay.
    EXPECT_EQ(button->parentWidget(), w.overlay());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(future.isFinished());
    EXPECT_EQ(future.result().toInt(), 42);
    EXPECT_FALSE(w.target->isOpen());
}

TEST(FlyoutTarget, PositionAnchorsTheFlyoutAtAGlobalPoint)
{
    CustomFlyoutTargetBuilder::Options options;
    options.items = threeRows();
    FlyoutTestWindow w(options);
    w.target->showFlyout({.position = w.window.mapToGlobal(QPoint(500, 300))});
    ASSERT_NE(w.menu(), nullptr);
    // The point takes the place of the target's edge, and the same gap of 8 applies: 300 + 8 =
    // 308.
    EXPECT_EQ(w.menu()->geometry().topLeft(), QPoint(500, 308));

    // Automatic placement near the bottom edge flips above the point.
    w.target->controller()->close();
    w.target->showFlyout({.placementMode = FlyoutPlacementMode::automatic,
                          .position = w.window.mapToGlobal(QPoint(500, 590))});
    EXPECT_EQ(w.overlay()->resolvedPlacement(), FlyoutPlacementMode::topLeft);
    // Below the point the menu would start at 598 in a window 600 high, so it goes above and ends
    // at 590 - 8 = 582. QRect::bottom() is the last row of pixels inside, hence the + 1.
    EXPECT_EQ(w.menu()->geometry().bottom() + 1, 582);
}

TEST(FlyoutTarget, RowColoursFallBackToTheHoverColourThenToTheLightDefaults)
{
    const QColor hover(0xFF, 0xEE, 0xF3, 0xFF);
    CustomFlyoutTargetBuilder::Options options;
    options.hoverColor = hover;
    FlyoutTestWindow w(options);
    w.target->showFlyout();
    // A reference into the open menu's options, valid only while that menu exists.
    const FluentMenuTheme &theme = w.menu()->options().theme;
    EXPECT_EQ(theme.hoveredRow, hover);
    EXPECT_EQ(theme.selectedRow, hover);
    EXPECT_EQ(theme.pressedRow, hover);

    FlyoutTestWindow plain;
    // Given in the call, the colour reaches only the hovered row. Set in the target's options, as
    // above, it also fills in the selected and pressed colours.
    plain.target->showFlyout({.hoverColor = hover});
    const FluentMenuTheme &own = plain.menu()->options().theme;
    EXPECT_EQ(own.hoveredRow, hover);
    EXPECT_EQ(own.selectedRow, QColor(0, 0, 0, 0x09));
    EXPECT_EQ(own.pressedRow, QColor(0, 0, 0, 0x06));
}

TEST(FlyoutTarget, OnlyWatchingTargetsRebuildWhenTheFlyoutOpensAndCloses)
{
    FlyoutTestWindow quiet;
    EXPECT_EQ(quiet.builds, 1);
    quiet.target->showFlyout();
    EXPECT_TRUE(quiet.target->isOpen());
    quiet.target->controller()->close();
    EXPECT_FALSE(quiet.target->isOpen());
    EXPECT_EQ(quiet.builds, 1);

    CustomFlyoutTargetBuilder::Options options;
    options.watchOpenState = true;
    FlyoutTestWindow watching(options);
    bool openDuringBuild = false;
    // The count starts at 1 from construction, and opening and closing add one each. No events are
    // processed in between, so the rebuild has to happen inside the calls.
    watching.target->showFlyout();
    openDuringBuild = watching.target->isOpen();
    EXPECT_EQ(watching.builds, 2);
    watching.target->controller()->close();
    EXPECT_EQ(watching.builds, 3);
    EXPECT_TRUE(openDuringBuild);
}

TEST(FlyoutTarget, PressingARowClosesTheFlyoutBeforeItsHandlerRuns)
{
    FlyoutTestWindow w;
    // Starts as true so that the final check fails if the handler never runs, as well as if it
    // runs while the flyout is open.
    bool openInHandler = true;
    auto dismiss = FluentMenuFlyoutItem::create(QStringLiteral("Delete"), [&] { openInHandler = w.target->isOpen(); });
    int keptPresses = 0;
    auto keep = FluentMenuFlyoutItem::create(QStringLiteral("Bold"), [&] { ++keptPresses; });
    keep->clickDismiss = false;

    auto future = w.target->showFlyout({.items = FluentMenuRows{keep, dismiss}});
    QTest::mouseClick(w.menu()->rowView(0), Qt::LeftButton);
    EXPECT_EQ(keptPresses, 1);
    EXPECT_TRUE(w.target->isOpen());

    QTest::mouseClick(w.menu()->rowView(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(openInHandler);
    ASSERT_TRUE(future.isFinished());
    EXPECT_FALSE(future.result().isValid());
}

TEST(FlyoutTarget, RemovingTheTargetClosesItsFlyout)
{
    auto w = std::make_unique<FlyoutTestWindow>();
    auto future = w->target->showFlyout();
    // Fetched before the delete because overlay() goes through the target. The QPointer turns null
    // once the overlay is destroyed.
    QPointer<FlyoutOverlay> overlay = w->overlay();
    delete w->target;
    // Carries out pending deleteLater() calls now, since no event loop is running that would do
    // it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
    ASSERT_TRUE(future.isFinished());
    EXPECT_FALSE(future.result().isValid());
}

TEST(FlyoutTarget, ClosingWindowWithAWatchingTargetOpenIsSafe)
{
    CustomFlyoutTargetBuilder::Options options;
    options.watchOpenState = true;
    auto w = std::make_unique<FlyoutTestWindow>(options);
    auto future = w->target->showFlyout();
    // Copied out because the counter is a member of the window object destroyed on the next line.
    // One build comes from construction and at least one more from opening.
    const int builds = w->builds;
    w.reset();
    EXPECT_TRUE(future.isFinished());
    EXPECT_GE(builds, 2);
}
