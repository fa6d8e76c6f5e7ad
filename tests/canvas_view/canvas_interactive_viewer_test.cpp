// The zoom and pan viewer without a widget: fling with an injected clock, scrollbars, visible area,
// gestures; and the key activators' phases.
#include "canvas_view/canvas_interactive_viewer.h"
#include "canvas_view/canvas_keyboard_shortcuts.h"
#include "canvas/test_scene.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

class ViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        controller.viewportSize = QSizeF(400, 300);
        controller.setTransform(QTransform());
        viewer.setClock([this] { return now; });
    }
    QPointF origin() const { return controller.transform().map(QPointF(0, 0)); }

    TestSceneController controller; // a 400 x 240 point label
    CanvasInteractiveViewer viewer{controller};
    qint64 now = 0;
};

TEST_F(ViewerTest, FlingDeceleratesAndStops)
{
    viewer.gestureStart({100, 100});
    viewer.gestureUpdate({110, 100}, 1.0);
    EXPECT_EQ(origin(), QPointF(10, 0));
    viewer.gestureEnd({1000, 0});
    ASSERT_TRUE(viewer.isFlinging());
    const FlingSimulation simulation({1000, 0});
    // Friction leaves 0.0000135 of the speed after a second: about 89 pixels in all, in about 0.41 s.
    EXPECT_NEAR(simulation.finalOffset().x(), (1000 - 10) / -std::log(FlingSimulation::kFriction), 1e-9);
    EXPECT_NEAR(simulation.duration(), std::log(10.0 / 1000.0) / std::log(FlingSimulation::kFriction), 1e-12);

    now = 100;
    viewer.tick();
    const double early = origin().x();
    EXPECT_NEAR(early, 10 + simulation.offsetAt(0.1).x(), 1e-9);
    now = 200;
    viewer.tick();
    EXPECT_GT(origin().x() - early, 0);
    EXPECT_LT(origin().x() - early, early - 10); // slower in the second tenth than in the first
    now = 5000;
    viewer.tick();
    EXPECT_FALSE(viewer.isFlinging());
    EXPECT_NEAR(origin().x(), 10 + simulation.finalOffset().x(), 1e-9);

    // A slow release does not fling; a wheel stops a running fling.
    viewer.gestureEnd({5, 0});
    EXPECT_FALSE(viewer.isFlinging());
    viewer.gestureEnd({500, 500});
    viewer.scroll({0, 0}, {0, 10}, Qt::NoModifier, true);
    EXPECT_FALSE(viewer.isFlinging());
}

TEST_F(ViewerTest, VisibleRectFollowsTheTransform)
{
    EXPECT_EQ(viewer.visibleRect(), QRectF(0, 0, 400, 300));
    controller.setTransform(QTransform(2, 0, 0, 2, 50, -20));
    EXPECT_EQ(viewer.visibleRect(), QRectF(-25, 10, 200, 150));
}

TEST_F(ViewerTest, PinchZoomsAboutTheFocalPointWithinLimits)
{
    viewer.scaleSignal({100, 50}, 2.0);
    EXPECT_DOUBLE_EQ(controller.getScale(), 2.0);
    EXPECT_EQ(controller.toLocal({100, 50}), QPointF(100, 50));
    viewer.scaleSignal({100, 50}, 1e6);
    EXPECT_DOUBLE_EQ(controller.getScale(), viewer.maxScale());
    viewer.scaleSignal({100, 50}, 1e-9);
    EXPECT_DOUBLE_EQ(controller.getScale(), viewer.minScale());
    EXPECT_NEAR(controller.toLocal({100, 50}).x(), 100, 1e-6);
}

TEST_F(ViewerTest, ScrollbarsShowAndPan)
{
    // Label 400 x 240 plus margin does not fit a 400 x 300 viewport horizontally at zoom 1.
    const auto horizontal = viewer.scrollbar(Qt::Horizontal);
    ASSERT_TRUE(horizontal.has_value());
    EXPECT_EQ(horizontal->track, QRectF(0, 292, 392, 8));
    const QPointF before = origin();
    viewer.dragScrollbar(Qt::Horizontal, 10);
    EXPECT_LT(origin().x(), before.x()); // thumb right: the content moves left
}

TEST(CanvasKeyboardShortcuts, PhasesAndModifiers)
{
    int runs = 0;
    const auto count = [&runs](const QKeyEvent &) { ++runs; };
    CanvasSingleActivator upOnly{.trigger = Qt::Key_Left, .control = false, .includeDown = false,
                                 .includeRepeats = true, .includeUp = true};
    const QList<CanvasKeyBinding> bindings{{upOnly, count}};
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    const QKeyEvent up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    const QKeyEvent withShift(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    const QKeyEvent withKeypad(QEvent::KeyPress, Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_TRUE(CanvasKeyboardShortcuts::handle(bindings, down)); // handled, callback not run
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(CanvasKeyboardShortcuts::handle(bindings, repeat));
    EXPECT_TRUE(CanvasKeyboardShortcuts::handle(bindings, up));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(CanvasKeyboardShortcuts::handle(bindings, withShift));
    EXPECT_TRUE(CanvasKeyboardShortcuts::handle(bindings, withKeypad)); // Num Lock ignored
    EXPECT_EQ(runs, 2);

    // Control is required by default; every binding that accepts runs, not just the first.
    const CanvasSingleActivator ctrlC{.trigger = Qt::Key_C};
    const QList<CanvasKeyBinding> two{{ctrlC, count}, {ctrlC, count}};
    EXPECT_FALSE(CanvasKeyboardShortcuts::handle(two, QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier)));
    EXPECT_TRUE(CanvasKeyboardShortcuts::handle(two, QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier)));
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(CanvasKeyboardShortcuts::handle(
        two, QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier)));
}
