// Rulers and the dotted grid: tick steps, labels and dots for the visible rectangle and zoom.
#include "canvas_view/point_background_painter.h"
#include "canvas_view/resize_mouse_cursor.h"
#include "canvas_view/scale_ruler_painter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>

namespace {

// Builds a horizontal ruler whose labels are the bare tick numbers, so a test names only scale and
// unit, and a visible rectangle or selection when it matters. The fixed 150 is the end of the
// highlight band when no selection is given.
ScaleRulerPainter ruler(double scale, double unit, QRectF visible = {-100, -100, 400, 400},
                        std::optional<std::pair<double, double>> selection = std::nullopt)
{
    return ScaleRulerPainter(Qt::Horizontal, visible, scale, unit, 150, selection,
                             [](Qt::Orientation, int n) { return QString::number(n); });
}

} // namespace

// Labels sit ten steps apart, so their spacing is 10 * step * unit * scale. The three zooms pick
// steps 2, 1 and 4, each giving 60 pixels; half the step at 100% or 50% would leave only 30.
TEST(ScaleRuler, StepFollowsTheZoom)
{
    // Millimetres at 3 points each: labels every 20 mm at 100%, 10 mm at 200%, 40 mm at 50%.
    EXPECT_EQ(ruler(1, 3).step(), 2);
    EXPECT_EQ(ruler(2, 3).step(), 1);
    EXPECT_EQ(ruler(0.5, 3).step(), 4);
    // The font size is 12 divided by the scale, brought to one decimal: 12 / 0.7 = 17.14 becomes
    // 17.1. Dividing by the scale cancels the zoom, and thickness follows the same way with 28 / 2
    // = 14.
    EXPECT_DOUBLE_EQ(ruler(1, 3).fontSize(), 12);
    EXPECT_DOUBLE_EQ(ruler(3, 3).fontSize(), 4);
    EXPECT_DOUBLE_EQ(ruler(0.7, 3).fontSize(), 17.1);
    EXPECT_DOUBLE_EQ(ruler(2, 3).thickness(), 14);
}

TEST(ScaleRuler, TicksAndLabels)
{
    const auto ticks = ruler(1, 3, {-100, -100, 400, 400}).ticks();
    // Range trunc(-100/3) - 10 .. trunc(300/3) + 10 = -43 .. 110, minor ticks every 2 units.
    ASSERT_FALSE(ticks.empty());
    // The range starts at -43, which is no multiple of the step, so the first tick is the next
    // even number, -42.
    EXPECT_EQ(ticks.front().n, -42);
    EXPECT_EQ(ticks.back().n, 110);
    for (const auto &tick : ticks) {
        EXPECT_EQ(tick.n % 2, 0);
        // A major tick falls on every tenth step, here every 20 units. The remainder test also
        // holds for negative numbers, because -40 % 20 is 0 in C++.
        EXPECT_EQ(tick.major, tick.n % 20 == 0);
        EXPECT_DOUBLE_EQ(tick.position, tick.n * 3.0);
        EXPECT_DOUBLE_EQ(tick.length, tick.major ? 28.0 : 0.2 * 28.0);
    }
    const auto minusTwenty = std::find_if(ticks.begin(), ticks.end(), [](const auto &t) { return t.n == -20; });
    ASSERT_NE(minusTwenty, ticks.end());
    EXPECT_TRUE(minusTwenty->major && minusTwenty->labelled);
    // The last tick of the range is major (110 is not, so check one that ends on a major tick).
    const auto endTicks = ruler(1, 3, {0, 0, 270, 10}).ticks(); // last = 90 + 10 = 100
    // 100 is a multiple of 20 and therefore major, yet it carries no label because it closes the
    // range.
    EXPECT_EQ(endTicks.back().n, 100);
    EXPECT_TRUE(endTicks.back().major);
    EXPECT_FALSE(endTicks.back().labelled);
}

TEST(ScaleRuler, MajorSpacingOfExactlyFiftyDrawsOnlyMajors)
{
    const auto r = ruler(1, 5); // 10 * 1 * 5 * 1 = 50 pixels
    EXPECT_EQ(r.step(), 1);
    EXPECT_DOUBLE_EQ(r.majorSpacing(), 50);
    // At a spacing of exactly 50 the minor ticks are already dropped, so the bound belongs to the
    // majors-only case.
    for (const auto &tick : r.ticks())
        EXPECT_TRUE(tick.major);
}

TEST(ScaleRuler, Highlight)
{
    EXPECT_EQ(ruler(1, 3).highlight(), std::make_pair(0.0, 150.0));
    // A selection replaces the default band and is widened by 1 on both sides at scale 2: 10 to 40
    // becomes 9 to 41.
    const auto h = ruler(2, 3, {0, 0, 100, 100}, std::make_pair(10.0, 40.0)).highlight();
    EXPECT_DOUBLE_EQ(h.first, 9);
    EXPECT_DOUBLE_EQ(h.second, 41);
}

TEST(ScaleRuler, PaintsBothAxes)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    ScaleRulerPainter(Qt::Vertical, {0, 0, 200, 200}, 1, 3, 150, std::nullopt,
                      [](Qt::Orientation, int n) { return QString::number(n); })
        .paint(painter);
    ruler(1, 3, {0, 0, 200, 200}).paint(painter);
    painter.end();
    // The corner square stays the plain surface colour; the band under the label is highlighted.
    EXPECT_EQ(image.pixel(5, 5), PointBackgroundPainter::kSurfaceColor);
    EXPECT_EQ(image.pixel(100, 2), ScaleRulerPainter::kHighlightColor);
    EXPECT_EQ(image.pixel(2, 183), PointBackgroundPainter::kSurfaceColor);
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
}

TEST(PointBackground, DotsAppearAboveHalfZoom)
{
    // Half zoom itself still draws nothing; dots need a scale above 0.5.
    EXPECT_TRUE(PointBackgroundPainter({0, 0, 100, 100}, 0.5).dots().empty());
    const auto dots = PointBackgroundPainter({-40, 10, 100, 60}, 0.51).dots();
    // Rows trunc(10/30)=0 .. trunc(70/30)=2, columns trunc(-40/30)=-1 .. trunc(60/30)=2.
    ASSERT_EQ(dots.size(), 12u);
    // Three rows by four columns give the 12 dots, and the corners are the indices times 30:
    // column -1 and row 0 give (-30, 0), column 2 and row 2 give (60, 60).
    EXPECT_EQ(dots.front(), QPointF(-30, 0));
    EXPECT_EQ(dots.back(), QPointF(60, 60));
    EXPECT_TRUE(PointBackgroundPainter({0, 0, 0, 100}, 1).dots().empty());
    // The diagonals of a unit square cross at its centre, whereas two parallel lines yield an
    // empty optional.
    EXPECT_EQ(PointBackgroundPainter::getIntersectionPoint({0, 0}, {1, 1}, {0, 1}, {1, 0}), QPointF(0.5, 0.5));
    EXPECT_FALSE(PointBackgroundPainter::getIntersectionPoint({0, 0}, {1, 0}, {0, 1}, {1, 1}));
}

TEST(ResizeMouseCursor, LoadsAllGlyphsOnTheEventLoop)
{
    ResizeMouseCursor::initLoadResizesCursor();
    // The cursors are filled in by work queued on the event loop, so events must be processed
    // before the list is read.
    QCoreApplication::processEvents();
    const auto &cursors = ResizeMouseCursor::resizeCursors();
    ASSERT_EQ(cursors.size(), 180u);
    EXPECT_TRUE(std::all_of(cursors.begin(), cursors.end(), [](const auto &c) { return c.has_value(); }));
    EXPECT_EQ(cursors[90]->hotSpot(), QPoint(14, 16));
    // Glyph 0 is a horizontal double arrow, 90 a vertical one.
    const QImage horizontal = ResizeMouseCursor::glyph(0);
    const QImage vertical = ResizeMouseCursor::glyph(90);
    EXPECT_EQ(horizontal.size(), QSize(28, 28));
    // The probes lie on the arrow's axes through the hot spot (14, 16): one near the left end, one
    // near the top. Each glyph must be opaque on its own axis and fully transparent on the other.
    EXPECT_GT(qAlpha(horizontal.pixel(4, 16)), 200);
    EXPECT_EQ(qAlpha(horizontal.pixel(14, 5)), 0);
    EXPECT_GT(qAlpha(vertical.pixel(14, 6)), 200);
    EXPECT_EQ(qAlpha(vertical.pixel(4, 16)), 0);
}
