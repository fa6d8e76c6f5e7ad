// Whether a node lies wholly beside its label, judged by the area it covers as it is drawn: turned by its
// angle, and with a line's stroke where its box has no height.
#include "canvas/node_footprint.h"
#include "canvas/test_scene.h"

#include <gtest/gtest.h>

TEST(NodeFootprint, ANodeIsOutsideOnlyWhenNothingOfItAsDrawnIsOnTheLabel)
{
    const QRectF label(0, 0, 120, 90);
    const struct {
        const char *what;
        QRectF box;
        double angle;
        bool outside;
    } cases[] = {
        {"inside", {10, 10, 40, 20}, 0, false},
        {"across the right edge", {100, 10, 40, 20}, 0, false},
        {"beside the right edge", {130, 10, 40, 20}, 0, true},
        {"touching the right edge", {120, 10, 40, 20}, 0, true},
        {"above", {10, -40, 40, 20}, 0, true},
        {"beyond a corner", {-50, -30, 40, 20}, 0, true},
        // Its box lies beside the label, but turned a quarter about its centre it reaches 20 points onto it.
        {"turned onto the label", {125, 20, 10, 60}, 90, false},
        // Its box reaches 20 points onto the label, but turned a quarter it stands clear of it.
        {"turned off the label", {100, 45, 60, 10}, 90, true},
        {"a line without height inside", {10, 45, 60, 0}, 0, false},
        {"a line without height above", {10, -5, 60, 0}, 0, true},
    };
    for (const auto &c : cases) {
        const auto node = boxAt(QStringLiteral("n"), c.box, c.angle);
        EXPECT_EQ(NodeFootprint::outside(*node, label), c.outside) << c.what;
    }
}
