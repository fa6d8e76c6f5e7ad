/*
 * Renders a read-only view of a label and checks the outcome by pixel colour and by the view's
 * transform. A controller holds the label's size, shape and nodes; the view is built on it and
 * must fit the label into its own area, centre it, show node changes and ignore the wheel. Sizes
 * are given in millimetres and drawn at 3 points per millimetre.
 */
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_shape_node.h"
#include "vevuzevido/views/variable/label_variable_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWheelEvent>

namespace {

// The paper is white so that it can be told from coloured nodes and from the bare view around it.
std::unique_ptr<MivoraController> viewedLabel(QSizeF mm, bool circular = false)
{
    MivoraControllerArgs args;
    args.size = mm;
    args.circular = circular;
    args.backgroundColor = QColor(Qt::white);
    return std::make_unique<MivoraController>(args);
}

// Grabbing paints the view at its current size, so the tests call this again after a resize before
// they read the transform.
QImage shown(LabelVariableCanvas &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(LabelVariableCanvas, FitsAndCentresTheLabelInsideThePadding)
{
    struct Case {
        double padding;
        double dx, dy, scale;
    };
    // A 60 x 40 mm label (180 x 120 points) in a 145 x 145 view.
    for (const Case &c : {Case{0, 0, 24.1667, 145.0 / 180}, Case{7, 7, 28.8333, 131.0 / 180}}) {
        // With a padding of 7, 145 - 14 = 131 is left each way. The width limits the scale to 131
        // / 180, the label becomes 87.33 high, and dy is 7 + (131 - 87.33) / 2 = 28.83.
        const QTransform t = LabelVariableCanvas::canvasAlign({145, 145}, {180, 120}, QMarginsF(c.padding, c.padding, c.padding, c.padding));
        EXPECT_NEAR(t.dx(), c.dx, 1e-3) << c.padding;
        EXPECT_NEAR(t.dy(), c.dy, 1e-3) << c.padding;
        EXPECT_NEAR(t.m11(), c.scale, 1e-9) << c.padding;
        EXPECT_NEAR(t.m22(), c.scale, 1e-9) << c.padding;
    }
}

TEST(LabelVariableCanvas, ShowsTheNodesAsTheControllerHoldsThemWithoutFrames)
{
    auto controller = viewedLabel({60, 40});
    ShapeNodeArgs box;
    box.fill = true;
    LabelNodeArgs args;
    args.offset = QPointF(0, 0);
    args.color = QColor(Qt::red);
    auto node = std::make_shared<MvShapeNode>(box, QSizeF(90, 120), args);
    controller->add(node);
    controller->select(node->key);

    LabelVariableCanvas view(controller.get());
    view.resize(180, 120); // scale 1
    QImage image = shown(view);
    EXPECT_EQ(image.pixel(45, 60), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(135, 60), qRgb(255, 255, 255));
    // No selection frame or handles around the selected node.
    EXPECT_EQ(image.pixel(91, 60), qRgb(255, 255, 255));

    // The node is changed in place, so the view has to draw the object the controller holds, not a
    // picture or copy from before.
    node->setColor(QColor(Qt::blue));
    controller->editChildren({node});
    image = shown(view);
    EXPECT_EQ(image.pixel(45, 60), qRgb(0, 0, 255));

    // The wheel neither zooms nor pans the view.
    const QTransform before = view.transform();
    QWheelEvent wheel(QPointF(90, 60), view.mapToGlobal(QPointF(90, 60)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(view.transform(), before);

    // Resizing re-centres the label.
    view.resize(360, 120);
    shown(view);
    // The height still limits the scale to 1, so the spare width is split evenly: (360 - 180) / 2
    // = 90.
    EXPECT_EQ(view.transform().dx(), 90);
}

TEST(LabelVariableCanvas, RoundLabelIsClippedToACircle)
{
    auto controller = viewedLabel({40, 40}, true);
    LabelVariableCanvas view(controller.get(), 0);
    view.resize(120, 120);
    const QImage image = shown(view);
    // The 120 x 120 paper is a circle of radius 60 about (60, 60): white inside, the bare view outside,
    // along the diagonal where a rounded rectangle would still be paper.
    const QRgb bare = view.palette().color(view.backgroundRole()).rgb();
    // On a white view the points outside the circle would look like paper and the checks below
    // would prove nothing.
    ASSERT_NE(bare, qRgb(255, 255, 255));
    // (99, 99) lies about 55 from the centre and is inside the radius of 60; (105, 105) lies about
    // 64 away and is outside.
    for (const QPoint inside : {QPoint(60, 60), QPoint(99, 99), QPoint(21, 21), QPoint(60, 2), QPoint(2, 60)})
        EXPECT_EQ(image.pixel(inside), qRgb(255, 255, 255)) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(2, 2), QPoint(105, 105), QPoint(15, 15), QPoint(117, 3)})
        EXPECT_EQ(image.pixel(outside), bare) << outside.x() << "," << outside.y();
}
