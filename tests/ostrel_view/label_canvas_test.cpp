// The label canvas view around the node-library controller, and what the editor frame hands it: paper,
// ruler texts and handles.
#include "canvas/canvas_pictures.h"
#include "canvas_view/point_background_painter.h"
#include "ostrel/label_controller_fixture.h"
#include "ostrel_view/label_canvas.h"
#include "ostrel_view/label_canvas_frame_builders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include <iostream>

TEST_F(LabelControllerTest, LabelCanvasGivesNodesTheirControllerAndDisposesIt)
{
    auto node = copyable("a", {10, 10, 20, 10});
    auto c = make({node});
    QSignalSpy ticks(c.get(), &LabelCanvasController::realTimerTick);
    {
        LabelCanvas view(c.get(), LabelCanvasFrameBuilders::backgroundBuilder(),
                         LabelCanvasFrameBuilders::nodeDecoration(), LabelCanvasFrameBuilders::rulerLabelBuilder(false));
        view.resize(400, 300);
        view.grab();
        EXPECT_EQ(node->controller(), c.get());
        EXPECT_EQ(node->jsonVersion(), QStringLiteral("004"));
    }
    EXPECT_FALSE(c->realTimerActive());
    EXPECT_TRUE(c->nodes.isEmpty());
}

TEST(LabelCanvasFrameBuilders, RulerLabels)
{
    EXPECT_EQ(LabelCanvasFrameBuilders::rulerLabel(20, false), QStringLiteral("20"));
    EXPECT_EQ(LabelCanvasFrameBuilders::rulerLabel(-40, false), QStringLiteral("-40"));
    EXPECT_EQ(LabelCanvasFrameBuilders::rulerLabel(20, true), QStringLiteral("0.787"));
    EXPECT_EQ(LabelCanvasFrameBuilders::rulerLabel(254, true), QStringLiteral("10"));
    EXPECT_EQ(LabelCanvasFrameBuilders::rulerLabel(0, true), QStringLiteral("0"));
    EXPECT_EQ(LabelCanvasFrameBuilders::rulerLabel(-10, true), QStringLiteral("-0.394"));
}

TEST(LabelCanvasFrameBuilders, BackgroundAndDecoration)
{
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    LabelCanvasFrameBuilders::paintBackground(painter, {0, 0, 100, 60}, 1.0, QColor(Qt::white), picture);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);           // rounded corner
    EXPECT_EQ(image.pixel(10, 30), qRgb(255, 255, 255)); // colour beside the picture
    EXPECT_EQ(image.pixel(50, 30), qRgb(255, 0, 0));     // picture fitted whole, centred
    EXPECT_EQ(image.pixel(50, 2), qRgb(255, 0, 0));

    const auto decoration = LabelCanvasFrameBuilders::nodeDecoration();
    EXPECT_EQ(decoration->btnBorderColor, QColor::fromRgba(0xFF3370FF));
    EXPECT_EQ(decoration->lockIconSize, 20.0);
    EXPECT_FALSE(decoration->lockIcon.isNull());
    EXPECT_TRUE(decoration->buttons().empty());
    for (const char *name : {"btn_edit_locked.png", "bg_variable_selection", "table_all_select.png"})
        EXPECT_FALSE(CanvasPictures::image(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_TRUE(CanvasPictures::image(QStringLiteral("nothing")).isNull());
}

// Writes a picture of a canvas with turned, selected and locked nodes, rulers and grid to the temporary
// folder (kept out of the repository) and checks the parts are where they belong.
TEST_F(LabelControllerTest, ScreenshotOfATypicalCanvas)
{
    auto turned = copyable("t", {30, 20, 60, 30}, 30);
    auto plain = copyable("p", {110, 40, 50, 30});
    auto locked = copyable("l", {40, 65, 40, 20});
    locked->lock = true;
    turned->setColor(QColor(0xFF2E7D32));
    plain->setColor(QColor(0xFF1565C0));
    locked->setColor(QColor(0xFF6D4C41));
    auto c = make({turned, plain, locked});
    c->backgroundColor = QColor(Qt::white);
    LabelCanvas view(c.get(), LabelCanvasFrameBuilders::backgroundBuilder(), LabelCanvasFrameBuilders::nodeDecoration(),
                     LabelCanvasFrameBuilders::rulerLabelBuilder(false));
    view.resize(640, 420);
    view.show();
    QCoreApplication::processEvents();
    c->setSelection(OrderedKeySet(QStringList{"t", "l"}));
    const QImage shot = view.grab().toImage();
    const QString path = QDir::temp().filePath(QStringLiteral("tagwell-canvas.png"));
    ASSERT_TRUE(shot.save(path));
    std::cout << "canvas screenshot: " << path.toStdString() << std::endl;

    const QTransform t = c->transform();
    EXPECT_EQ(shot.pixelColor(t.map(QPointF(135, 55)).toPoint()), QColor(0xFF1565C0)); // node content
    EXPECT_EQ(shot.pixelColor(t.map(QPointF(190, 90)).toPoint()), QColor(Qt::white));  // label paper
    EXPECT_EQ(shot.pixel(5, 5), PointBackgroundPainter::kSurfaceColor);                   // ruler corner
}
