#include "../design/fake_design_clock.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

// A strip of 30 buttons, 40 wide each (1200 in all), in a bar 400 wide.
class ScrollTabBarTest : public ::testing::Test {
protected:
    void make(Qt::Orientation direction = Qt::Horizontal, QWidget *leading = nullptr)
    {
        QList<QWidget *> children;
        for (int i = 0; i < 30; ++i) {
            LabelButtonOptions o;
            o.text = QString::number(i);
            o.width = 40;
            o.height = 40;
            o.onPressed = [this] { ++clicks; };
            children << new LabelButton(o);
        }
        bar = new ScrollTabBar(direction, children, leading, &window);
        bar->setGeometry(direction == Qt::Horizontal ? QRect(0, 0, 400, 40) : QRect(0, 0, 40, 400));
        window.resize(1400, 1400);
        window.show();
    }
    void settle() { clock->advance(ScrollTabBar::kArrowFadeMs); }
    // at is where the pointer is relative to where the widget stood when the drag began (it moves with the strip).
    static void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        static QPoint origin;
        if (type == QEvent::MouseButtonPress)
            origin = widget->mapToGlobal(QPoint(0, 0));
        const QPoint global = origin + at;
        QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    ScopedFakeClock clock;
    QWidget window;
    ScrollTabBar *bar = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTabBarTest, ArrowsShowOnlyWhileMoreThan20LiesBeyondTheirEnd)
{
    make();
    EXPECT_DOUBLE_EQ(bar->maxScrollOffset(), 800);
    EXPECT_FALSE(bar->isStartArrowShown());
    EXPECT_TRUE(bar->isEndArrowShown());
    clock->advance(75);
    EXPECT_GT(bar->arrowOpacity(true), 0.3);
    EXPECT_LT(bar->arrowOpacity(true), 0.7);
    settle();
    EXPECT_EQ(bar->arrowOpacity(true), 1.0);
    EXPECT_EQ(bar->arrowOpacity(false), 0.0);
    EXPECT_TRUE(bar->startArrow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(bar->endArrow()->geometry(), QRect(380, 0, 20, 40));

    struct Step {
        double offset;
        bool start;
        bool end;
    } steps[] = {
        {15, false, true}, {20, false, true}, {21, true, true}, {20, true, true}, // exactly 20 changes nothing
        {19, false, true}, {779, true, true},  {781, true, false}, {780, true, false}, {779, true, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.offset);
        bar->jumpTo(s.offset);
        EXPECT_EQ(bar->isStartArrowShown(), s.start);
        EXPECT_EQ(bar->isEndArrowShown(), s.end);
    }
    settle();
    EXPECT_FALSE(bar->startArrow()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Room for everything: both go.
    bar->resize(1300, 40);
    EXPECT_DOUBLE_EQ(bar->maxScrollOffset(), 0);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), 0);
    EXPECT_FALSE(bar->isStartArrowShown());
    EXPECT_FALSE(bar->isEndArrowShown());
    EXPECT_EQ(bar->strip()->width(), 1200) << "as short as its content";
    settle();
    EXPECT_FALSE(bar->endArrow()->isVisible());
}

TEST_F(ScrollTabBarTest, ClickMovesTenAndHoldingKeepsMovingUntilReleaseOrTheEnd)
{
    make();
    settle();
    LabelButton *end = bar->arrowButton(true);
    QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(10, 20));
    clock->advance(25);
    EXPECT_GT(bar->scrollOffset(), 0);
    EXPECT_LT(bar->scrollOffset(), 10);
    clock->advance(25);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), 10);

    QTest::mousePress(end, Qt::LeftButton, {}, QPoint(10, 20));
    clock->advance(ScrollTabBar::kLongPressMs);
    EXPECT_TRUE(bar->isPanning());
    clock->advance(1000);
    // Released: it stops, and the release adds no click step. One second made 20 steps of 10.
    QTest::mouseRelease(end, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_FALSE(bar->isPanning());
    clock->advance(100);
    const double stopped = bar->scrollOffset();
    EXPECT_DOUBLE_EQ(stopped, 10 + 200);
    clock->advance(1000);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), stopped);

    // Held to the end: the strip stops there though its arrow has gone; a release anywhere ends the hold.
    QTest::mousePress(end, Qt::LeftButton, {}, QPoint(10, 20));
    clock->advance(ScrollTabBar::kLongPressMs + 10000);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), 800);
    EXPECT_FALSE(bar->isEndArrowShown());
    EXPECT_TRUE(bar->isPanning());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(700, 700));
    EXPECT_FALSE(bar->isPanning());

    QTest::mouseClick(bar->arrowButton(false), Qt::LeftButton, {}, QPoint(10, 20));
    clock->advance(50);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), 790);
}

TEST_F(ScrollTabBarTest, DraggingMovesTheStripUnlessAViewInsideHasTheFocus)
{
    make();
    auto *first = bar->strip()->findChildren<LabelButton *>().at(2);
    mouse(first, QEvent::MouseButtonPress, {30, 20}, Qt::LeftButton);
    mouse(first, QEvent::MouseMove, {20, 20}, Qt::LeftButton);
    mouse(first, QEvent::MouseMove, {-30, 20}, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), 60);
    mouse(first, QEvent::MouseButtonRelease, {-30, 20}, Qt::NoButton);
    EXPECT_EQ(clicks, 0) << "a drag is no click";
    EXPECT_FALSE(first->isPressed());

    // A plain click still clicks.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);

    // A focused field inside the bar: dragging over the strip leaves it where it is.
    auto *field = new QLineEdit(first);
    field->show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(bar->isDragEnabled());
    mouse(first, QEvent::MouseButtonPress, {30, 20}, Qt::LeftButton);
    mouse(first, QEvent::MouseMove, {-30, 20}, Qt::LeftButton);
    mouse(first, QEvent::MouseButtonRelease, {-30, 20}, Qt::NoButton);
    EXPECT_DOUBLE_EQ(bar->scrollOffset(), 60);
    field->clearFocus();
    window.setFocus();
    EXPECT_TRUE(bar->isDragEnabled());
}

// The wheel over any button moves the strip a button's length a notch, either way, within its ends; a
// touchpad's pixels move it by as many.
TEST_F(ScrollTabBarTest, TheWheelOverTheStripScrollsIt)
{
    for (const Qt::Orientation direction : {Qt::Vertical, Qt::Horizontal}) {
        make(direction);
        QApplication::processEvents(); // lays the strip out
        ASSERT_GT(bar->maxScrollOffset(), 0);
        auto *button = bar->strip()->findChildren<LabelButton *>().at(3);
        const auto turn = [&](QPoint angle, QPoint pixels = {}) {
            QWheelEvent wheel(QPointF(10, 10), QPointF(button->mapToGlobal(QPoint(10, 10))), pixels, angle, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(button, &wheel);
        };
        turn({0, -120});
        EXPECT_DOUBLE_EQ(bar->scrollOffset(), ScrollTabBar::kWheelStep);
        turn({0, -240});
        EXPECT_DOUBLE_EQ(bar->scrollOffset(), 3 * ScrollTabBar::kWheelStep);
        turn({0, 120}, {0, 25});
        EXPECT_DOUBLE_EQ(bar->scrollOffset(), 3 * ScrollTabBar::kWheelStep - 25);
        turn({0, -120 * 100});
        EXPECT_DOUBLE_EQ(bar->scrollOffset(), bar->maxScrollOffset());
        EXPECT_FALSE(bar->isEndArrowShown());
        turn({120 * 100, 0}); // a sideways wheel
        EXPECT_DOUBLE_EQ(bar->scrollOffset(), 0);
        delete bar;
        bar = nullptr;
    }
}

TEST_F(ScrollTabBarTest, VerticalStripWithLeadingViewAndArrowClips)
{
    auto *leading = new QWidget;
    leading->setFixedSize(40, 100);
    make(Qt::Vertical, leading);
    EXPECT_EQ(leading->geometry(), QRect(0, 0, 40, 100));
    EXPECT_EQ(bar->strip()->height(), 300);
    EXPECT_DOUBLE_EQ(bar->maxScrollOffset(), 900);
    EXPECT_EQ(bar->endArrow()->geometry(), QRect(0, 280, 40, 20));
    bar->jumpTo(100);
    EXPECT_EQ(bar->startArrow()->geometry(), QRect(0, 0, 40, 20));
    EXPECT_TRUE(bar->isStartArrowShown());

    using D = ScrollTabBar::ClipDirection;
    const QSize size(20, 40);
    EXPECT_EQ(ScrollTabBar::arrowClip(D::Up, size), QRect(QPoint(0, -5), QPoint(20, 40)));
    EXPECT_EQ(ScrollTabBar::arrowClip(D::Right, size), QRect(QPoint(0, 0), QPoint(25, 40)));
    EXPECT_EQ(ScrollTabBar::arrowClip(D::Down, size), QRect(QPoint(0, 0), QPoint(20, 45)));
    EXPECT_EQ(ScrollTabBar::arrowClip(D::Left, size), QRect(QPoint(-5, 0), QPoint(20, 40)));
}

TEST_F(ScrollTabBarTest, StripFadesOutBesideEachShownArrowAndNowhereElse)
{
    for (const Qt::Orientation direction : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(direction == Qt::Horizontal ? "horizontal" : "vertical");
        delete bar;
        make(direction);
        bar->show(); // a second bar joins a window already shown
        settle();
        EXPECT_TRUE(bar->edgeFadeRect(false).isEmpty()) << "no start arrow at the start";
        bar->jumpTo(400);
        settle();
        for (const bool end : {false, true}) {
            const QRect arrow = (end ? bar->endArrow() : bar->startArrow())->geometry();
            const QRect fade = bar->edgeFadeRect(end);
            EXPECT_TRUE(bar->strip()->rect().contains(fade));
            EXPECT_FALSE(fade.intersects(arrow)) << "the band lies beside its arrow, not under it";
            const int thickness = direction == Qt::Horizontal ? fade.width() : fade.height();
            EXPECT_EQ(thickness, ScrollTabBar::kEdgeFade);
            if (direction == Qt::Horizontal)
                EXPECT_EQ(end ? fade.right() + 1 : fade.left(), end ? arrow.left() : arrow.right() + 1);
            else
                EXPECT_EQ(end ? fade.bottom() + 1 : fade.top(), end ? arrow.top() : arrow.bottom() + 1);
        }
        bar->jumpTo(bar->maxScrollOffset());
        settle();
        EXPECT_TRUE(bar->edgeFadeRect(true).isEmpty()) << "no end arrow at the end";
    }
}
