#include "main_fixture.h"

#include "vevuzevido/views/widgets/custom_tab_view.h"
#include "vevuzevido/views/widgets/fluent_tab_header.h"
#include "vevuzevido/views/widgets/fluent_tab_view.h"

#include <QLabel>
#include <QSignalSpy>

class MainLogicTest : public MainFixture {};

TEST_F(MainLogicTest, MatchRuleDecidesByStampPathBookmarkThenIds)
{
    struct Fields {
        qint64 openTime = 0;
        QString path, bookmark, id, dbId;
    };
    struct Case {
        const char *name;
        Fields asked, shown;
        bool matches;
    };
    // open time, path, bookmark, cloud id, local id
    const Case cases[] = {
        {"same open time", {5, "", "", "", ""}, {5, "", "", "", ""}, true},
        {"open time 0 on both is no stamp", {0, "", "", "", ""}, {0, "", "", "", ""}, false},
        {"same path", {1, "/a.tqz", "", "", ""}, {2, "/a.tqz", "", "", ""}, true},
        {"same bookmark", {0, "", "bm", "", ""}, {0, "", "bm", "", ""}, true},
        {"same cloud id, other local id", {0, "", "", "c1", "1"}, {0, "", "", "c1", "2"}, true},
        {"cloud id decides alone", {0, "", "", "c1", "1"}, {0, "", "", "c2", "1"}, false},
        {"local id without cloud id", {0, "", "", "", "7"}, {0, "", "", "c9", "7"}, true},
        {"other local id", {0, "", "", "", "7"}, {0, "", "", "", "8"}, false},
        {"nothing to go by", {0, "", "", "", ""}, {3, "", "", "", ""}, false},
    };
    for (const Case &c : cases) {
        const auto make = [](const Fields &f) {
            TemplateBean bean;
            bean.openTime = f.openTime;
            bean.db_filePath = f.path;
            bean.db_fileBookmark = f.bookmark;
            bean.id = f.id;
            bean.db_id = f.dbId;
            return bean;
        };
        EXPECT_EQ(MainLogic::matches(make(c.asked), make(c.shown)), c.matches) << c.name;
    }
    TemplateBean bare;
    EXPECT_TRUE(MainLogic::matches(bare, bare)) << "the very same record";
}

TEST_F(MainLogicTest, OpeningSelectsAnOpenLabelAndAddingOpensASecond)
{
    MainLogic *logic = openWindow();
    TemplateBean stored = label("Shelf");
    stored.db_filePath = "/labels/shelf.tqz";
    MainLogic::openTemplate(stored);
    EXPECT_NE(stored.openTime, 0);
    MainLogic::jumpToHomeTab();
    TemplateBean again = label("Shelf");
    again.db_filePath = "/labels/shelf.tqz";
    MainLogic::openTemplate(again);
    EXPECT_EQ(tabTitles(), QStringList{"Shelf"});
    EXPECT_EQ(selected(), 1);

    logic->addTemplateTab(again);
    EXPECT_EQ(tabTitles(), (QStringList{"Shelf", "Shelf"}));
    EXPECT_EQ(selected(), 2);

    // Records that carry nothing to go by open a tab each, even when opened in one millisecond.
    TemplateBean first = label("New A");
    TemplateBean second = label("New B");
    MainLogic::openTemplate(first);
    MainLogic::openTemplate(second);
    EXPECT_EQ(tabTitles().size(), 4);
    EXPECT_NE(first.openTime, second.openTime);
    // The page's own record is found again.
    EXPECT_TRUE(MainLogic::jumpToTemplateTab(fake(3)->templateBean()));
    EXPECT_EQ(selectedTitle(), "New A");
}

TEST_F(MainLogicTest, ClosingATabSelectsTheTabThatMovesIntoItsPlace)
{
    MainLogic *logic = openWindow();
    const auto pages = openLabels({"A", "B"});
    logic->onTabClosed(2);
    settle();
    EXPECT_EQ(tabTitles(), QStringList{"A"});
    EXPECT_EQ(selectedTitle(), "A") << "closing the selected last tab selects the remaining label";

    logic->onTabClosed(1);
    settle();
    EXPECT_TRUE(tabTitles().isEmpty());
    EXPECT_EQ(selected(), 0) << "closing the only label selects home";

    openLabels({"A", "B", "C"});
    logic->onTabClosed(1);
    settle();
    EXPECT_EQ(tabTitles(), (QStringList{"B", "C"}));
    EXPECT_EQ(selectedTitle(), "B") << "closing left of the selection selects what moved into its place";

    fake(1)->mayClose = false;
    logic->onTabIndexChange(2);
    logic->onTabClosed(1);
    settle();
    EXPECT_EQ(tabTitles(), (QStringList{"B", "C"})) << "an editor that refuses keeps its tab";
    EXPECT_EQ(selectedTitle(), "C");
    EXPECT_EQ(page->tabView()->tabView()->options().tabs.size(), 3u) << "the strip follows the list";
}

TEST_F(MainLogicTest, ClosingAllLeavesHomeSelected)
{
    MainLogic *logic = openWindow();
    openLabels({"A", "B", "C"});
    logic->onTabIndexChange(2);
    QSignalSpy rebuilds(logic, &MainLogic::updateUI);
    MainLogic::closedAllTemplate();
    EXPECT_TRUE(tabTitles().isEmpty());
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(rebuilds.size(), 1);
    EXPECT_TRUE(log.isEmpty()) << "nothing is asked";
}

TEST_F(MainLogicTest, SelectingTheSelectedTabDoesNotRebuild)
{
    MainLogic *logic = openWindow();
    openLabels({"A"});
    QSignalSpy rebuilds(logic, &MainLogic::updateUI);
    logic->onTabIndexChange(1);
    EXPECT_EQ(rebuilds.size(), 0);
    logic->onTabIndexChange(0);
    EXPECT_EQ(rebuilds.size(), 1);
}

TEST_F(MainLogicTest, TheHomeTabCannotBeClosed)
{
    MainLogic *logic = openWindow();
    openLabels({"A"});
    logic->onTabIndexChange(0);
    const FluentTabViewOptions &strip = page->tabView()->tabView()->options();
    EXPECT_FALSE(strip.tabs[0].closeIcon.has_value());
    EXPECT_TRUE(strip.tabs[1].closeIcon.has_value());
    const auto ctrlW = [&] {
        page->tabView()->tabView()->setFocus();
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
    };
    ctrlW();
    logic->onTabClosed(0);
    settle();
    EXPECT_EQ(tabTitles(), QStringList{"A"});
    EXPECT_TRUE(log.isEmpty());

    // Ctrl+W on a label tab asks its editor.
    logic->onTabIndexChange(1);
    ctrlW();
    settle();
    EXPECT_EQ(log, QStringList{"closed? A"});
}

TEST_F(MainLogicTest, NewTabAddsWhatTheSetupDialogGives)
{
    MainLogic *logic = openWindow();
    dialogPages().templateCustom = [](const std::optional<TemplateBean> &) { return new QLabel("setup"); };
    logic->onTabNewPressed();
    settle();
    dismissTemplateAddDialog(std::nullopt);
    settle();
    EXPECT_TRUE(tabTitles().isEmpty()) << "cancelled";

    logic->onTabNewPressed();
    settle();
    dismissTemplateAddDialog(label("Fresh"));
    settle();
    EXPECT_EQ(tabTitles(), QStringList{"Fresh"});
    EXPECT_EQ(selected(), 1);
}

TEST_F(MainLogicTest, StaticOperationsWithoutAMainWindowAnswerNothing)
{
    ASSERT_EQ(MainLogic::of(), nullptr);
    TemplateBean bean = label("A");
    bean.id = "c1";
    EXPECT_TRUE(MainLogic::getAllTemplates().isEmpty());
    EXPECT_EQ(MainLogic::getTemplateWidget(bean), nullptr);
    EXPECT_FALSE(MainLogic::jumpToTemplateTab(bean));
    EXPECT_FALSE(MainLogic::closedTemplate(bean));
    EXPECT_FALSE(MainLogic::jumpToHomeTab());
    MainLogic::openTemplate(bean);
    EXPECT_NE(bean.openTime, 0) << "the stamp is still set";
    MainLogic::openTemplateIgnoreOpenTime(bean);
    MainLogic::closedAllTemplate();
    EXPECT_TRUE(log.isEmpty());

    // A window that went away leaves no registration behind.
    openWindow();
    EXPECT_NE(MainLogic::of(), nullptr);
    delete page.data();
    EXPECT_EQ(MainLogic::of(), nullptr);
}
