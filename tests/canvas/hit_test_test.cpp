// Rotated geometry and the three selection rules: point hit, click, marquee.
#include "canvas/rect_rotate_util.h"
#include "canvas/test_scene.h"

#include <gtest/gtest.h>

class HitTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = std::make_unique<TestSceneController>();
        scene->handleHitRadius = 7; // zoom 1: viewport points are canvas points
        scene->mousePosition = QPointF(-1000, -1000);
    }
    std::optional<QString> at(double x, double y) const { return scene->checkLocalPosition(QPointF(x, y)); }

    std::unique_ptr<TestSceneController> scene;
};

TEST_F(HitTestTest, TopmostWinsExceptOnALowerNodesHandleZone)
{
    scene->addAll({boxAt("lower", {0, 0, 100, 100}), boxAt("upper", {50, 50, 100, 100})}, false);
    EXPECT_EQ(at(75, 75), QStringLiteral("upper"));
    EXPECT_EQ(at(97, 97), QStringLiteral("lower")) << "within 7 of the lower node's bottom-right corner";
    EXPECT_EQ(at(10, 50), QStringLiteral("lower"));
    EXPECT_EQ(at(400, 400), std::nullopt);
}

TEST_F(HitTestTest, BodyToleranceAndCornerZones)
{
    scene->add(boxAt("n", {100, 100, 50, 50}), false);
    EXPECT_EQ(at(95, 125), QStringLiteral("n")) << "5 points left at zoom 1";
    EXPECT_EQ(at(92, 125), std::nullopt) << "8 points left";
    EXPECT_EQ(at(94, 94), QStringLiteral("n")) << "top-left zone";
    EXPECT_EQ(at(156, 156), QStringLiteral("n")) << "bottom-right zone";
    EXPECT_EQ(at(92, 157), std::nullopt) << "no zone on the bottom-left corner";

    scene->setTransform(QTransform::fromScale(2, 2));
    scene->handleHitRadius = 3.5; // 7 screen pixels at zoom 2
    EXPECT_EQ(at(2 * 97, 2 * 125), QStringLiteral("n"));
    EXPECT_EQ(at(2 * 96, 2 * 125), std::nullopt);
}

TEST_F(HitTestTest, NodeTurnedBy30DegreesTurnsClockwiseAboutItsCentre)
{
    scene->handleHitRadius = 1;
    scene->add(boxAt("t", {0, 0, 40, 20}, 30), false);
    // Clockwise on screen about (20, 10) the top-left corner goes to (7.7, -8.7) and the bottom-right to
    // (32.3, 28.7); each point below lies 3 inside a turned corner, and over 6 outside the other outlines.
    const struct {
        QPointF point;
        bool hit;
        const char *where;
    } cases[] = {
        {{9.3, -6.2}, true, "turned top-left corner, outside the unturned box"},
        {{30.7, 26.2}, true, "turned bottom-right corner, outside the unturned box"},
        {{30.7, -6.2}, false, "where a counter-clockwise turn puts the top-right corner"},
        {{9.3, 26.2}, false, "where a counter-clockwise turn puts the bottom-left corner"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(at(c.point.x(), c.point.y()), c.hit ? std::optional(QStringLiteral("t")) : std::nullopt) << c.where;
}

TEST_F(HitTestTest, RotatedNodesAreHitInTheirTurnedOutline)
{
    scene->handleHitRadius = 1;
    scene->add(boxAt("r", {0, 0, 10, 20}, 90), false);
    EXPECT_EQ(at(13, 10), QStringLiteral("r"));
    EXPECT_EQ(at(5, 1), std::nullopt) << "inside the unrotated rectangle only";

    const QRectF bounds = scene->getNodeAngleRect(*scene->nodes.first());
    EXPECT_NEAR(bounds.left(), -5, 1e-9);
    EXPECT_NEAR(bounds.top(), 5, 1e-9);
    EXPECT_NEAR(bounds.right(), 15, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 15, 1e-9);

    auto extra = boxAt("x", {100, 100, 10, 10});
    extra->extraHitRect = QRectF(100, 80, 10, 10);
    scene->add(extra, false);
    EXPECT_EQ(at(105, 85), QStringLiteral("x"));
}

TEST_F(HitTestTest, ShiftClickTogglesBodyButNotHandles)
{
    scene->addAll({boxAt("a", {10, 10, 20, 20}), boxAt("b", {100, 10, 20, 20})}, false);
    EXPECT_EQ(scene->checkSelection(QPointF(20, 20)), QStringLiteral("a"));
    scene->setShiftPressed(true);
    scene->checkSelection(QPointF(110, 20));
    EXPECT_EQ(scene->selectedKeys.toList(), (QStringList{"b", "a"}));
    scene->checkSelection(QPointF(10, 10)); // a's top-left handle
    EXPECT_TRUE(scene->isSelected("a"));
    scene->checkSelection(QPointF(20, 20)); // a's body
    EXPECT_FALSE(scene->isSelected("a"));

    scene->checkSelection(QPointF(20, 20), /*hover=*/true);
    EXPECT_EQ(scene->hoveredKeys.toList(), (QStringList{"a", "b"})) << "hover shows the selection with a added";

    scene->setShiftPressed(false);
    scene->checkSelection(QPointF(500, 500));
    EXPECT_FALSE(scene->hasSelection());
}

TEST_F(HitTestTest, MarqueeSelection)
{
    scene->addAll({boxAt("plain", {0, 0, 10, 20}), boxAt("turned", {100, 0, 10, 20}, 90)}, false);
    auto marquee = [this](QPointF from, QPointF to, bool hover = false) {
        scene->marqueeStart = from;
        scene->marqueeEnd = to;
        scene->checkMarqueeSelection(hover);
    };
    marquee({10, 0}, {20, 30});
    EXPECT_FALSE(scene->hasSelection()) << "touching the right edge of an unrotated node is not enough";
    marquee({130, 30}, {115, 0}); // the turned outline ends at x = 115
    EXPECT_EQ(scene->selectedKeys.toList(), QStringList{"turned"});
    marquee({5, 5}, {6, 6}, true);
    EXPECT_EQ(scene->hoveredKeys.toList(), QStringList{"plain"});
    EXPECT_EQ(scene->selectedKeys.toList(), QStringList{"turned"});

    scene->setShiftPressed(true);
    marquee({-5, -5}, {1, 1});
    EXPECT_EQ(scene->selectedKeys.toList(), (QStringList{"plain", "turned"}));
    marquee({500, 500}, {600, 600});
    EXPECT_FALSE(scene->hasSelection()) << "an empty marquee clears even with Shift";

    scene->marqueeEnd.reset();
    scene->select("plain");
    scene->checkMarqueeSelection();
    EXPECT_TRUE(scene->hasSelection()) << "no marquee without both corners";
}

TEST_F(HitTestTest, SelectionBounds)
{
    EXPECT_EQ(scene->getMaxSelectionSize(), std::nullopt);
    scene->addAll({boxAt("a", {0, 0, 10, 20}, 90), boxAt("b", {50, 50, 10, 10})}, false);
    scene->selectAll();
    const QRectF bounds = *scene->getMaxSelectionSize();
    EXPECT_NEAR(bounds.left(), -5, 1e-9);
    EXPECT_NEAR(bounds.top(), 5, 1e-9);
    EXPECT_EQ(bounds.bottomRight(), QPointF(60, 60));
}

TEST(RectRotateUtil, SeparatingAxes)
{
    const QRectF square(0, 0, 20, 20);
    EXPECT_TRUE(RectRotateUtil::isRotatedRectIntersecting(square, QRectF(20, 0, 5, 5), 0)) << "touching counts";
    // Turned by 45 degrees the square reaches 10 + 10 x sqrt(2) = 24.14 on the right, but its corner
    // region near (22, 2) is empty.
    EXPECT_TRUE(RectRotateUtil::isRotatedRectIntersecting(square, QRectF(24, 9, 2, 2), 45));
    EXPECT_FALSE(RectRotateUtil::isRotatedRectIntersecting(square, QRectF(21, 0, 2, 2), 45));
    EXPECT_FALSE(RectRotateUtil::isRotatedRectIntersecting(square, QRectF(21, 0, 2, 2), 0));
    const auto axes = RectRotateUtil::getSeparatingAxes(RectRotateUtil::computeRotatedRectVertices(square, 0));
    EXPECT_EQ(axes.size(), 4u);
    EXPECT_EQ(axes[0], QPointF(0, 20)); // edge top-left -> top-right is (20, 0)
}
