// The cloud page's frame: the sign-in prompt, the navigation between its lists, the search bar's events and
// the detail view laid over the page.
#include "cloud_fixture.h"

#include "app/bean/doc_bean.h"
#include "design/bn_button.h"
#include "design/bn_number_pagination.h"
#include "views/cloud/subview/cloud_bottom_menu.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/util/cloud_search_util.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/scene/scene_nav_bar.h"

#include <QLabel>

class CloudPageTest : public CloudFixture {};

TEST_F(CloudPageTest, SignedOutShowsTheSignInPromptUntilAUserSignsIn)
{
    signOut();
    CloudPage &page = shownPage();
    ASSERT_NE(page.loginPage(), nullptr);
    EXPECT_EQ(page.navBar(), nullptr);
    EXPECT_TRUE(page.searchBar()->isVisible());
    EXPECT_TRUE(templateQueries().isEmpty());

    signIn();
    eventBus().fire(UserChangeEvent{});
    settle();
    EXPECT_EQ(page.loginPage(), nullptr);
    ASSERT_NE(page.navBar(), nullptr);
    EXPECT_TRUE(page.navBar()->isVisible());

    // The home navigation brings the same page back, with what it held.
    HomePaneArgs args;
    args.fun = AppFun::template_net;
    EXPECT_EQ(HomePanes::build(args, &page), &page);
}

TEST_F(CloudPageTest, TheSearchBarFiresOneEventPerChangeAndDropsTextNeverSent)
{
    CloudSearchUtil &search = *shownPage().searchUtil();
    search.onSearch(QStringLiteral("4"));
    search.onSearch(QStringLiteral("4"));
    search.onSwitch(true);
    search.onSwitch(false);
    search.onSwitch(false);
    search.onRefresh();
    search.onSearch(QString());
    settle();
    EXPECT_EQ(heard, (QStringList{"search:4", "list", "refresh", "search:"}));
    EXPECT_FALSE(search.isGrid);

    search.onSearch(QStringLiteral("12"));
    search.textFocusNode.setHasFocus(true);
    search.textController.setText(QStringLiteral("typed"));
    search.textFocusNode.setHasFocus(false);
    EXPECT_EQ(search.textController.text(), QStringLiteral("12"));
}

TEST_F(CloudPageTest, NavigationKeepsBuiltListsAndTheEditorsRequestSelectsExcel)
{
    QStringList built;
    for (AppFun fun : {AppFun::pdf, AppFun::excel})
        CloudNavBar::installBody(fun, [&built](const CloudArg &arg) {
            built << QStringLiteral("%1 %2 %3").arg(arg.title, arg.keyword, arg.isGrid ? "grid" : "list");
            return new QLabel(arg.title);
        });
    CloudPage &page = shownPage(1);
    CloudNavBar *nav = page.navBar();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->index(), 1);
    page.searchUtil()->onSearch(QStringLiteral("q"));
    page.searchUtil()->onSwitch(false);
    click(nav->entry(2));
    settle();
    EXPECT_EQ(page.searchUtil()->navIndex, 2);
    QWidget *excel = nav->currentBody();
    click(nav->entry(1));
    settle();
    EXPECT_EQ(built, (QStringList{"PDF  grid", "Excel q list"}));

    // Whatever it carries, the request shows the Excel list, built before, and nothing is rebuilt after.
    eventBus().fire(CloudIndexChangeEvent{5});
    settle();
    EXPECT_EQ(nav->index(), 2);
    EXPECT_EQ(nav->currentBody(), excel);
    EXPECT_EQ(built.size(), 2);
    CloudNavBar::installBody(AppFun::pdf, {});
    CloudNavBar::installBody(AppFun::excel, {});
}

TEST_F(CloudPageTest, TheDetailViewCoversThePageUntilClosedOrTheUserChanges)
{
    QStringList shown;
    CloudPage::setDetailBuilder([&shown](const DocBean &doc) {
        shown << doc.name;
        return new QLabel(doc.name);
    });
    CloudPage &page = shownPage();
    const auto doc = [](const QString &name) {
        DocBean bean;
        bean.name = name;
        return std::make_shared<const DocBean>(bean);
    };
    eventBus().fire(CloudDocDetailShowEvent{doc(QStringLiteral("a"))});
    eventBus().fire(CloudDocDetailShowEvent{doc(QStringLiteral("b"))});
    settle();
    ASSERT_NE(page.detailView(), nullptr);
    EXPECT_EQ(shown, (QStringList{"a", "b"}));
    EXPECT_EQ(page.detailView()->geometry(), page.rect());
    EXPECT_EQ(page.detailDoc()->name, QStringLiteral("b"));

    eventBus().fire(CloudDocDetailCloseEvent{});
    settle();
    EXPECT_EQ(page.detailView(), nullptr);
    eventBus().fire(CloudDocDetailShowEvent{doc(QStringLiteral("c"))});
    eventBus().fire(UserChangeEvent{});
    settle();
    EXPECT_EQ(page.detailView(), nullptr);
    CloudPage::setDetailBuilder({});
}

TEST_F(CloudPageTest, TheBottomBarCountsTicksAndShowsPagesOnlyFromTwo)
{
    QList<int> chosen;
    const auto onPage = [&chosen](int index) { chosen << index; };
    EXPECT_EQ(CloudBottomMenu(false, 0, 1, 0, {}, onPage).pagination(), nullptr);
    EXPECT_EQ(CloudBottomMenu(false, 0, 0, 0, {}, onPage).countLabel()->text(), tr("generic_check_all"));
    CloudBottomMenu some(false, 3, 3, 0, {}, onPage);
    some.resize(800, CloudBottomMenu::kHeight);
    some.show();
    settle();
    EXPECT_TRUE(some.countLabel()->text().contains(QLatin1String(" 3 ")));
    ASSERT_NE(some.pagination(), nullptr);
    click(some.pagination()->pageButton(2));
    EXPECT_EQ(chosen, (QList<int>{2}));
}
