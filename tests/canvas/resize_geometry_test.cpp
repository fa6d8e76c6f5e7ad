// Handle resizing arithmetic: the worked numbers of rotated, limited and ratio-keeping resizes.
#include "canvas/resize_geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const QSizeF kMin{9, 9};
const QSizeF kMax{kInf, kInf};

using P = NodeDecorationPosition;

// Runs the whole default resize of one handle on a plain node, as the decoration does.
ResizeGeometry::Box resize(P position, QPointF offset, QSizeF size, double angle, bool ratio, QPointF delta,
                           QSizeF minSize = kMin)
{
    const QPointF e = ResizeGeometry::dragDelta(delta, ratio, size, true, ResizeGeometry::panAxisOf(position),
                                                isCornerPosition(position) ? std::optional(position) : std::nullopt);
    const QSizeF proposed = ResizeGeometry::proposedSize(position, size, e, ratio);
    const QPointF d = ResizeGeometry::limitDelta(e, size, proposed, minSize, kMax, ratio);
    return ResizeGeometry::resized(position, offset, size, angle, ratio, d);
}

// Where a point given in the node's own frame lands on the canvas.
QPointF onCanvas(const ResizeGeometry::Box &box, QPointF local, double angle)
{
    const double a = angle * M_PI / 180.0;
    const QPointF c = box.offset + QPointF(box.size.width() / 2, box.size.height() / 2);
    const QPointF v = box.offset + local - c;
    return c + QPointF(v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a));
}

void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST(ResizeGeometry, CornersOfAnUnturnedNode)
{
    auto box = resize(P::bottomRight, {100, 100}, {20, 10}, 0, false, {5, 4});
    EXPECT_EQ(box.size, QSizeF(25, 14));
    EXPECT_EQ(box.offset, QPointF(100, 100));

    // With a minimum below the result the corner moves freely...
    box = resize(P::topLeft, {100, 100}, {20, 10}, 0, false, {5, 4}, {1, 1});
    EXPECT_EQ(box.size, QSizeF(15, 6));
    EXPECT_EQ(box.offset, QPointF(105, 104));
    // ...with the default 9 x 9 the height stops at 9.
    box = resize(P::topLeft, {100, 100}, {20, 10}, 0, false, {5, 4});
    EXPECT_EQ(box.size, QSizeF(15, 9));
    EXPECT_EQ(box.offset, QPointF(105, 101));
}

TEST(ResizeGeometry, OppositeSideStaysPutAtAnyAngle)
{
    struct Case {
        P handle;
        QPointF anchor; // fraction of the size of the point that must stay (opposite corner or edge middle)
    };
    const Case cases[] = {
        {P::bottomRight, {0, 0}},   {P::topLeft, {1, 1}},      {P::topRight, {0, 1}},
        {P::bottomLeft, {1, 0}},    {P::rightCenter, {0, 0.5}}, {P::leftCenter, {1, 0.5}},
        {P::bottomCenter, {0.5, 0}}, {P::topCenter, {0.5, 1}},
    };
    for (double angle : {0.0, 30.0, 90.0, -135.0}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << nodeDecorationPositionName(c.handle).toStdString() << " at " << angle);
            const ResizeGeometry::Box before{{40, 60}, {30, 20}};
            const QPointF delta = ResizeGeometry::panAxisOf(c.handle) == PanAxis::horizontal ? QPointF(7, 0)
                : ResizeGeometry::panAxisOf(c.handle) == PanAxis::vertical                    ? QPointF(0, -4)
                                                                                              : QPointF(7, -4);
            const auto after = resize(c.handle, before.offset, before.size, angle, false, delta);
            EXPECT_NE(after.size, before.size);
            const auto anchor = [&](const ResizeGeometry::Box &b) {
                return onCanvas(b, {c.anchor.x() * b.size.width(), c.anchor.y() * b.size.height()}, angle);
            };
            expectNear(anchor(after), anchor(before));
        }
    }
}

TEST(ResizeGeometry, RightEdgeOfQuarterTurnedNodeKeepsItsLeftEdge)
{
    const ResizeGeometry::Box before{{0, 0}, {20, 10}};
    const auto after = resize(P::rightCenter, before.offset, before.size, 90, false, {10, 0});
    EXPECT_EQ(after.size, QSizeF(30, 10));
    expectNear(after.offset, {-5, 5});
    expectNear(onCanvas(after, {0, 5}, 90), onCanvas(before, {0, 5}, 90));
}

TEST(ResizeGeometry, SizeLimitsShortenTheDelta)
{
    // 12 x 20 dragged on the left edge by +10 would give width 2; the minimum 9 allows only +3.
    const auto box = resize(P::leftCenter, {0, 0}, {12, 20}, 0, false, {10, 0});
    EXPECT_EQ(box.size, QSizeF(9, 20));
    EXPECT_EQ(box.offset, QPointF(3, 0));

    // Shrinking past the minimum from the other side, and growing past a maximum.
    EXPECT_EQ(ResizeGeometry::limitDelta({-15, 0}, {20, 10}, {5, 10}, kMin, kMax, false), QPointF(-11, 0));
    EXPECT_EQ(ResizeGeometry::limitDelta({10, 0}, {20, 10}, {30, 10}, kMin, {25, 25}, false), QPointF(5, 0));
    EXPECT_EQ(ResizeGeometry::limitDelta({-10, 0}, {20, 10}, {30, 10}, kMin, {25, 25}, false), QPointF(-5, 0));
    EXPECT_EQ(ResizeGeometry::limitDelta({0, 0}, {20, 10}, {0, 0}, kMin, kMax, false), QPointF(0, 0));
}

TEST(ResizeGeometry, KeepRatio)
{
    // A corner moved straight along an axis does nothing; a diagonal move keeps 3:1.
    EXPECT_EQ(resize(P::bottomRight, {0, 0}, {30, 10}, 0, true, {6, 0}).size, QSizeF(30, 10));
    EXPECT_EQ(resize(P::bottomRight, {0, 0}, {30, 10}, 0, true, {6, 1}).size, QSizeF(36, 12));
    // Up-left on the bottom-right corner shrinks in proportion.
    EXPECT_EQ(resize(P::bottomRight, {0, 0}, {60, 20}, 0, true, {-6, -1}).size, QSizeF(54, 18));
    // Shrinking below the minimum height stops at 27 x 9, still 3:1.
    EXPECT_EQ(resize(P::bottomRight, {0, 0}, {30, 10}, 0, true, {-6, -1}).size, QSizeF(27, 9));
    // The wrong diagonal for a corner is ignored.
    EXPECT_EQ(resize(P::bottomRight, {0, 0}, {30, 10}, 0, true, {6, -1}).size, QSizeF(30, 10));

    // The right edge carries the height along, in both directions.
    EXPECT_EQ(ResizeGeometry::dragDelta({6, 0}, true, {30, 10}, true, PanAxis::horizontal), QPointF(6, 2));
    EXPECT_EQ(ResizeGeometry::dragDelta({-6, 0}, true, {30, 10}, true, PanAxis::horizontal), QPointF(-6, -2));

    // The top edge pulled up by 2 grows evenly left and right.
    const auto box = resize(P::topCenter, {0, 0}, {30, 10}, 0, true, {0, -2});
    EXPECT_EQ(box.size, QSizeF(36, 12));
    expectNear(box.offset, {-3, -2});

    // Keep-ratio limits: the height that follows the clamped width is clamped in turn.
    EXPECT_EQ(ResizeGeometry::limitDelta({-27, -9}, {30, 10}, {3, 1}, kMin, kMax, true), QPointF(-3, -1));
}

TEST(ResizeGeometry, NoPressedPointerNoDelta)
{
    EXPECT_EQ(ResizeGeometry::dragDelta({6, 1}, false, {30, 10}, false), QPointF(0, 0));
    EXPECT_EQ(ResizeGeometry::dragDelta({6, 1}, false, {30, 10}, true), QPointF(6, 1));
}

TEST(ResizeGeometry, CursorFollowsTheAngle)
{
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::leftCenter, -30), 150);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::rightCenter, -30), 150);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::topCenter, -30), 60);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::bottomCenter, -30), 60);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::leftCenter, 179.5), 179);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::topLeft, 0), 45);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::topRight, 60), 15);
    EXPECT_EQ(ResizeGeometry::cursorIndex(P::bottomLeft, -135), 0);
    EXPECT_EQ(nodeDecorationPositionName(P::bottomRight), QStringLiteral("NodeDecorationPosition.bottomRight"));
}
