// The slider rail shared by the editor's and the PDF pane's sliders: where a value sits and which value a
// position picks, at the rail's ends, beyond them and on a rail too narrow for its thumb; and a drag that
// only the left button starts.
#include "design/bn_slider_track.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Recorder : BNSliderTrack::Drag {
    QStringList steps;
    bool dragging = false;
    void dragStart(double x) override
    {
        dragging = true;
        steps << QStringLiteral("start %1").arg(x);
    }
    void dragMove(double x) override { steps << QStringLiteral("move %1").arg(x); }
    void dragEnd(double x) override
    {
        dragging = false;
        steps << QStringLiteral("end %1").arg(x);
    }
    bool isDragging() const override { return dragging; }
};

} // namespace

TEST(BNSliderTrackTest, PositionsAndValuesMapBetweenTheThumbsEnds)
{
    Recorder recorder;
    BNSliderTrack track(&recorder, nullptr);
    track.resize(216, 32); // a rail of 200 between the thumb's centres at 8 and 208
    struct Case {
        double x, value;
    };
    for (const Case c : {Case{8, 0}, Case{108, 50}, Case{208, 100}, Case{-30, 0}, Case{400, 100}, Case{58, 25}})
        EXPECT_DOUBLE_EQ(track.valueAt(c.x, 0, 100), c.value) << c.x;
    EXPECT_DOUBLE_EQ(track.valueAt(108, 20, 40), 30);
    EXPECT_DOUBLE_EQ(track.thumbX(25, 0, 100), 58);
    EXPECT_DOUBLE_EQ(track.thumbX(-5, 0, 100), 8);
    EXPECT_DOUBLE_EQ(track.thumbX(500, 0, 100), 208);
    EXPECT_DOUBLE_EQ(track.thumbX(7, 7, 7), 8) << "an empty range keeps the thumb at the start";

    track.resize(10, 32); // narrower than the thumb: a rail of one point
    EXPECT_DOUBLE_EQ(track.valueAt(8.5, 0, 100), 50);
    EXPECT_DOUBLE_EQ(track.thumbX(100, 0, 100), 9);
}

TEST(BNSliderTrackTest, OnlyTheLeftButtonDrags)
{
    Recorder recorder;
    BNSliderTrack track(&recorder, nullptr);
    track.resize(216, 32);
    QTest::mousePress(&track, Qt::RightButton, {}, QPoint(20, 16));
    QTest::mouseMove(&track, QPoint(30, 16));
    QTest::mouseRelease(&track, Qt::RightButton, {}, QPoint(30, 16));
    EXPECT_TRUE(recorder.steps.isEmpty());

    QTest::mousePress(&track, Qt::LeftButton, {}, QPoint(20, 16));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 16), track.mapToGlobal(QPointF(60, 16)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&track, &move);
    QTest::mouseRelease(&track, Qt::RightButton, {}, QPoint(70, 16));
    QTest::mouseRelease(&track, Qt::LeftButton, {}, QPoint(80, 16));
    EXPECT_EQ(recorder.steps, (QStringList{"start 20", "move 60", "end 80"}));
}
