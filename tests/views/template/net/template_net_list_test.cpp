// The signed-in user's cloud template list against the local API server: what it asks, what it shows,
// and which answer it keeps.
#include "views/template/local/template_list_fixture.h"

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/utils/app_services.h"
#include "app/net/net_host.h"
#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/user_util.h"
#include "design/bn_empty_page.h"
#include "design/bn_number_pagination.h"
#include "support/wait_until.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/scene/scene_empty_page.h"
#include "views/template/net/template_net_list_widget.h"
#include "views/template/net/template_net_page_util.h"
#include "views/template/net/template_open_net_page.h"
#include "views/template/open/template_open_page.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_grid_cell.h"
#include "views/template/subview/template_list_cell.h"

#include <QLabel>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Query = QList<QPair<QString, QString>>;

} // namespace

// Drives a page util and its list widget against the local server, then checks both ends: the
// records, page number and flags the util holds, and the requests the server recorded. SetUp
// leaves the user signed out and builds no list, so a test first arranges sign-in and stored
// templates, then calls shown() and starts the load itself.
class TemplateNetList : public TemplateListFixture {
protected:
    void SetUp() override
    {
        TemplateListFixture::SetUp();
        // Each test signs in when it needs the user.
        netClient().storeToken(QString());
        netClient().setMessageSink([this](const QString &text) { netToasts << text; });
        openWindow();
    }
    void TearDown() override
    {
        // The widget holds a plain pointer to the util, so it has to go first.
        list.reset();
        util.reset();
        // The sink captures this fixture; a message arriving after the test would otherwise be
        // written to a destroyed netToasts.
        netClient().setMessageSink({});
        UserUtil::resetUser();
        TemplateListFixture::TearDown();
    }

    // The token's name matches the "templates:ann" document that storeTemplates() writes, which
    // ties the signed-in user to those records.
    void signIn() { netClient().storeToken(server.issueToken(QStringLiteral("ann"))); }
    // Ann's cloud templates "1" (oldest) to "count" (newest); the server lists the newest first.
    void storeTemplates(int count)
    {
        // The document is replaced as a whole, so storing 21 after 20 leaves 21 templates, and
        // storing a smaller count acts as a deletion. The time is the same in every record and
        // tells none of them apart.
        Json stored = Json::array();
        for (int number = 1; number <= count; ++number)
            stored.push_back({{"id", QStringLiteral("t%1").arg(number).toStdString()},
                              {"title", QString::number(number).toStdString()},
                              {"metadata", {{"width", 40.0}, {"height", 30.0}}},
                              {"utime", "2026-01-01T00:00:00Z"}});
        server.setDocument(QStringLiteral("templates:ann"), stored);
    }
    // Creates the util and the visible list on it. Call it once per test, and before anything that
    // reads util or list, which are null until then; later reloads go through util.
    TemplateNetPageUtil &shown()
    {
        util = std::make_unique<TemplateNetPageUtil>(TemplateNetPageType::open, false, eventBus());
        list = std::make_unique<TemplateNetListWidget>(util.get());
        list->resize(700, 500);
        list->show();
        return *util;
    }
    QStringList titles() const
    {
        QStringList found;
        for (const TemplateBean &bean : util->templates)
            found << bean.title;
        return found;
    }
    // Full decoding lets a test compare a keyword as it was typed. The result is an ordered list,
    // so comparing it checks the order of the parameters too; it is empty when the list address
    // was not requested.
    Query lastQuery() const
    {
        const QList<RecordedRequest> asked = server.requests(QString::fromLatin1(TemplateNetPageUtil::path));
        return asked.isEmpty() ? Query() : QUrlQuery(asked.last().query).queryItems(QUrl::FullyDecoded);
    }
    qsizetype asked() const { return server.requests(QString::fromLatin1(TemplateNetPageUtil::path)).size(); }
    // This member hides the free function of the same name, so the leading :: is what keeps it
    // from calling itself without end.
    void waitUntil(const std::function<bool()> &done)
    {
        ::waitUntil(done);
        settle();
    }

    QStringList netToasts;
    // Declared before list, so that the widget is also destroyed first when the members go.
    std::unique_ptr<TemplateNetPageUtil> util;
    std::unique_ptr<TemplateNetListWidget> list;
};

TEST_F(TemplateNetList, SignedOutSendsNothingAndOffersTheSignIn)
{
    // Ann has templates on the server, so the empty list below comes from the missing sign-in and
    // not from an empty store.
    storeTemplates(3);
    waitFor(shown().onRefresh());
    EXPECT_EQ(asked(), 0);
    EXPECT_TRUE(util->templates.isEmpty());
    EXPECT_NE(qobject_cast<SceneEmptyLoginPage *>(list->emptyView()), nullptr);

    // Signing in loads page 1.
    signIn();
    // The test calls no refresh here: the event alone has to start the load.
    eventBus().fire(UserChangeEvent{});
    waitUntil([this] { return !util->templates.isEmpty(); });
    EXPECT_EQ(titles(), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(list->emptyView(), nullptr);
}

TEST_F(TemplateNetList, TheQueryHoldsPageSizeOrderAndAKeywordOnlyWhenSet)
{
    signIn();
    storeTemplates(2);
    waitFor(shown().onRefresh());
    EXPECT_EQ(lastQuery(), (Query{{"pn", "1"}, {"ps", "20"}, {"orderdirection", "DESC"}}));
    // Sent unescaped, the ampersand would cut the keyword short and start another parameter. Page
    // 3 holds nothing with two templates stored; only the query matters here.
    util->keyword = QStringLiteral("1 & 2");
    util->page = 3;
    waitFor(util->loadData());
    EXPECT_EQ(lastQuery(), (Query{{"pn", "3"}, {"ps", "20"}, {"kw", "1 & 2"}, {"orderdirection", "DESC"}}));
}

TEST_F(TemplateNetList, TwentyOneTemplatesGiveTwoPagesAndTheBarTwentyOne)
{
    signIn();
    // Twenty templates fill one page of 20 exactly and need no bar; the 21st below starts a second
    // page.
    storeTemplates(20);
    waitFor(shown().onRefresh());
    EXPECT_EQ(util->totalPage, 1);
    EXPECT_EQ(list->pagination(), nullptr);
    EXPECT_EQ(list->cellView()->count(), 20);

    storeTemplates(21);
    waitFor(util->onRefresh());
    EXPECT_EQ(util->totalPage, 2);
    ASSERT_NE(list->pagination(), nullptr);
    EXPECT_EQ(titles().first(), "21");
    // The grid shows the cell of the template as the list gave it.
    auto *first = qobject_cast<TemplateGridCell *>(list->cellView()->cellAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->args().title, "21");
    EXPECT_TRUE(first->args().showMore && first->args().showTime);
    EXPECT_FALSE(first->args().checkable || first->args().showStatus || first->args().showDefault);

    // The argument counts from 0 while page counts from 1, so 1 leads to page 2. Of 21 templates
    // newest first, page 1 takes "21" to "2" and leaves only "1".
    waitFor(util->onPageChange(1));
    EXPECT_EQ(titles(), QStringList{"1"});
    EXPECT_EQ(util->page, 2);

    // The bar's switch reaches the lists of its page type.
    eventBus().fire(SearchBarGridTemplateNetEvent{templateNetPageTypeName(TemplateNetPageType::open), false});
    settle();
    EXPECT_FALSE(util->isGrid);
    EXPECT_NE(qobject_cast<TemplateListCell *>(list->cellView()->cellAt(0)), nullptr);
}

TEST_F(TemplateNetList, AFailedRequestEmptiesTheListItShowed)
{
    signIn();
    // Two pages at first, so that the fall of totalPage back to 1 after the failure can be seen.
    storeTemplates(25);
    waitFor(shown().onRefresh());
    ASSERT_EQ(util->totalPage, 2);
    ApiScript failing;
    failing.err = 1;
    failing.code = QStringLiteral("SERVER_ERROR");
    failing.msg = QStringLiteral("broken");
    server.script(QString::fromLatin1(TemplateNetPageUtil::path), failing);
    waitFor(util->onRefresh());
    EXPECT_TRUE(util->templates.isEmpty());
    EXPECT_EQ(util->totalPage, 1);
    EXPECT_EQ(netToasts.size(), 1);
    // The cast tells the two empty pages apart: a signed-in user whose request failed gets the
    // general one, not the one offering the sign-in.
    auto *empty = qobject_cast<SceneEmptyPage *>(list->emptyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->emptyPage()->textLabel()->text(), LocaleTextUtil::text(QStringLiteral("empty_template")));
    EXPECT_EQ(list->pagination(), nullptr);
}

TEST_F(TemplateNetList, APageOneAnswerTheServerDelaysPastPageTwoIsDropped)
{
    signIn();
    storeTemplates(25);
    shown();
    ApiScript slow;
    slow.delayMs = 600;
    server.script(QString::fromLatin1(TemplateNetPageUtil::path), slow);
    // The future is kept and not awaited, so that page 2 can be requested while page 1 is still
    // under way.
    const QFuture<bool> first = util->onRefresh();
    // The request must have reached the server before the script is cleared; otherwise page 1
    // might be answered without the delay and nothing would arrive late.
    waitUntil([this] { return asked() == 1; });
    server.clearScript(QString::fromLatin1(TemplateNetPageUtil::path));
    util->page = 2;
    waitFor(util->loadData());
    EXPECT_EQ(titles(), (QStringList{"5", "4", "3", "2", "1"}));
    // Only now has the late answer been dealt with, so the titles are checked a second time. Of 25
    // templates page 2 holds "5" to "1"; a kept page 1 would show "25" first.
    waitFor(first);
    EXPECT_EQ(titles(), (QStringList{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(util->page, 2);
    EXPECT_FALSE(util->isLoading);
}

// Which page a deletion reloads in every case is the shared paging's table test (TemplatePageList).
TEST_F(TemplateNetList, ADeletionOfTheLastPagesOnlyTemplateShowsThePageBefore)
{
    signIn();
    // 41 templates make pages of 20, 20 and 1, so page 3 shows only the oldest.
    storeTemplates(41);
    shown().page = 3;
    waitFor(util->loadData());
    ASSERT_EQ(titles(), QStringList{"1"});
    // Forty templates fill two pages, which leaves page 3 without any. The event then tells the
    // list of the deletion.
    storeTemplates(40);
    eventBus().fire(TemplateNetDeleteEvent{});
    // The page number alone may change before the records arrive, so the wait also asks for the
    // end of the load.
    waitUntil([this] { return util->page == 2 && !util->isLoading; });
    EXPECT_EQ(util->page, 2);
    EXPECT_EQ(titles().size(), 20);
    EXPECT_EQ(lastQuery(), (Query{{"pn", "2"}, {"ps", "20"}, {"orderdirection", "DESC"}}));
}

TEST_F(TemplateNetList, ASearchSendsItsKeywordAndAnEmptyTextShowsThePlainListAgain)
{
    signIn();
    storeTemplates(12);
    // The search brings its own page util, so this test never calls shown(), and util and list
    // stay null.
    TemplateNetSearchUtil search(eventBus());
    search.loadConfig();
    int rebuilt = 0;
    search.onUpdate = [&] { ++rebuilt; };
    search.onSearch(QStringLiteral("1"));
    EXPECT_EQ(search.searchText, "1");
    EXPECT_EQ(search.textController.text(), "1");
    waitUntil([&] { return !search.pageUtil->templates.isEmpty(); });
    EXPECT_EQ(lastQuery(), (Query{{"pn", "1"}, {"ps", "20"}, {"kw", "1"}, {"orderdirection", "DESC"}}));
    EXPECT_EQ(search.pageUtil->templates.size(), 4); // 1, 10, 11, 12

    // Text typed but not searched for is given up when the field loses the focus: the last
    // committed text comes back.
    search.textFocusNode.setHasFocus(true);
    search.textController.setText(QStringLiteral("typed"));
    search.textFocusNode.setHasFocus(false);
    EXPECT_EQ(search.textController.text(), "1");

    // Clearing takes effect at once, so the checks below follow without a wait.
    search.onSearch(QString());
    EXPECT_TRUE(search.searchText.isEmpty() && search.pageUtil->keyword.isEmpty());
    EXPECT_TRUE(search.pageUtil->templates.isEmpty());
    EXPECT_GE(rebuilt, 2);
    search.close();
}

TEST_F(TemplateNetList, ATapOpensACopyInATab)
{
    signIn();
    storeTemplates(2);
    waitFor(shown().onRefresh());
    // Row 0 is the newest template, "2" with the id "t2".
    waitFor(util->onTapScene(util->templates[0]));
    settle();
    EXPECT_EQ(tabTitles(), QStringList{"2"});
    EXPECT_EQ(MainLogic::getAllTemplates().first()->templateBean().id, "t2");
}

TEST_F(TemplateNetList, TheMoreMenuMarksItsTemplateUntilItClosesAlsoAfterAReload)
{
    signIn();
    storeTemplates(3);
    waitFor(shown().onRefresh());
    QStringList opened;
    dialogPages().templateMore = [&opened](const TemplateBean &bean, bool fromOpen, bool, bool showDownload, bool,
                                           bool) {
        opened << bean.id + (fromOpen ? " open" : "") + (showDownload ? " download" : "");
        return new QWidget;
    };
    // The menu attaches to a button in the window, as a cell's is.
    auto *button = new QWidget(host.get());
    button->setGeometry(300, 200, 24, 24);
    button->show();
    // Three templates fill rows 0 to 2, so row 3 is the first one past the end.
    util->onMore(button, 3);
    settle();
    EXPECT_TRUE(opened.isEmpty()) << "a row past the list opens nothing";

    util->onMore(button, 1);
    settle();
    EXPECT_EQ(opened, QStringList{"t2 open download"});
    EXPECT_TRUE(util->templates[1].moreMenuOpen);
    EXPECT_FALSE(util->templates[0].moreMenuOpen);
    // Reloaded while the menu is open, the list's new records are what the closing menu looks through.
    storeTemplates(4);
    waitFor(util->onRefresh());
    dismissTemplateMoreDialog();
    settle();
    ASSERT_EQ(titles(), (QStringList{"4", "3", "2", "1"}));
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(util->templates[row].moreMenuOpen) << row;
    dialogPages().templateMore = {};
}

TEST_F(TemplateNetList, TheOpenDialogsCloudTabKeepsACommittedSearchAcrossTabs)
{
    signIn();
    storeTemplates(12);
    TemplateOpenPage::installPage(AppServices::application());
    TemplateOpenNetPage::install(eventBus());
    showTemplateOpenDialog();
    settle();
    auto *dialog = top<TemplateOpenPage>();
    ASSERT_NE(dialog, nullptr);
    dialog->changePage(1);
    auto *tab = qobject_cast<TemplateOpenNetPage *>(dialog->tab(1));
    ASSERT_NE(tab, nullptr);
    waitUntil([tab] { return tab->pageUtil()->templates.size() == 12; });
    EXPECT_EQ(tab->shownList()->cellView()->count(), 12);

    tab->searchUtil()->onSearch(QStringLiteral("1"));
    waitUntil([tab] { return tab->searchUtil()->pageUtil->templates.size() == 4; });
    dialog->changePage(0);
    dialog->changePage(1);
    // The same object comes back: the tab is kept while another is shown, and its search with it.
    EXPECT_EQ(dialog->tab(1), tab);
    EXPECT_EQ(tab->searchUtil()->searchText, "1");
    EXPECT_EQ(tab->shownList()->cellView()->count(), 4);

    // Opening a template closes the dialog first.
    tab->searchUtil()->pageUtil->onTapScene(tab->searchUtil()->pageUtil->templates.first());
    settle();
    EXPECT_FALSE(checkTemplateOpenDialog());
    EXPECT_EQ(tabTitles(), QStringList{"12"});
    // The builder and the dialog hook are not members of the fixture and would outlast this test,
    // so both are emptied here.
    TemplateOpenPage::setNetPageBuilder({});
    dialogPages().templateOpen = {};
}
