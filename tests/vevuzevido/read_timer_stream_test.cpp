#include "ostrel_view/label_canvas.h"
#include "ostrel/label_canvas_controller.h"
#include "ostrel_view/label_canvas_frame_builders.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/focus_detector.h"
#include "label_document/read_timer_stream.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <thread>

using Lifecycle = FocusDetector::AppLifecycleState;

TEST(FocusDetector, VisibilityAndLifecycleReports)
{
    // Each step: a visibility fraction (>= 0) or a lifecycle state; then the expected state and counts.
    struct Step {
        std::optional<double> fraction;
        std::optional<Lifecycle> lifecycle;
        bool visible;
        bool foreground;
        int gains;
        int losses;
    };
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"a first report of 0 counts as gained", {{0.0, {}, true, true, 1, 0}}},
        {"scrolled out and back",
         {{1.0, {}, true, true, 1, 0}, {0.4, {}, true, true, 1, 0}, {0.0, {}, false, true, 1, 1},
          {0.2, {}, true, true, 2, 1}}},
        {"paused while visible, reports ignored until resumed",
         {{1.0, {}, true, true, 1, 0},
          {{}, Lifecycle::paused, true, false, 1, 1},
          {0.0, {}, true, false, 1, 1},
          {{}, Lifecycle::inactive, true, false, 1, 1},
          {{}, Lifecycle::resumed, true, true, 2, 1}}},
        {"paused while invisible is ignored",
         {{0.5, {}, true, true, 1, 0}, {0.0, {}, false, true, 1, 1}, {{}, Lifecycle::paused, false, true, 1, 1},
          {{}, Lifecycle::resumed, false, true, 1, 1}}},
    };
    for (const auto &c : cases) {
        int gains = 0;
        int losses = 0;
        FocusDetector detector([&] { ++gains; }, [&] { ++losses; });
        EXPECT_FALSE(detector.visible());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            if (step.fraction)
                detector.onVisibilityChanged(*step.fraction);
            if (step.lifecycle)
                detector.didChangeAppLifecycleState(*step.lifecycle);
            EXPECT_EQ(detector.visible(), step.visible) << c.name << ", step " << i;
            EXPECT_EQ(detector.foreground(), step.foreground) << c.name << ", step " << i;
            EXPECT_EQ(gains, step.gains) << c.name << ", step " << i;
            EXPECT_EQ(losses, step.losses) << c.name << ", step " << i;
        }
    }
    EXPECT_EQ(FocusDetector::lifecycleOf(Qt::ApplicationSuspended), Lifecycle::paused);
    EXPECT_EQ(FocusDetector::lifecycleOf(Qt::ApplicationActive), Lifecycle::resumed);
}

TEST(FocusDetector, PaintedChildReportsOnlyChangedFractions)
{
    EXPECT_DOUBLE_EQ(FocusDetector::visibleFraction({50, 0, 100, 10}, {0, 0, 100, 100}), 0.5);
    EXPECT_DOUBLE_EQ(FocusDetector::visibleFraction({150, 0, 10, 10}, {0, 0, 100, 100}), 0.0);

    int gains = 0;
    int losses = 0;
    FocusDetector detector([&] { ++gains; }, [&] { ++losses; });
    QImage screen(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    const auto paintAt = [&](double x) {
        painter.resetTransform();
        painter.translate(x, 10);
        painter.scale(2, 2); // the box is 40 pixels wide on screen
        detector.reportPainted(painter, {20, 10});
    };
    paintAt(10);
    EXPECT_TRUE(detector.visible());
    paintAt(200);
    EXPECT_FALSE(detector.visible());
    // The canvas paints the child again off screen: the fraction did not change, so nothing is reported
    // (a report would count as a gain).
    paintAt(300);
    EXPECT_FALSE(detector.visible());
    paintAt(80); // half on screen
    EXPECT_TRUE(detector.visible());
    EXPECT_EQ(gains, 2);
    EXPECT_EQ(losses, 1);
}

class ClockedNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LabelCanvasController::Args args;
        args.size = {100, 60};
        controller = std::make_unique<LabelCanvasController>(args);
        controller->setClock([this] { return now; });
        context = {controller.get(), controller.get(), [this] { ++paints; }};
    }

    // Paints the node into a 200 x 200 screen, on it or far off it.
    void paint(InfiniteCanvasNode &node, bool onScreen)
    {
        QImage screen(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&screen);
        painter.translate(onScreen ? 0 : 5000, 0);
        node.build(painter, node.realSize(), context);
    }

    void tick(const QDateTime &at)
    {
        now = at;
        controller->tickRealTimer();
        QCoreApplication::processEvents();
    }

    static QDateTime at(int day, int hour, int minute, int second)
    {
        return QDateTime(QDate(2024, 2, day), QTime(hour, minute, second));
    }

    std::unique_ptr<LabelCanvasController> controller;
    NodeBuildContext context;
    QDateTime now;
    int paints = 0;
};

TEST_F(ClockedNodeTest, LiveDateTimeTakesEveryTickButRedrawsOnlyWhenShownAndChanged)
{
    MvDateTimeNodeArgs args;
    args.date.dateType = DateType::changes;
    args.date.offsetTime = {0, 0, 1, 0, 0, 0};
    args.date.time = at(1, 0, 0, 0);
    auto node = std::make_shared<MvDateTimeNode>(std::nullopt, QPointF(0, 0), 10, 0.1, args);
    controller->add(node, false);
    paint(*node, true);
    ASSERT_TRUE(node->timerStream().listening());
    EXPECT_EQ(node->timerStream().clock(), controller.get());

    tick(at(10, 8, 0, 0));
    EXPECT_EQ(node->timeText(), "2024-02-11 08:00:00"); // tomorrow, as the offset says
    EXPECT_EQ(paints, 1);
    tick(at(10, 8, 0, 0)); // the same second again: nothing shown changed
    EXPECT_EQ(paints, 1);

    paint(*node, false); // scrolled out of view
    tick(at(10, 8, 0, 1));
    EXPECT_EQ(node->timeText(), "2024-02-11 08:00:01"); // kept current ...
    EXPECT_EQ(paints, 1);                               // ... without a redraw

    paint(*node, true); // back in view
    tick(at(10, 8, 0, 2));
    EXPECT_EQ(paints, 2);

    EXPECT_FALSE(node->realTimerListen(context, true, QVariant(42))); // not a date-time

    // A node that left the canvas without being disposed stops listening at the next tick.
    controller->nodes.clear();
    tick(at(10, 8, 0, 3));
    EXPECT_FALSE(node->timerStream().listening());
    EXPECT_EQ(node->timeText(), "2024-02-11 08:00:02");
    EXPECT_EQ(paints, 2);
}

TEST_F(ClockedNodeTest, FixedDateTimeNeverMovesAndDisposeStopsListening)
{
    MvDateTimeNodeArgs args;
    args.date.time = at(1, 12, 0, 0);
    auto node = std::make_shared<MvDateTimeNode>(std::nullopt, QPointF(0, 0), 10, 0.1, args);
    controller->add(node, false);
    paint(*node, true);
    tick(at(10, 8, 0, 0));
    EXPECT_EQ(node->timeText(), "2024-02-01 12:00:00");
    EXPECT_EQ(paints, 0);
    node->dispose();
    EXPECT_FALSE(node->timerStream().listening());
}

TEST_F(ClockedNodeTest, LiveTimeBarcodeOffScreenStaysCurrentWithoutRedraw)
{
    MvBarcodeNodeArgs args;
    args.barcode.contentType = NodeContentType::time;
    args.barcode.dateType = DateType::changes;
    args.barcode.dateTime = at(1, 0, 0, 0);
    auto node = std::make_shared<MvBarcodeNode>(NodeCode::qrcode, QString(), QStringLiteral("q"), std::nullopt,
                                                LvBarcodeType::defQrcodeTypes().front(), 20, QPointF(0, 0), 0,
                                                QSizeF(60, 60), args);
    controller->add(node, false);
    paint(*node, true);
    paint(*node, false);
    tick(at(3, 4, 5, 6));
    EXPECT_EQ(node->timeText(), "2024-02-03 04:05:06");
    EXPECT_EQ(paints, 0);
    paint(*node, true);
    tick(at(3, 4, 5, 7));
    EXPECT_EQ(paints, 1);
}

TEST(ReadTimerStream, WithoutALabelCanvasDrawsOnceAndNeverListens)
{
    int builds = 0;
    int asked = 0;
    ReadTimerStream stream([&](QPainter &, const QSizeF &, const NodeBuildContext &) { ++builds; },
                           [&](const NodeBuildContext &, bool, const QVariant &) { return ++asked > 0; });
    QImage screen(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    stream.build(painter, {5, 5}, NodeBuildContext{});
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(stream.listening());
    stream.onTick(QVariant(QDateTime::currentDateTime()));
    EXPECT_EQ(asked, 0);
}

TEST(ReadTimerStream, LabelCanvasHandsItsClockToLiveNodes)
{
    LabelCanvasController::Args args;
    args.size = {100, 60};
    LabelCanvasController controller(args);
    MvDateTimeNodeArgs date;
    date.date.dateType = DateType::changes;
    auto node = std::make_shared<MvDateTimeNode>(std::nullopt, QPointF(5, 5), 10, 0.1, date);
    controller.add(node, false);
    LabelCanvas view(&controller, LabelCanvasFrameBuilders::backgroundBuilder(),
                     LabelCanvasFrameBuilders::nodeDecoration(), LabelCanvasFrameBuilders::rulerLabelBuilder(false));
    view.resize(400, 300);
    view.grab();
    EXPECT_TRUE(node->timerStream().listening());
    EXPECT_EQ(node->timerStream().clock(), &controller);
    EXPECT_TRUE(node->timerStream().visible());
    const QDateTime fixed(QDate(2030, 6, 7), QTime(8, 9, 10));
    controller.setClock([fixed] { return fixed; });
    controller.tickRealTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(node->getDateTime(), fixed);
}

// A print draws copies of the label's nodes on painter threads, without a label canvas, and lets them go there:
// a clock object made with the copy would belong to the thread that made it and be destroyed on another,
// while the application's state signal may still call it.
TEST(ReadTimerStream, ACopyDrawnForAPrintMakesNoClockObject)
{
    MvBarcodeNodeArgs barcode;
    barcode.barcode.contentType = NodeContentType::time;
    barcode.barcode.dateType = DateType::changes;
    MvDateTimeNodeArgs date;
    date.date.dateType = DateType::changes;
    const std::shared_ptr<LabelCanvasNode> nodes[] = {
        std::make_shared<MvBarcodeNode>(NodeCode::qrcode, QString(), QStringLiteral("q"), std::nullopt,
                                        LvBarcodeType::defQrcodeTypes().front(), 20, QPointF(0, 0), 0, QSizeF(60, 60),
                                        barcode),
        std::make_shared<MvDateTimeNode>(std::nullopt, QPointF(5, 5), 10, 0.1, date),
    };
    const auto madeClock = [](const LabelCanvasNode &node) {
        if (const auto *code = dynamic_cast<const MvBarcodeNode *>(&node))
            return code->timerStreamIfMade() != nullptr;
        return dynamic_cast<const MvDateTimeNode &>(node).timerStreamIfMade() != nullptr;
    };
    for (const auto &node : nodes) {
        std::shared_ptr<LabelCanvasNode> copy = node->copy();
        bool made = true;
        std::thread painter([&] {
            QImage page(80, 80, QImage::Format_ARGB32_Premultiplied);
            QPainter painting(&page);
            copy->build(painting, QSizeF(60, 60), NodeBuildContext{});
            made = madeClock(*copy);
            copy.reset();
        });
        painter.join();
        EXPECT_FALSE(made);
    }
}
