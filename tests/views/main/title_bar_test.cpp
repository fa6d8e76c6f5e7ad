#include "main_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "views/main/preview_template_title_bar.h"
#include "views/main/title_bar_buttons.h"
#include "views/main/title_bar_maximize_restore_button.h"
#include "views/main/title_bar_move_button.h"

class TitleBarTest : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        subscription = eventBus().onAll([this](const BusMessage &message) {
            if (message.is<WindowMaximizeEvent>())
                fired << "maximize";
            else if (message.is<WindowUnmaximizeEvent>())
                fired << "unmaximize";
            else if (message.is<WindowEnterFullScreenEvent>())
                fired << "enter full screen";
            else if (message.is<WindowLeaveFullScreenEvent>())
                fired << "leave full screen";
            else if (message.is<WindowResizedEvent>())
                fired << "resized";
        });
    }
    bool showsRestore() const { return qobject_cast<TitleBarRestoreButton *>(page->maximizeRestoreButton()->button()); }

    EventSubscription subscription;
    QStringList fired;
};

TEST_F(TitleBarTest, FullScreenAndMaximiseSwitchTheButtonAndAreAnnounced)
{
    openWindow();
    EXPECT_FALSE(showsRestore());
    host->showFullScreen();
    settle();
    EXPECT_TRUE(showsRestore());
    host->showNormal();
    settle();
    EXPECT_FALSE(showsRestore());
    host->showMaximized();
    settle();
    EXPECT_TRUE(showsRestore());
    click(page->maximizeRestoreButton()->button()); // restore
    EXPECT_FALSE(showsRestore());
    EXPECT_FALSE(host->isMaximized());
    fired.removeAll("resized");
    EXPECT_EQ(fired, (QStringList{"enter full screen", "leave full screen", "maximize", "unmaximize"}));
}

TEST_F(TitleBarTest, AResizeIsAnnouncedOnceWhenItEnds)
{
    openWindow();
    wait(TitleBarMaximizeRestoreButton::kResizeQuietMs);
    fired.clear();
    for (int width : {1010, 1030, 1060}) {
        host->resize(width, 700);
        wait(50);
    }
    EXPECT_TRUE(fired.isEmpty());
    wait(TitleBarMaximizeRestoreButton::kResizeQuietMs);
    EXPECT_EQ(fired, QStringList{"resized"});
    EXPECT_FALSE(showsRestore());
}

TEST_F(TitleBarTest, DoubleClickOnTheMoveStripMaximisesAndNeverRestores)
{
    openWindow();
    QTest::mouseDClick(page->moveStrip(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(host->isMaximized());
    QTest::mouseDClick(page->moveStrip(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(host->isMaximized());
    EXPECT_TRUE(showsRestore());
}

TEST_F(TitleBarTest, WindowButtonsMinimiseAndClose)
{
    openWindow();
    const auto buttons = page->windowButtons()->findChildren<TitleBarButton *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 3) << "menu, minimise and close beside the maximise or restore control";
    EXPECT_NE(qobject_cast<TitleBarMenuButton *>(buttons[0]), nullptr);
    click(buttons[1]);
    EXPECT_TRUE(host->isMinimized());
    host->showNormal();
    settle();
    click(buttons[2]);
    EXPECT_EQ(alert()->titleBar()->title(), en("generic_tip")) << "the close button runs the exit procedure";
}

TEST_F(TitleBarTest, PreviewLineJoinsNameSizeAndColumns)
{
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    // The count follows the columns' caption, which reads right for one column as for three.
    PreviewTemplateTitleBar line("A", 3, 50, 30);
    EXPECT_EQ(line.shownText(), QString::fromUtf8("Tag name: A  Specification: 50*30mm, Columns: 3"));
    EXPECT_EQ(PreviewTemplateTitleBar::text("A", 1, 50, 30),
              QString::fromUtf8("Tag name: A  Specification: 50*30mm, Columns: 1"));
    EXPECT_EQ(line.height(), PreviewTemplateTitleBar::kHeight);
}
