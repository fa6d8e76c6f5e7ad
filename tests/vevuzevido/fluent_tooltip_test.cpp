/*
 * Drives tooltips with hand-made enter, leave and press events and a fake clock that moves only
 * when told, so delays are checked to the millisecond without waiting. The fixture attaches four
 * tooltips to plain widgets, and the tests read what shows from the static list of opened
 * tooltips. The last test uses a real editor button, which brings its own tooltip and a shorter
 * wait.
 */
#include "../design/fake_design_clock.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "vevuzevido/views/widgets/fluent_tooltip_bubble.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

// A window with two controls side by side and a tab holding a close button.
class FluentTooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        a = new QWidget(&window);
        a->setGeometry(20, 20, 80, 30);
        b = new QWidget(&window);
        b->setGeometry(200, 120, 80, 30);
        tab = new QWidget(&window);
        tab->setGeometry(20, 200, 160, 32);
        // A child of the tab, so a pointer over it is inside both widgets and both tooltips may
        // open.
        close = new QWidget(tab);
        close->setGeometry(130, 8, 16, 16);
        window.show();
        tipA = FluentTooltip::attach(a, "First");
        tipB = FluentTooltip::attach(b, "Second");
        FluentTooltipStyle title;
        title.preferBelow = true;
        tipTab = FluentTooltip::attach(tab, "Invoice.label", title);
        tipClose = FluentTooltip::attach(close, "Close");
    }

    // Sends the event straight to the widget, so the real pointer does not have to move. The
    // position is local to the widget.
    static void enter(QWidget *widget, QPoint at = {5, 5})
    {
        const QPointF global = widget->mapToGlobal(QPointF(at));
        QEnterEvent event(QPointF(at), global, global);
        QApplication::sendEvent(widget, &event);
    }
    static void leave(QWidget *widget)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
    QStringList visible() const
    {
        QStringList shown;
        // A concealed tooltip stays in the opened list but is not visible, hence the filter.
        for (FluentTooltip *tip : FluentTooltip::openedTooltips()) {
            if (tip->isVisible())
                shown << tip->message();
        }
        return shown;
    }

    // Declared before the window, so it is destroyed after the window and the child widgets the
    // window owns.
    ScopedFakeClock clock;
    QWidget window;
    QWidget *a, *b, *tab, *close;
    FluentTooltip *tipA, *tipB, *tipTab, *tipClose;
};

TEST_F(FluentTooltipTest, ShowsAfterOneSecondOfRestBelowOrAboveThePointer)
{
    EXPECT_EQ(FluentTooltip::attach(a, QString()), nullptr); // no message, no tooltip

    enter(tab, {40, 10});
    clock->advance(900);
    // Leaving after 900 ms cancels the wait; the next visit starts again from zero and needs its
    // full 1000 ms.
    leave(tab);
    clock->advance(1000);
    EXPECT_EQ(visible(), QStringList());

    enter(tab, {40, 10});
    clock->advance(999);
    EXPECT_EQ(visible(), QStringList());
    clock->advance(1);
    EXPECT_EQ(visible(), QStringList{"Invoice.label"});
    // The tab titles prefer below: 24 under the pointer, centred on it.
    const QPoint pointer = tab->mapTo(&window, QPoint(40, 10));
    const QRect box = tipTab->bubble()->boxGeometry();
    EXPECT_EQ(box.top(), pointer.y() + 24);
    EXPECT_NEAR(box.center().x(), pointer.x(), 1);
    leave(tab);

    // Others stand above the pointer while there is room.
    enter(b, {40, 25});
    clock->advance(1000);
    const QPoint overB = b->mapTo(&window, QPoint(40, 25));
    // QRect::bottom() is the last row inside the box, hence the 1. The pointer is at y 145, so the
    // box ends at 121.
    EXPECT_EQ(tipB->bubble()->boxGeometry().bottom() + 1, overB.y() - 24);
    EXPECT_FALSE(tipB->bubble()->isBelow());
}

TEST_F(FluentTooltipTest, OnlyOneShowsAndTheEarlierComesBackWhenTheNewerGoes)
{
    enter(a);
    clock->advance(1000);
    EXPECT_EQ(visible(), QStringList{"First"});
    // Moving on: the first fades out as the pointer leaves, the second waits its second.
    leave(a);
    enter(b);
    // The fade takes 75 ms and runs during the second tooltip's wait: 75 + 925 make its 1000.
    clock->advance(75);
    EXPECT_EQ(FluentTooltip::openedTooltips().size(), 0);
    clock->advance(925);
    EXPECT_EQ(visible(), QStringList{"Second"});
    leave(b);
    clock->advance(100);

    // The close button inside a tab: the title first, then concealed by the button's own.
    enter(tab);
    enter(close);
    clock->advance(1000);
    EXPECT_EQ(visible(), QStringList{"Close"});
    EXPECT_TRUE(tipTab->isConcealed());
    // The title is only concealed, not closed, which is why it can return without a new wait.
    EXPECT_EQ(FluentTooltip::openedTooltips().size(), 2);
    leave(close); // still on the tab
    clock->advance(75);
    EXPECT_EQ(visible(), QStringList{"Invoice.label"});
    EXPECT_FALSE(tipTab->isConcealed());
}

TEST_F(FluentTooltipTest, PressAnywhereRemovesAtOnceAndLongPressStaysAfterRelease)
{
    enter(a);
    clock->advance(1000);
    ASSERT_EQ(visible(), QStringList{"First"});
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // No clock step comes before this check, and the press landed on the other widget.
    EXPECT_EQ(tipA->bubble(), nullptr);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    leave(a);
    clock->advance(1000);

    // A short press shows nothing.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // A long press needs 500 ms.
    clock->advance(400);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    clock->advance(1000);
    EXPECT_EQ(visible(), QStringList());

    FluentTooltip::setMouseConnected(false); // a touch screen: no hover handling, the bubble at the centre
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    clock->advance(500);
    EXPECT_EQ(visible(), QStringList{"Second"});
    EXPECT_NEAR(tipB->bubble()->boxGeometry().center().x(), b->geometry().center().x(), 1);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    // After the release the bubble stays for 1500 ms, then fades for 75.
    clock->advance(1499);
    EXPECT_EQ(visible(), QStringList{"Second"});
    clock->advance(1 + 75);
    EXPECT_EQ(tipB->bubble(), nullptr);
    // The setting is static and would outlive this test, leaving later ones without hover.
    FluentTooltip::setMouseConnected(true);
}

TEST_F(FluentTooltipTest, EditorButtonTooltipWaits800Ms)
{
    LabelButtonOptions o;
    o.text = "Undo";
    o.tooltip = "Undo the last change";
    auto *button = new LabelButton(o, &window);
    button->setGeometry(300, 300, 60, 30);
    // The window is already shown, and a child added afterwards stays hidden until it is shown
    // itself.
    button->show();
    enter(button);
    clock->advance(799);
    EXPECT_EQ(visible(), QStringList());
    clock->advance(1);
    EXPECT_EQ(visible(), QStringList{"Undo the last change"});
}
