// The template selection dialog against the local API server and a real local database: the tree, what
// each classification lists and asks, the default template, choosing, and which answer a list keeps.
#include "views/template/local/template_list_fixture.h"

#include "support/screen_context.h"
#include "support/wait_until.h"

#include "app/utils/user_util.h"
#include "design/bn_empty_page.h"
#include "views/scene/scene_empty_page.h"
#include "views/template/scene/content/def_variable_template_widget.h"
#include "views/template/scene/content/template_content_list_widget.h"
#include "views/template/scene/content/template_content_page.h"
#include "views/template/scene/content/template_content_util.h"
#include "views/template/scene/scene_tree_node_widget.h"
#include "views/template/scene/template_scene_dialog.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_grid_cell.h"

#include <QLabel>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// One entry of the classification tree, named after its id in capitals: "food" becomes "FOOD".
// Without children it is a leaf.
Json node(const char *id, Json children = Json::array())
{
    return {{"id", id}, {"name", QString::fromLatin1(id).toUpper().toStdString()}, {"children", std::move(children)}};
}

} // namespace

// Starts each test with a small classification tree on the server, no default templates and an
// open window. Tests fill the local table or the gallery, open the dialog and read its state
// through the helpers below.
class TemplateSelection : public TemplateListFixture {
protected:
    void SetUp() override
    {
        TemplateListFixture::SetUp();
        TemplateSceneDialog::installPage(appContext());
        // A default stored earlier for either function would show a banner and spoil the tests
        // that expect none.
        for (AppFun fun : {AppFun::fill, AppFun::scan_fill}) {
            EXPECT_TRUE(CacheUtil::removeTemplateFill(fun));
        }
        // "food" folds over "bakery"; "home" is a leaf.
        server.setDocument(QStringLiteral("classification_tree"),
                           Json::array({node("food", Json::array({node("bakery")})), node("home")}));
        openWindow();
    }
    void TearDown() override
    {
        // The dialog is closed and settled before its registry entry is emptied and the user is
        // reset, so nothing on screen still uses them.
        dismissTemplateSceneDialog(std::nullopt);
        settle();
        dialogPages().templateScene = {};
        UserUtil::resetUser();
        TemplateListFixture::TearDown();
    }

    // Public templates "<classification> <n>" with the customized flag 1, "goods" on the second one.
    void storeGallery(const QMap<QString, int> &counts)
    {
        Json stored = Json::array();
        // A count of {"home", 3} gives "home-1" to "home-3", titled "home 1" to "home 3", and only
        // "home 2" has the "goods" feature. That one template is what a filtered list must come
        // down to.
        for (auto at = counts.begin(); at != counts.end(); ++at) {
            for (int number = 1; number <= at.value(); ++number)
                stored.push_back({{"id", QStringLiteral("%1-%2").arg(at.key()).arg(number).toStdString()},
                                  {"title", QStringLiteral("%1 %2").arg(at.key()).arg(number).toStdString()},
                                  {"visibility", "PUBLIC"},
                                  {"customized", 1},
                                  {"features", number == 2 ? Json::array({"goods"}) : Json::array()},
                                  {"classifications", Json::array({at.key().toStdString()})},
                                  {"metadata", {{"width", 40.0}, {"height", 30.0}}}});
        }
        // Sets the whole gallery document at once, so a test names all the classifications it
        // needs in a single call.
        server.setDocument(QStringLiteral("gallery_templates"), stored);
    }
    // Opens the dialog and returns only when the first list has loaded. When a dialog already
    // shows, the tests call showTemplateSceneDialog() directly instead, since that request is
    // answered at once.
    TemplateSceneDialog *open(const QString &filterCode = {}, AppFun fun = AppFun::fill)
    {
        result = showTemplateSceneDialog(filterCode, fun);
        // The order of the checks matters: util() goes through the dialog and its content page,
        // and neither need exist yet on the first rounds.
        waitUntil([this] { return dialog() && dialog()->contentPage() && !util()->isLoading; });
        return dialog();
    }
    TemplateSceneDialog *dialog() { return top<TemplateSceneDialog>(); }
    // Looks the dialog up on each call and follows it without a null check, so it is only for use
    // while the dialog is open.
    TemplateContentUtil *util() { return dialog()->contentPage()->pageUtil(); }
    // Taps a tree row and waits for the list that may follow. The assertion inside ends only this
    // helper, so the test itself goes on after a missing row.
    void choose(const char *key)
    {
        SceneTreeNodeWidget *row = dialog()->row(QString::fromLatin1(key));
        ASSERT_NE(row, nullptr) << key;
        row->onTap();
        settle();
        waitUntil([this] { return !util()->isLoading; });
    }
    void waitUntil(const std::function<bool()> &done)
    {
        ::waitUntil(done);
        settle();
    }
    // Only the rows now in the tree, so children of a folded row are missing from the result.
    QStringList rowKeys()
    {
        QStringList keys;
        for (SceneTreeNodeWidget *row : dialog()->rows())
            keys << row->key();
        return keys;
    }
    QStringList listed()
    {
        QStringList found;
        for (const TemplateBean &bean : util()->templates)
            found << bean.title;
        return found;
    }
    // The query of the latest of these requests. With no request it is empty, so the expectations
    // fail on a missing value instead of reading past an empty list.
    static QUrlQuery lastQuery(const QList<RecordedRequest> &requests)
    {
        return requests.isEmpty() ? QUrlQuery() : QUrlQuery(requests.last().query);
    }

    // Future of the latest opening. It ends with the chosen template, or with nullopt when the
    // dialog is dismissed.
    QFuture<std::optional<TemplateBean>> result;
};

TEST_F(TemplateSelection, OpensOnTheRecentCustomizedTemplatesAndOnlyTheScanFillModeFiltersByFeature)
{
    // This template lacks the customized flag, so it must be missing from the list the dialog
    // opens on.
    addTemplate(QStringLiteral("plain"));
    addTemplate(QStringLiteral("custom a"), 50, 30, {}, QStringLiteral("PRIVATE"), 1);
    addTemplate(QStringLiteral("custom b"), 50, 30, {}, QStringLiteral("PRIVATE"), 1);
    storeGallery({{"home", 3}});
    for (const auto &[fun, code] : {std::pair{AppFun::scan_fill, QStringLiteral("goods")}, std::pair{AppFun::fill, QString()}}) {
        SCOPED_TRACE(code.toStdString());
        // Clears what the previous round asked, so the queries read below belong to this mode.
        server.clearRequests();
        ASSERT_NE(open(code, fun), nullptr);
        const QUrlQuery tree = lastQuery(server.requests(QString::fromLatin1(TemplateSceneUtil::path)));
        EXPECT_EQ(tree.queryItemValue(QStringLiteral("customized")), QStringLiteral("1"));
        // An absent item and an empty one both read as an empty value, so the presence of
        // "feature" is checked separately.
        EXPECT_EQ(tree.hasQueryItem(QStringLiteral("feature")), !code.isEmpty());
        EXPECT_EQ(tree.queryItemValue(QStringLiteral("feature")), code);

        EXPECT_EQ(rowKeys(), (QStringList{"my", "mylocal", "mynet", "scene", "food", "bakery", "home"}));
        EXPECT_TRUE(dialog()->row(QStringLiteral("mylocal"))->isSelected());
        EXPECT_FALSE(dialog()->row(QStringLiteral("home"))->isSelected());
        EXPECT_EQ(util()->mClassification.id, QStringLiteral("mylocal"));
        // The newest comes first and "plain" is left out. Opening on the local templates asks the
        // server for the tree but not for any scene list.
        EXPECT_EQ(listed(), (QStringList{"custom b", "custom a"}));
        EXPECT_TRUE(server.requests(QString::fromLatin1(TemplateContentUtil::scenePath)).isEmpty());

        choose("home");
        EXPECT_TRUE(dialog()->row(QStringLiteral("home"))->isSelected());
        const QUrlQuery scene = lastQuery(server.requests(QString::fromLatin1(TemplateContentUtil::scenePath)));
        EXPECT_EQ(scene.queryItemValue(QStringLiteral("classifications")), QStringLiteral("home"));
        EXPECT_EQ(scene.queryItemValue(QStringLiteral("customized")), QStringLiteral("1"));
        EXPECT_EQ(scene.queryItemValue(QStringLiteral("feature")), code);
        // With the "goods" filter only the second template is left, and without it all three are
        // listed.
        EXPECT_EQ(listed(), code.isEmpty() ? (QStringList{"home 1", "home 2", "home 3"}) : QStringList{"home 2"});
        // The dialog must be gone before the next round, because opening it while one shows
        // answers none at once.
        dismissTemplateSceneDialog(std::nullopt);
        waitFor(result);
        EXPECT_EQ(result.result(), std::nullopt);
    }
}

TEST_F(TemplateSelection, TappingARootOnlyFoldsAndASecondOpenAnswersNoneAtOnce)
{
    storeGallery({{"home", 1}});
    ASSERT_NE(open(), nullptr);
    // The count of requests so far, compared after all the folding to show that none was added.
    const auto requests = server.requests().size();
    for (const char *root : {"my", "scene"}) {
        SCOPED_TRACE(root);
        // The first tap folds the root and the second unfolds it, back to all seven rows. Folding
        // "my" hides the selected row "mylocal", but the selection and its list stay.
        choose(root);
        EXPECT_FALSE(rowKeys().contains(root == QLatin1String("my") ? QStringLiteral("mynet") : QStringLiteral("home")));
        EXPECT_EQ(util()->mClassification.id, QStringLiteral("mylocal"));
        choose(root);
        EXPECT_EQ(rowKeys().size(), 7);
    }
    // "food" has a child, so tapping it folds "bakery" away, leaving six rows, and does not choose
    // it.
    choose("food");
    EXPECT_EQ(rowKeys(), (QStringList{"my", "mylocal", "mynet", "scene", "food", "home"}));
    EXPECT_EQ(server.requests().size(), requests) << "folding asks nothing";

    QFuture<std::optional<TemplateBean>> second = showTemplateSceneDialog();
    // The answer must be there without waiting, as nothing would close this second request.
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result(), std::nullopt);
    EXPECT_NE(dialog(), nullptr) << "the first dialog stays";
}

TEST_F(TemplateSelection, WhenTheTreeFailsMyTemplatesStillShowAndSceneListsAsALeaf)
{
    // The tree request fails with status 500, so the server's classifications never arrive.
    server.script(QString::fromLatin1(TemplateSceneUtil::path), ApiScript{500, {}, {}, {}, 0, false});
    storeGallery({{"scene", 1}});
    ASSERT_NE(open(), nullptr);
    // Without children "scene" is a leaf, so a tap on it lists instead of folding. The gallery
    // above has a template under that very key.
    EXPECT_EQ(rowKeys(), (QStringList{"my", "mylocal", "mynet", "scene"}));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(QLatin1Char('|')).toStdString();
    choose("scene");
    EXPECT_EQ(listed(), QStringList{"scene 1"});
}

TEST_F(TemplateSelection, MyCloudTemplatesSignedOutListNothingWithoutARequest)
{
    // An empty token means signed out. The requests made while opening are cleared afterwards, so
    // only those from choosing "mynet" could count.
    netClient().storeToken(QString());
    ASSERT_NE(open(), nullptr);
    server.clearRequests();
    choose("mynet");
    EXPECT_TRUE(server.requests(QString::fromLatin1(TemplateContentUtil::netPath)).isEmpty());
    EXPECT_TRUE(util()->templates.isEmpty());
    // The picker lists only templates with variables, and its empty view says so.
    auto *empty = qobject_cast<SceneEmptyPage *>(dialog()->contentPage()->listWidget()->emptyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->emptyPage()->textLabel()->text(), QStringLiteral("No templates with variables yet"));
}

TEST_F(TemplateSelection, ChoosingATemplateEndsTheDialogWithItButAnUnreadableOneOnlyOffersItsDeletion)
{
    const TemplateBean broken = addTemplate(QStringLiteral("broken"), 50, 30, {}, QStringLiteral("PRIVATE"), 1);
    addTemplate(QStringLiteral("good"), 50, 30, {}, QStringLiteral("PRIVATE"), 1);
    // The row stays in the table but its file is gone, so the template is still listed, with
    // localFileError set.
    QFile::remove(broken.db_filePath);
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(listed(), (QStringList{"good", "broken"}));
    ASSERT_TRUE(util()->templates[1].localFileError);

    // A tap on the unreadable template raises an alert. Declining it closes the alert alone: the
    // template stays, the dialog stays and the result is still open.
    util()->onTapScene(util()->templates[1]);
    settle();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->titleBar()->title(), en("dialog_template_unavailable"));
    press(BNDialogButtonType::negative);
    EXPECT_FALSE(result.isFinished());
    EXPECT_TRUE(checkTemplateSceneDialog());

    util()->onTapScene(util()->templates[1]);
    settle();
    press(BNDialogButtonType::positive);
    // Agreeing deletes the template and starts a reload, so the test waits for the list itself to
    // change.
    waitUntil([this] { return listed() == QStringList{"good"}; });
    EXPECT_EQ(listed(), QStringList{"good"}) << "the list reloads after the deletion";
    EXPECT_TRUE(checkTemplateSceneDialog());

    // Fetched only after the reload, so the first cell is that of "good". The click goes through
    // the widget to cover the way from a tile to the dialog's result.
    auto *cell = qobject_cast<TemplateGridCell *>(dialog()->contentPage()->listWidget()->cellView()->cellAt(0));
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell->tapArea(), Qt::LeftButton);
    waitFor(result);
    ASSERT_TRUE(result.isFinished());
    ASSERT_TRUE(result.result().has_value());
    EXPECT_EQ(result.result()->title, QStringLiteral("good"));
    EXPECT_FALSE(checkTemplateSceneDialog());
}

TEST_F(TemplateSelection, TheDefaultBannerSetsReplacesAndClearsMatchingEitherId)
{
    // "first" has a cloud id as well as its local row id, so the cases below can match it by
    // either one.
    const TemplateBean first = addTemplate(QStringLiteral("first"), 50, 30, QStringLiteral("net-1"), QStringLiteral("PRIVATE"), 1);
    addTemplate(QStringLiteral("second"), 50, 30, {}, QStringLiteral("PRIVATE"), 1);
    ASSERT_NE(open(QString(), AppFun::scan_fill), nullptr);
    TemplateContentPage *page = dialog()->contentPage();
    EXPECT_EQ(page->banner(), nullptr);
    ASSERT_EQ(listed(), (QStringList{"second", "first"}));

    // The newest template is at index 0, so index 1 is "first".
    util()->onDefault(util()->templates[1]);
    settle();
    ASSERT_NE(page->banner(), nullptr);
    EXPECT_EQ(page->banner()->templateBean().title, QStringLiteral("first"));
    EXPECT_EQ(CacheUtil::getTemplateFill(AppFun::scan_fill)->title, QStringLiteral("first"));
    EXPECT_FALSE(CacheUtil::getTemplateFill(AppFun::fill).has_value()) << "each function keeps its own";

    struct Case {
        const char *name;
        QString db_id, id;
        bool isDefault;
    };
    // One equal id is enough, local or cloud. A template with no ids must not count as the
    // default, nor one whose ids both differ.
    for (const Case &c : {Case{"local id", first.db_id, {}, true}, Case{"cloud id", {}, QStringLiteral("net-1"), true},
                          Case{"no ids", {}, {}, false}, Case{"other ids", QStringLiteral("999"), QStringLiteral("net-2"), false}}) {
        TemplateBean probe;
        probe.db_id = c.db_id;
        probe.id = c.id;
        EXPECT_EQ(util()->checkFill(probe), c.isDefault) << c.name;
    }

    // Choosing another template replaces the default, in the banner and in the store alike.
    util()->onDefault(util()->templates[0]);
    settle();
    ASSERT_NE(page->banner(), nullptr);
    EXPECT_EQ(page->banner()->templateBean().title, QStringLiteral("second"));
    EXPECT_EQ(CacheUtil::getTemplateFill(AppFun::scan_fill)->title, QStringLiteral("second"));

    // The banner's own button clears the default, which removes both the banner and the stored
    // entry.
    QTest::mouseClick(page->banner()->defaultButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->banner(), nullptr);
    EXPECT_FALSE(CacheUtil::getTemplateFill(AppFun::scan_fill).has_value());

    // A stored default shows from the start of the next opening.
    util()->onDefault(util()->templates[1]);
    // The default is set and the dialog closed straight away, so the banner after reopening has to
    // come from the store.
    dismissTemplateSceneDialog(std::nullopt);
    settle();
    ASSERT_NE(open(QString(), AppFun::scan_fill), nullptr);
    ASSERT_NE(dialog()->contentPage()->banner(), nullptr);
    EXPECT_EQ(dialog()->contentPage()->banner()->templateBean().title, QStringLiteral("first"));
}

TEST_F(TemplateSelection, GridTilesKeepTheirRatioForScenesAndForOwnTemplates)
{
    // Four tiles of 158.75 and three gaps of 15 make a row 680 wide.
    EXPECT_DOUBLE_EQ(TemplateContentListWidget::tileWidth(), 158.75);
    addTemplate(QStringLiteral("own"), 50, 30, {}, QStringLiteral("PRIVATE"), 1);
    storeGallery({{"home", 1}});
    ASSERT_NE(open(), nullptr);
    // Tiles of own templates are 20 taller than those of scenes. That gives ratios of about 0.665
    // and 0.726, so the layout must change with the classification.
    for (const auto &[key, height] : {std::pair{"mylocal", 238.75}, std::pair{"home", 218.75}}) {
        SCOPED_TRACE(key);
        choose(key);
        ASSERT_EQ(listed().size(), 1);
        const SliverGridRegularTileLayout layout = dialog()->contentPage()->listWidget()->cellView()->currentLayout();
        EXPECT_EQ(layout.crossAxisCount, 4);
        // Compares the ratio of width to height and not the sizes, so it holds for whatever width
        // the grid really gets.
        EXPECT_NEAR(layout.childCrossAxisExtent / layout.childMainAxisExtent, 158.75 / height, 1e-9);
        // The stride runs from the start of one tile to the start of the next, so what is left
        // after the tile's width is the gap.
        EXPECT_NEAR(layout.crossAxisStride - layout.childCrossAxisExtent, 15, 1e-9);
    }
}

TEST_F(TemplateSelection, AClassificationLeftWhileItsAnswerIsDelayedNeitherShowsNorCanBeChosen)
{
    storeGallery({{"home", 2}, {"bakery", 1}});
    ASSERT_NE(open(), nullptr);
    choose("home");
    // A copy of "home 1", kept so that it can be tapped after its list is no longer shown.
    const TemplateBean leftBehind = util()->templates.first();

    const QString path = QString::fromLatin1(TemplateContentUtil::scenePath);
    // Forgets the request made when "home" was chosen, so the wait below counts only the delayed
    // one.
    server.clearRequests();
    // Long enough that a busy machine still chooses "bakery" before it comes.
    constexpr int lateByMs = 15000;
    server.script(path, ApiScript{0, {}, {}, {}, lateByMs, false});
    const QFuture<bool> late = util()->onRefresh();
    // The delay is lifted only after the late request has reached the server. Lifted earlier,
    // "home" might be answered at once, and left in place, "bakery" would be late too.
    waitUntil([&] { return server.requests(path).size() == 1; });
    server.clearScript(path);
    choose("bakery");
    EXPECT_EQ(listed(), QStringList{"bakery 1"});
    // If the late answer had already come, the rest would prove nothing about dropping it, so the
    // test stops here in that case.
    ASSERT_FALSE(late.isFinished()) << "the answer for \"home\" is still on its way";
    // The delayed answer for "home" arrives now and is dropped.
    waitFor(late, 4 * lateByMs);
    settle();
    EXPECT_EQ(listed(), QStringList{"bakery 1"});
    // The dropped answer must not leave the page showing that it is loading either.
    EXPECT_FALSE(util()->isLoading);

    // The tap passes a template of "home" while "bakery" is chosen. It is ignored: the dialog
    // stays open and its result unfinished.
    waitFor(util()->onTapScene(leftBehind));
    EXPECT_TRUE(checkTemplateSceneDialog()) << "a template of the classification left behind is not chosen";
    EXPECT_FALSE(result.isFinished());
}
