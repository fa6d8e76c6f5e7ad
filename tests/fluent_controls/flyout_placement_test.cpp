#include "fluent_controls/flyout_placement.h"

#include <gtest/gtest.h>

#include <cmath>

using Mode = FlyoutPlacementMode;

struct PlacementCase {
    const char *name;
    Mode mode;
    QRectF target;
    QRectF expected;
};

TEST(FlyoutPlacement, EachModeSitsOnItsSideOfTheTarget)
{
    // Target 100x40 at (300,200) in an 800x600 root, content 120x80, gap 8, margin 8.
    const QRectF target(300, 200, 100, 40);
    const PlacementCase cases[] = {
        {"bottomLeft", Mode::bottomLeft, target, {300, 248, 120, 80}},
        {"bottomCenter", Mode::bottomCenter, target, {290, 248, 120, 80}},
        {"bottomRight", Mode::bottomRight, target, {280, 248, 120, 80}},
        {"topLeft", Mode::topLeft, target, {300, 112, 120, 80}},
        {"topCenter", Mode::topCenter, target, {290, 112, 120, 80}},
        {"topRight", Mode::topRight, target, {280, 112, 120, 80}},
        {"left", Mode::left, target, {172, 180, 120, 80}},
        {"right", Mode::right, target, {408, 180, 120, 80}},
        // Clamped into the root less the margin.
        {"bottomLeft at right edge", Mode::bottomLeft, QRectF(750, 10, 40, 20), {672, 38, 120, 80}},
        {"left at left edge", Mode::left, QRectF(20, 300, 40, 20), {8, 270, 120, 80}},
    };
    for (const auto &c : cases) {
        FlyoutPlacementRequest r;
        r.target = c.target;
        r.content = {120, 80};
        r.root = {800, 600};
        r.mode = c.mode;
        const auto placed = FlyoutPlacement::place(r);
        EXPECT_EQ(placed.box, c.expected) << c.name;
        EXPECT_EQ(placed.resolved, c.mode) << c.name;
    }
}

TEST(FlyoutPlacement, AutomaticModeTakesTheFirstSideWithRoom)
{
    FlyoutPlacementRequest r;
    r.content = {200, 300};
    r.root = {800, 600};
    r.mode = Mode::automatic;

    r.target = QRectF(100, 100, 50, 20); // room below
    EXPECT_EQ(FlyoutPlacement::place(r).resolved, Mode::bottomLeft);

    r.target = QRectF(100, 500, 50, 20); // no room below, room above
    EXPECT_EQ(FlyoutPlacement::place(r).resolved, Mode::topLeft);
    EXPECT_EQ(FlyoutPlacement::place(r).box.bottom(), 492);

    r.autoModeConfiguration = FlyoutAutoConfiguration{Mode::left};
    r.target = QRectF(500, 250, 50, 20); // room on the preferred left side
    const auto placed = FlyoutPlacement::place(r);
    EXPECT_EQ(placed.resolved, Mode::left);
    EXPECT_EQ(placed.box.right(), 492);

    r.autoModeConfiguration.reset();
    r.content = {200, 700}; // fits nowhere: the side with most room, clamped to the margin
    r.target = QRectF(100, 100, 50, 20);
    const auto tall = FlyoutPlacement::place(r);
    EXPECT_EQ(tall.resolved, Mode::right);
    EXPECT_EQ(tall.box.top(), 8);
}

TEST(FlyoutPlacement, ForcedAvailableSpaceShrinksTheFlyoutToItsSide)
{
    FlyoutPlacementRequest r;
    r.target = QRectF(100, 400, 50, 20);
    r.content = {200, 300};
    r.root = {800, 600};
    r.mode = Mode::bottomLeft;
    r.forceAvailableSpace = true;
    EXPECT_EQ(FlyoutPlacement::place(r).box, QRectF(100, 428, 200, 164));

    r.forceAvailableSpace = false;
    r.shouldConstrainToRootBounds = false;
    EXPECT_EQ(FlyoutPlacement::place(r).box, QRectF(100, 428, 200, 300));
}

struct SubMenuCase {
    const char *name;
    QRectF row;
    QSizeF sub;
    QPointF expected;
};

TEST(FlyoutPlacement, SubMenuGoesBesideItsRowAndFlipsAtTheEdges)
{
    const QSizeF layer(800, 600);
    const SubMenuCase cases[] = {
        // Right of the parent menu's outer edge: row right 300 + padding 16 / 2.
        {"right", QRectF(100, 100, 200, 36), {150, 200}, {308, 100}},
        // Too close to the right edge: left of the parent menu.
        {"flip left", QRectF(550, 100, 200, 36), {150, 200}, {392, 100}},
        // No room on either side: pushed against the right margin.
        {"neither side", QRectF(100, 100, 600, 36), {150, 200}, {642, 100}},
        // Wider than the layer: raised to 0.
        {"too wide", QRectF(100, 100, 600, 36), {900, 200}, {0, 100}},
        // Near the bottom: the sub-menu's bottom meets the row's bottom.
        {"bottom", QRectF(100, 500, 200, 36), {150, 200}, {308, 336}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FlyoutPlacement::subMenu(layer, c.sub, c.row, 16, 8), c.expected) << c.name;
}
