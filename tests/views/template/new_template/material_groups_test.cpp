// The material and symbol pickers of open editor tabs: the catalogue, the user's own materials with the add
// tile, recently used entries kept in step across tabs, and the material manager's answer reaching every tab.
#include "material_fixture.h"
#include "support/screen_context.h"

#include "app/utils/app_events.h"
#include "app/utils/app_services.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "vevuzevido/views/tabs/new_node_bar.h"
#include "vevuzevido/views/tabs/vevuzevido.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_material_dropdown.h"
#include "views/main/main_logic.h"
#include "views/main/main_page.h"
#include "views/template/new_template/material_manager/material_manager_dialog.h"
#include "views/template/new_template/node_delegate.h"

namespace {

// Opens editor tabs against the fixture's local server and checks the material and symbol groups
// that a tab's NodeDelegate builds. SetUp fills the two shared catalogues; a test then opens one
// page through oneTab or a main window through openTwoTabs, and both finish loadData before any
// group is read. From there a test calls the delegates or clicks the widgets and compares ids,
// where negative ids mark the built-in groups and the add tile. Tabs share the catalogues and the
// recently used lists, so a change made through one delegate is looked for in the others.
class MaterialGroups : public MaterialFixture {
protected:
    void SetUp() override
    {
        // The base goes first because catalogueGroup builds its picture addresses from the
        // fixture's server.
        MaterialFixture::SetUp();
        // The 25 tools outnumber the twenty entries that recently used keeps, so one group is
        // enough to overflow that list with distinct choices.
        Catalogues::instance().template_icons.set({catalogueGroup("food", 3), catalogueGroup("tools", 25)});
        Catalogues::instance().template_symbols.set({catalogueGroup("arrows", 2)});
    }
    void TearDown() override
    {
        // A test may end with the manager still open, so it is dismissed and the events settled
        // before the window goes.
        MaterialManagerDialog::dismiss({});
        settle();
        // Tests that never call openTwoTabs leave this null, and deleting null does nothing.
        delete window.data();
        // The builder is set through a static call, so it is emptied here instead of being carried
        // into the next test.
        TemplateTabPage::setBuilder({});
        MaterialFixture::TearDown();
    }

    // Members are numbered from 0: ("food", 3) gives food-0, food-1 and food-2, with pictures
    // /oss/food/0.png to /oss/food/2.png. The name also serves as the group's id, which is how the
    // tests find the group.
    IconBean catalogueGroup(const QString &name, int members)
    {
        QList<IconBean> icons;
        for (int i = 0; i < members; ++i) {
            IconBean icon;
            icon.id = QStringLiteral("%1-%2").arg(name).arg(i);
            icon.icon = server.origin() + QStringLiteral("/oss/%1/%2.png").arg(name).arg(i);
            icons << icon;
        }
        return IconBean(icons, name, name, name);
    }

    // Two tabs in the main window, each with its groups read.
    QList<std::shared_ptr<NodeDelegate>> openTwoTabs()
    {
        // Installed before the first tab is added, because the cast below counts on the tabs being
        // NewTemplatePage objects.
        NewTemplatePage::installPage(appContext());
        window = new MainPage(AppServices::application(), host.get());
        window->resize(host->size());
        window->show();
        settle();
        window->logic()->addTemplateTab(storedLabel());
        TemplateBean second = storedLabel();
        second.title = QStringLiteral("Shelf B");
        window->logic()->addTemplateTab(second);
        settle();
        // Shared pointers keep the delegates alive for as long as the test holds the list.
        QList<std::shared_ptr<NodeDelegate>> delegates;
        for (TemplateTabPage *page : MainLogic::getAllTemplates())
            delegates << qobject_cast<NewTemplatePage *>(page)->state().nodeDelegate;
        // Each load is finished before the list is returned, so callers can compare groups at
        // once.
        for (const auto &delegate : delegates)
            waitFor(delegate->loadData());
        return delegates;
    }
    NodeDelegate &oneTab()
    {
        NodeDelegate &delegate = *open(storedLabel()).state().nodeDelegate;
        waitFor(delegate.loadData());
        return delegate;
    }

    static QStringList groupIds(const QList<IconBean> &groups) { return ids(groups, &IconBean::groupId); }
    // A missing group gives an empty list, so a comparison of ids fails with a readable difference
    // instead of following a null pointer.
    static QList<IconBean> members(QList<IconBean> &groups, const char *groupId)
    {
        IconBean *group = NodeDelegate::findGroup(groups, QLatin1String(groupId));
        return group ? group->icons : QList<IconBean>();
    }
    // The index counts the groups as they stand now: 0 is the first catalogue group when signed
    // out and the user's own group after a sign-in.
    QList<LabelMaterialGroupChild> tiles(NodeDelegate &delegate, int groupIndex, bool symbols = false)
    {
        // Tests that use the main window may have nothing in pages; the delegate's own controller
        // serves then.
        MivoraController &controller = pages.empty() ? delegate.state.controller() : pages.back()->state().controller();
        auto built = symbols ? delegate.builderSymbolChildren(controller, {}, groupIndex)
                             : delegate.builderMaterialChildren(controller, {}, groupIndex);
        return built.result();
    }

    // Becomes null by itself if the window is destroyed earlier, so TearDown cannot delete it
    // twice.
    QPointer<MainPage> window;
};

TEST_F(MaterialGroups, SignedOutShowsOnlyTheCatalogueAndASignInAddsMineWithTheAddTileFirst)
{
    NodeDelegate &delegate = oneTab();
    EXPECT_EQ(groupIds(delegate.materialGroups), QStringList({"food", "tools"}));
    EXPECT_EQ(groupIds(delegate.symbolGroups), QStringList({"arrows"}));
    // Signed out, the tab must not even ask for the user's list.
    EXPECT_TRUE(server.requests(NodeDelegate::artifactsListPath).isEmpty());

    // The account and its two materials are in place before the login event is fired, because that
    // event makes the open tab read the list.
    signIn();
    storeMaterials({"m1", "m2"});
    eventBus().fire(TemplateUtilLoginEvent{});
    // The groups are rebuilt asynchronously, so the test polls until the user's own group has
    // joined the two from the catalogue.
    ASSERT_TRUE(waitUntil([&] { return groupIds(delegate.materialGroups).size() == 3; }));
    EXPECT_EQ(groupIds(delegate.materialGroups), QStringList({"-10", "food", "tools"}));
    // This refers into the delegate's list, so it is taken only after the wait has seen the
    // rebuilt groups.
    const IconBean &mine = delegate.materialGroups.first();
    EXPECT_EQ(mine.name, en("generic_mine"));
    EXPECT_EQ(ids(mine.icons), QStringList({"-101", "m1", "m2"}));
    const auto listed = server.requests(NodeDelegate::artifactsListPath);
    // The list may be asked for more than once, so only the latest request is examined.
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.last().query, "type=USER_MATERIAL");

    const QList<LabelMaterialGroupChild> mineTiles = tiles(delegate, 0);
    ASSERT_EQ(mineTiles.size(), 3);
    EXPECT_TRUE(bool(mineTiles.at(0).onTap)) << "the add tile opens the manager instead of being chosen";
    EXPECT_FALSE(bool(mineTiles.at(1).onTap));
    EXPECT_EQ(mineTiles.at(1).content, mine.icons.at(1).icon);

    // The picker's titles follow the groups.
    const QList<LabelMaterialGroup> titles = delegate.builderMaterialGroup(delegate.state.controller()).result();
    ASSERT_EQ(titles.size(), 3);
    // Built without a parent, the title belongs to the test and is freed by the unique_ptr.
    std::unique_ptr<QWidget> title(titles.at(0).title(nullptr));
    ASSERT_NE(qobject_cast<QLabel *>(title.get()), nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(title.get())->text(), en("generic_mine"));
}

TEST_F(MaterialGroups, TheEditorsMaterialButtonShowsTheGroupsAndTheAddTileOpensTheManager)
{
    signIn();
    storeMaterials({"m1"});
    NewTemplatePage &page = open(storedLabel());
    waitFor(page.state().nodeDelegate->loadData());
    click(page.editor()->newNodeBar()->button(NodeCode::material));
    LabelMaterialDropdown *picker = nullptr;
    // The picker appears and loads in steps, so each poll looks it up again and checks every
    // pointer before using it. Two cells on the first page are the add tile and m1.
    ASSERT_TRUE(waitUntil([&] {
        picker = host->findChild<LabelMaterialDropdown *>();
        return picker && picker->isLoaded() && picker->page(0) && picker->page(0)->cellCount() == 2;
    }));
    // The user's own group, food and tools.
    EXPECT_EQ(picker->groupDates().size(), 3);
    click(picker->page(0)->cell(0));
    ASSERT_TRUE(waitUntil([&] { return top<MaterialManagerDialog>() != nullptr; }));
    EXPECT_EQ(ids(top<MaterialManagerDialog>()->logic()->state().materials), QStringList({"-101", "m1"}));
    EXPECT_EQ(host->findChild<LabelMaterialDropdown *>(), nullptr) << "the picker closes for the manager";
}

TEST_F(MaterialGroups, TheMineGroupHoldsOnlyTheAddTileWhenTheListFails)
{
    signIn();
    // Scripted before the tab opens, so that the tab's reading of the list meets the 500 answer.
    server.script(NodeDelegate::artifactsListPath, {500, {}, {}, {}, 0, false});
    NodeDelegate &delegate = oneTab();
    EXPECT_EQ(groupIds(delegate.materialGroups), QStringList({"-10", "food", "tools"}));
    // The group itself stays, because its add tile is still the way to the manager.
    EXPECT_EQ(ids(delegate.materialGroups.first().icons), QStringList({"-101"}));
}

TEST_F(MaterialGroups, AChoiceInOneTabChangesRecentlyUsedInEveryTabNewestFirstAtMostTwenty)
{
    const QList<std::shared_ptr<NodeDelegate>> tabs = openTwoTabs();
    ASSERT_EQ(tabs.size(), 2);
    // The group's index is looked up for each choice because it moves: food is at 0 before the
    // first choice and at 1 once recently used has been put in front.
    const auto choose = [&](NodeDelegate &tab, const char *group, int member) {
        tab.didSelectedMaterial({}, {}, int(groupIds(tab.materialGroups).indexOf(group)), member);
    };
    choose(*tabs.at(1), "food", 1);
    for (const auto &tab : tabs) {
        EXPECT_EQ(groupIds(tab->materialGroups), QStringList({"-11", "food", "tools"}));
        EXPECT_EQ(tab->materialGroups.first().name, en("generic_used"));
        EXPECT_EQ(ids(tab->materialGroups.first().icons), QStringList({"food-1"}));
    }
    // Even members are chosen in the first tab and odd ones in the second, so the right order can
    // only come from a list that both tabs share.
    for (int member = 0; member < 24; ++member)
        choose(*tabs.at(member % 2), "tools", member);
    // After food-1 and tools-0 to tools-23 there have been 25 choices. The newest twenty are
    // tools-23 down to tools-4, so food-1 and tools-0 to tools-3 have dropped out.
    QStringList newest;
    for (int member = 23; member >= 4; --member)
        newest << QStringLiteral("tools-%1").arg(member);
    for (const auto &tab : tabs) {
        EXPECT_EQ(ids(members(tab->materialGroups, "-11")), newest);
        // Every choice must replace the group's content; adding a second group with the same id
        // would fail here.
        EXPECT_EQ(groupIds(tab->materialGroups).count("-11"), 1);
    }

    // Symbols keep their own list.
    tabs.at(0)->didSelectedSymbol({}, {}, 0, 1);
    for (const auto &tab : tabs) {
        // The symbol group has an id of its own, -1010 beside -11 for materials.
        EXPECT_EQ(groupIds(tab->symbolGroups), QStringList({"-1010", "arrows"}));
        EXPECT_EQ(ids(tab->symbolGroups.first().icons), QStringList({"arrows-1"}));
    }

    // A tab opened later builds its groups from the stored lists.
    window->logic()->addTemplateTab(storedLabel());
    settle();
    auto *third = qobject_cast<NewTemplatePage *>(MainLogic::getAllTemplates().last());
    waitFor(third->state().nodeDelegate->loadData());
    EXPECT_EQ(ids(members(third->state().nodeDelegate->materialGroups, "-11")), newest);
}

// For materials the ending decides, whatever its case and with the query left out; "svg" as a
// folder name does not count. Symbols are taken as SVG even when the address ends in .png.
TEST_F(MaterialGroups, PictureKindFollowsTheAddressForMaterialsAndIsSvgForSymbols)
{
    struct Case {
        const char *address;
        NodeImageType material;
    };
    const std::vector<Case> cases = {
        {"https://cdn.example/a.SVG", NodeImageType::networkSvg},
        {"https://cdn.example/a.svg?v=2", NodeImageType::networkSvg},
        {"https://cdn.example/a.Svg", NodeImageType::networkSvg},
        {"https://cdn.example/a.png", NodeImageType::network},
        {"https://cdn.example/svg/a.jpg", NodeImageType::network},
    };
    // Both catalogues get the same icons, so a difference in kind can only come from the two
    // builders.
    QList<IconBean> icons;
    for (const Case &c : cases) {
        IconBean icon;
        icon.id = QString::fromLatin1(c.address);
        icon.icon = QString::fromLatin1(c.address);
        icons << icon;
    }
    Catalogues::instance().template_icons.set({IconBean(icons, "mixed")});
    Catalogues::instance().template_symbols.set({IconBean(icons, "mixed")});
    NodeDelegate &delegate = oneTab();
    const QList<LabelMaterialGroupChild> materials = tiles(delegate, 0);
    const QList<LabelMaterialGroupChild> symbols = tiles(delegate, 0, true);
    ASSERT_EQ(materials.size(), int(cases.size()));
    ASSERT_EQ(symbols.size(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].address);
        EXPECT_EQ(materials.at(int(i)).content, cases[i].address);
        EXPECT_EQ(materials.at(int(i)).nodeImageType, cases[i].material);
        EXPECT_EQ(symbols.at(int(i)).nodeImageType, NodeImageType::networkSvg);
    }
    // The signed-out tab has a single group, so index 5 is out of range and must give no tiles.
    EXPECT_TRUE(tiles(delegate, 5).isEmpty());
}

TEST_F(MaterialGroups, ClosingTheManagerAfterDeletingTwoRemovesThemFromEveryTab)
{
    signIn();
    storeMaterials({"m1", "m2", "m3"});
    const QList<std::shared_ptr<NodeDelegate>> tabs = openTwoTabs();
    ASSERT_EQ(tabs.size(), 2);
    // Both tabs must hold all three materials first, or the later comparison would prove nothing
    // about removal.
    ASSERT_EQ(ids(members(tabs.at(1)->materialGroups, "-10")), QStringList({"-101", "m1", "m2", "m3"}));

    const QList<LabelMaterialGroupChild> mineTiles = tiles(*tabs.at(0), 0);
    ASSERT_FALSE(mineTiles.isEmpty());
    // The handler is called directly, with no picker open and so no widget to pass.
    mineTiles.at(0).onTap(nullptr);
    settle();
    auto *dialog = top<MaterialManagerDialog>();
    ASSERT_NE(dialog, nullptr);
    MaterialManagerLogic &logic = *dialog->logic();
    EXPECT_EQ(ids(logic.state().materials), QStringList({"-101", "m1", "m2", "m3"}));
    // Indexes count the add tile at 0, so 1 and 3 are m1 and m3, and m2 is left.
    logic.onAddSelection(logic.state().materials.at(1));
    logic.onAddSelection(logic.state().materials.at(3));
    deleteChosen(logic);
    // The tabs learn the manager's result when it closes, so they are compared only after this has
    // settled.
    logic.onCloseDialog();
    settle();
    for (const auto &tab : tabs)
        EXPECT_EQ(ids(members(tab->materialGroups, "-10")), QStringList({"-101", "m2"}));
    EXPECT_EQ(storedIds(), QStringList({"m2"}));
}

} // namespace
