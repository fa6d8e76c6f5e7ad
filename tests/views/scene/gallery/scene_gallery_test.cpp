// The public template gallery against the local API server: which lists it asks for and when, what each
// list shows, the search list, the grid switch, and which answer a list keeps.
#include "views/main/main_fixture.h"

#include "api_server/api_server.h"
#include "app/utils/app_events.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "design/bn_number_pagination.h"
#include "support/api_server_fixture.h"
#include "support/wait_until.h"
#include "views/scene/gallery/scene_category_page.h"
#include "views/scene/gallery/scene_list_widget.h"
#include "views/scene/gallery/scene_page.h"
#include "views/scene/gallery/scene_page_util.h"
#include "views/scene/scene_tab_bar.h"
#include "views/scene/scene_tab_bar2.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_grid_cell.h"

#include <QLabel>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The name is the id in capitals, so the two differ: "home" is named "HOME". With no children
// given, the classification is a tab that lists directly; with children, each child becomes a chip
// under it.
ClassificationBean classification(const QString &id, const QList<ClassificationBean> &children = {})
{
    ClassificationBean bean;
    bean.id = id;
    bean.name = id.toUpper();
    bean.children = children;
    return bean;
}

} // namespace

class SceneGallery : public MainFixture {
protected:
    // The catalogue, the first scene and its cached templates are set before any gallery page is
    // made. The last two live in the application's settings and cache, so they are emptied here
    // lest an earlier test's values show up in this one.
    void SetUp() override
    {
        MainFixture::SetUp();
        ASSERT_TRUE(server.serveApp([](const QString &) {}));
        // "home" lists directly under its tab; "food" has the chips "bakery" and "drinks".
        Catalogues::instance().classification_structures.set({classification(QStringLiteral("home")),
                                              classification(QStringLiteral("food"), {classification(QStringLiteral("bakery")),
                                                                                      classification(QStringLiteral("drinks"))})});
        Catalogues::instance().loaded.classifications = true;
        EXPECT_TRUE(AppSettings::sceneFirst.set(QString()));
        EXPECT_TRUE(CacheUtil::setSceneFirstTemplates({}));
        openWindow();
    }
    void TearDown() override
    {
        // The page goes first, because it follows the catalogue and would otherwise rebuild itself
        // when the tree is emptied below. Where a test has already deleted it, the pointer is null
        // and this does nothing.
        delete scene.data();
        Catalogues::instance().classification_structures.set({});
        Catalogues::instance().loaded.classifications = false;
        server.releaseApp();
        MainFixture::TearDown();
    }

    // `count` public templates "<classification> 1" … in each classification named.
    void storeTemplates(const QMap<QString, int> &counts)
    {
        // The map is walked in key order, not in the order a test writes it. {"home", 2} gives the
        // ids home-1 and home-2 with the titles "home 1" and "home 2". The array goes to the
        // server as a whole, so a second call has to name everything that should still be there.
        Json stored = Json::array();
        for (auto at = counts.begin(); at != counts.end(); ++at) {
            for (int number = 1; number <= at.value(); ++number)
                stored.push_back({{"id", QStringLiteral("%1-%2").arg(at.key()).arg(number).toStdString()},
                                  {"title", QStringLiteral("%1 %2").arg(at.key()).arg(number).toStdString()},
                                  {"visibility", "PUBLIC"},
                                  {"classifications", Json::array({at.key().toStdString()})},
                                  {"metadata", {{"width", 40.0}, {"height", 30.0}}}});
        }
        server.setDocument(QStringLiteral("gallery_templates"), stored);
    }
    // The page has no parent and `scene` does not own it: TearDown deletes the latest one, so a
    // test that calls this twice must delete the earlier page itself. A catalogue passed in must
    // outlive the page.
    ScenePage &shown(Catalogues &catalogues = Catalogues::instance())
    {
        scene = new ScenePage(catalogues, eventBus(), ScreenSettings::application());
        scene->resize(900, 600);
        scene->show();
        settle();
        return *scene;
    }
    // The classification of each request in order ("kw:<text>" for a search).
    QStringList asked() const
    {
        // A request counts as a search by having a "kw" item at all, whatever its text. Searching
        // for Bakery reads as "kw:Bakery", and opening the first tab as "home".
        QStringList found;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(ScenePageUtil::path))) {
            const QUrlQuery query(request.query);
            found << (query.hasQueryItem(QStringLiteral("kw"))
                          ? QStringLiteral("kw:") + query.queryItemValue(QStringLiteral("kw"), QUrl::FullyDecoded)
                          : query.queryItemValue(QStringLiteral("classifications")));
        }
        return found;
    }
    static QStringList titles(const ScenePageUtil *util)
    {
        QStringList found;
        for (const TemplateBean &bean : util->templates)
            found << bean.title;
        return found;
    }
    // Without a chip this is the tab's own list, which may be null for a tab that has chips; there
    // the chip's index is needed, as in list(1, 1) for "drinks".
    ScenePageUtil *list(int tab, int chip = -1) const
    {
        const auto &node = scene->scenes().at(tab);
        return chip < 0 ? node->pageUtil.get() : node->children.at(chip)->pageUtil.get();
    }
    // The outcome of the global wait is dropped, so a condition that never comes true fails only
    // through the checks that follow the call.
    void waitUntil(const std::function<bool()> &done)
    {
        ::waitUntil(done);
        settle();
    }
    // The count is of all gallery requests since the server started or was last cleared, not of
    // new ones. A request is recorded before its answer reaches the list, hence the second wait.
    // More requests than `count` pass too, so tests compare asked() for the exact number.
    void waitForRequests(qsizetype count)
    {
        waitUntil([&] { return server.requests(QString::fromLatin1(ScenePageUtil::path)).size() >= count; });
        waitUntil([&] { return !anyLoading(); });
    }
    bool anyLoading() const
    {
        if (scene->searchUtil()->pageUtil->isLoading)
            return true;
        for (const auto &node : scene->scenes()) {
            // A tab with chips may have no list of its own, so it is checked for null; a chip's
            // list is taken to exist.
            if (node->pageUtil && node->pageUtil->isLoading)
                return true;
            for (const auto &child : node->children) {
                if (child->pageUtil->isLoading)
                    return true;
            }
        }
        return false;
    }

    TestApiServer server;
    // Becomes null when the page is deleted, which lets both a test and TearDown delete it.
    QPointer<ScenePage> scene;
};

TEST_F(SceneGallery, TabsListDirectlyOrThroughChipsEachLoadedOnceWhenFirstShown)
{
    storeTemplates({{"home", 2}, {"bakery", 1}, {"drinks", 3}});
    shown();
    waitForRequests(1);
    EXPECT_EQ(asked(), QStringList{"home"});
    EXPECT_EQ(titles(list(0)), (QStringList{"home 1", "home 2"}));
    EXPECT_NE(qobject_cast<SceneListWidget *>(scene->tabPage(0)), nullptr);
    auto *food = qobject_cast<SceneCategoryPage *>(scene->tabPage(1));
    ASSERT_NE(food, nullptr);

    // Opening "food" loads its first chip. The tab's own id is not asked for, and the current
    // classification is the chip's.
    scene->tabController()->setIndex(1);
    waitForRequests(2);
    EXPECT_EQ(asked(), (QStringList{"home", "bakery"}));
    EXPECT_EQ(scene->nowClassification(), QStringLiteral("bakery"));
    EXPECT_EQ(titles(food->listWidget()->pageUtil()), QStringList{"bakery 1"});
    settle();
    QLabel *tab = scene->tabBar()->tab(0);
    // Both points are mapped to the page, as the chip and the tab have different parents. The
    // tab's left margin is added because its text starts after it.
    EXPECT_EQ(food->chips()->chip(0)->mapTo(scene, QPoint()).x(),
              tab->mapTo(scene, QPoint(tab->contentsMargins().left(), 0)).x())
        << "the chips start where the tabs' texts do";

    scene->scenes().at(1)->onChangeIndex(1);
    waitForRequests(3);
    // The chips share one list widget, which is handed the chosen chip's list; what the other chip
    // loaded stays in its own list.
    EXPECT_EQ(food->listWidget()->pageUtil(), list(1, 1));
    EXPECT_EQ(titles(list(1, 1)).size(), 3);
    // The chip already chosen, and lists shown before, ask nothing again.
    scene->scenes().at(1)->onChangeIndex(1);
    scene->scenes().at(1)->onChangeIndex(0);
    scene->tabController()->setIndex(0);
    settle();
    EXPECT_EQ(asked(), (QStringList{"home", "bakery", "drinks"}));
    EXPECT_EQ(titles(list(1, 0)), QStringList{"bakery 1"});
}

TEST_F(SceneGallery, ThePageBarShowsFromTwentyOneTemplates)
{
    // A page holds 20 templates: 20 fill one page, and 21 leave "home 21" alone on the second.
    for (const auto &[count, pages] : {std::pair{20, 1}, std::pair{21, 2}}) {
        SCOPED_TRACE(count);
        storeTemplates({{"home", count}});
        // The last round's page has to go before the requests are cleared, so that the wait below
        // counts only what the new page asks.
        delete scene.data();
        server.clearRequests();
        shown();
        waitForRequests(1);
        auto *widget = qobject_cast<SceneListWidget *>(scene->tabPage(0));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(list(0)->totalPage, pages);
        EXPECT_EQ(widget->pagination() != nullptr, pages > 1);
        if (pages > 1) {
            // The index passed counts from 0, so 1 is the second page, while the list's `page`
            // field counts from 1.
            waitFor(list(0)->onPageChange(1));
            EXPECT_EQ(titles(list(0)), QStringList{"home 21"});
        }
    }
}

TEST_F(SceneGallery, ASearchReplacesTheTabsAndAnEmptySubmitBringsThemBackWithoutARequest)
{
    storeTemplates({{"home", 2}, {"bakery", 1}});
    shown();
    waitForRequests(1);
    scene->searchUtil()->onSearch(QStringLiteral("Bakery"));
    waitForRequests(2);
    EXPECT_EQ(asked().last(), QStringLiteral("kw:Bakery"));
    EXPECT_TRUE(scene->searchList()->isVisible());
    EXPECT_FALSE(scene->tabBar()->isVisible());
    EXPECT_EQ(titles(scene->searchUtil()->pageUtil.get()), QStringList{"bakery 1"});

    // Refresh with a search text reloads the results only.
    scene->searchUtil()->onRefresh(scene->nowClassification());
    waitForRequests(3);
    EXPECT_EQ(asked(), (QStringList{"home", "kw:Bakery", "kw:Bakery"}));

    scene->searchUtil()->onSearch(QString());
    // No request is expected here, so there is no count to wait for; the unchanged total of 3
    // below shows that none was made.
    settle();
    EXPECT_FALSE(scene->searchList()->isVisible());
    EXPECT_TRUE(scene->tabBar()->isVisible());
    EXPECT_EQ(titles(list(0)), (QStringList{"home 1", "home 2"}));
    EXPECT_EQ(asked().size(), 3);

    // Without one, only the list on screen reloads.
    scene->searchUtil()->onRefresh(scene->nowClassification());
    waitForRequests(4);
    EXPECT_EQ(asked().last(), QStringLiteral("home"));
    EXPECT_EQ(asked().size(), 4);
}

TEST_F(SceneGallery, TheFirstSceneShowsItsCachedTemplatesBeforeTheFirstAnswerAndCachesTheNewOnes)
{
    TemplateBean cached;
    cached.title = QStringLiteral("cached");
    // The recorded id must be that of the first tab for the cached templates to show there.
    EXPECT_TRUE(AppSettings::sceneFirst.set(QStringLiteral("home")));
    EXPECT_TRUE(CacheUtil::setSceneFirstTemplates({cached}));
    storeTemplates({{"home", 1}});
    ApiScript slow;
    // The delay holds back the answer while the cached title is checked. It is scripted before the
    // page opens, since opening sends the request.
    slow.delayMs = 400;
    server.script(QString::fromLatin1(ScenePageUtil::path), slow);
    shown();
    EXPECT_EQ(titles(list(0)), QStringList{"cached"});
    EXPECT_EQ(qobject_cast<SceneListWidget *>(scene->tabPage(0))->emptyView(), nullptr);
    waitForRequests(1);
    EXPECT_EQ(titles(list(0)), QStringList{"home 1"});
    ASSERT_EQ(CacheUtil::getSceneFirstTemplates().size(), 1);
    EXPECT_EQ(CacheUtil::getSceneFirstTemplates().first().title, QStringLiteral("home 1"));
}

TEST_F(SceneGallery, WithoutAFirstSceneRecordedSearchResultsNeitherShowNorReplaceTheCache)
{
    // No first scene known yet: the search list has the same empty classification id.
    TemplateBean cached;
    cached.title = QStringLiteral("cached");
    EXPECT_TRUE(CacheUtil::setSceneFirstTemplates({cached}));
    storeTemplates({{"home", 1}, {"bakery", 1}});
    shown();
    EXPECT_TRUE(scene->searchUtil()->pageUtil->templates.isEmpty());
    waitForRequests(1);
    scene->searchUtil()->onSearch(QStringLiteral("Bakery"));
    waitForRequests(2);
    EXPECT_EQ(titles(scene->searchUtil()->pageUtil.get()), QStringList{"bakery 1"});
    // By now the first tab's answer and the search's have both arrived, and neither has replaced
    // the cached template. The size is asserted first because first() needs a list that is not
    // empty.
    ASSERT_EQ(CacheUtil::getSceneFirstTemplates().size(), 1);
    EXPECT_EQ(CacheUtil::getSceneFirstTemplates().first().title, QStringLiteral("cached"));
}

TEST_F(SceneGallery, TheSwitchReachesListsNotLoadedYetAndTheSameValueDoesNothing)
{
    storeTemplates({{"home", 1}, {"drinks", 1}});
    shown();
    waitForRequests(1);
    scene->searchUtil()->onSwitch(false);
    settle();
    EXPECT_FALSE(list(0)->isGrid);
    // "drinks" has not been opened yet, so the switch must reach its list before that list has
    // loaded anything.
    EXPECT_FALSE(list(1, 1)->isGrid);
    EXPECT_FALSE(scene->searchUtil()->pageUtil->isGrid);
    // A repeated value fires nothing: a list set apart keeps its own.
    list(1, 1)->isGrid = true;
    scene->searchUtil()->onSwitch(false);
    settle();
    // Had the repeated value been announced, this list would have been set back to false with the
    // others.
    EXPECT_TRUE(list(1, 1)->isGrid);
}

TEST_F(SceneGallery, AnEarlierSlowAnswerNeverReplacesTheLatestPage)
{
    storeTemplates({{"home", 25}});
    shown();
    waitForRequests(1);
    ApiScript slow;
    slow.delayMs = 600;
    server.script(QString::fromLatin1(ScenePageUtil::path), slow);
    const QFuture<bool> first = list(0)->onRefresh();
    // The refresh must have reached the server while the delay is in force. If the script were
    // cleared sooner, its answer could come at once and there would be no late answer to test.
    waitUntil([this] { return asked().size() == 2; });
    server.clearScript(QString::fromLatin1(ScenePageUtil::path));
    waitFor(list(0)->onPageChange(1));
    // Of 25 templates the second page holds 5. The held answer is for the first page and would
    // bring 20, so the size tells which one the list kept, before and after the slow request ends.
    EXPECT_EQ(titles(list(0)).size(), 5);
    waitFor(first);
    EXPECT_EQ(titles(list(0)).size(), 5);
    EXPECT_EQ(list(0)->page, 2);
}

TEST_F(SceneGallery, ATapOpensACopyInANewTabEachTime)
{
    storeTemplates({{"home", 1}});
    shown();
    waitForRequests(1);
    auto *widget = qobject_cast<SceneListWidget *>(scene->tabPage(0));
    auto *cell = qobject_cast<TemplateGridCell *>(widget->cellView()->cellAt(0));
    ASSERT_NE(cell, nullptr);
    click(cell->tapArea());
    settle();
    // The same template is opened a second time, now by a direct call. Two tabs with one title
    // show that the first is not reused.
    list(0)->onTapScene(list(0)->templates.first());
    settle();
    EXPECT_EQ(tabTitles(), (QStringList{"home 1", "home 1"}));
    const TemplateBean &opened = fake(1)->bean;
    EXPECT_GT(opened.openTime, 0);
}

TEST_F(SceneGallery, AnEmptyTreeShowsTheEmptyViewUntilItsCatalogueBringsOneAsANewLanguageDoes)
{
    Catalogues catalogues;
    catalogues.loaded.classifications = true;
    shown(catalogues);
    EXPECT_NE(scene->emptyView(), nullptr);
    EXPECT_TRUE(asked().isEmpty());
    // Setting the tree on the page's own catalogue is enough to make it build its two tabs and
    // load the first; until then it has asked for nothing.
    catalogues.classification_structures.set(Catalogues::instance().classification_structures.get());
    waitForRequests(1);
    EXPECT_EQ(scene->scenes().size(), 2);
    EXPECT_EQ(asked(), QStringList{"home"});
    // The page refers to the local catalogue, which is destroyed when this body ends, before
    // TearDown runs.
    delete scene.data();
}

TEST_F(SceneGallery, APublicationReloadsOnlyTheListOfItsClassification)
{
    storeTemplates({{"home", 1}, {"drinks", 1}});
    shown();
    waitForRequests(1);
    // The new templates are stored before the event so that the reload can find them. "home" also
    // gains one, and its list still showing a single title proves it was not reloaded. "drinks"
    // loads although its chip was never opened.
    storeTemplates({{"home", 2}, {"drinks", 2}});
    eventBus().fire(SceneRefreshEvent{QStringLiteral("drinks")});
    waitForRequests(2);
    EXPECT_EQ(asked(), (QStringList{"home", "drinks"}));
    EXPECT_EQ(titles(list(1, 1)), (QStringList{"drinks 1", "drinks 2"}));
    EXPECT_EQ(titles(list(0)), QStringList{"home 1"});
}
