#include "views/scene/gallery/scene_page.h"

#include "app/utils/catalogues.h"
#include "app/utils/guarded_call.h"
#include "design/bn_retire.h"
#include "views/scene/gallery/scene_category_page.h"
#include "views/scene/gallery/scene_list_widget.h"
#include "views/scene/gallery/scene_page_util.h"

#include "views/dialog/dialog_registry.h"
#include "views/home/index/home_panes.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_nav_bar.h"
#include "views/scene/scene_tab_bar.h"
#include "views/screen_context.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSearchListTop = 16;

std::shared_ptr<ScenePageBean> nodeOf(const ClassificationBean &classification, EventBus &bus,
                                      Setting<SettingForm::text> sceneFirst)
{
    auto node = std::make_shared<ScenePageBean>();
    node->classification = classification;
    for (const ClassificationBean &child : classification.children) {
        auto childNode = std::make_shared<ScenePageBean>();
        childNode->classification = child;
        childNode->pageUtil = std::make_shared<ScenePageUtil>(child.id, bus, sceneFirst);
        node->children.append(childNode);
    }
    if (node->children.isEmpty())
        node->pageUtil = std::make_shared<ScenePageUtil>(classification.id, bus, sceneFirst);
    return node;
}

} // namespace

ScenePage::ScenePage(Catalogues &catalogues, EventBus &bus, const ScreenSettings &settings, QWidget *parent)
    : QWidget(parent), catalogues_(catalogues), bus_(bus), sceneFirst_(settings.sceneFirst),
      search_(new SceneSearchUtil(bus, sceneFirst_, this))
{
    SceneNavBarArgs bar = SceneNavBar::searchArgs(search_);
    const QPointer<ScenePage> self(this);
    bar.onRefresh = [self] { if (self) self->search_->onRefresh(self->nowClassification()); };
    bar_ = new SceneNavBar(std::move(bar));
    column_ = SceneNavBar::listPage(this, bar_);
    searchList_ = new SceneListWidget(search_->pageUtil.get());
    searchList_->setContentsMargins(0, kSearchListTop, 0, 0);
    column_->addWidget(searchList_, 1);
    search_->onUpdate = guardedCall(this, &ScenePage::rebuild);
    connect(&catalogues, &Catalogues::changed, this, [this](Catalogues::Kind kind) {
        if (kind == Catalogues::Kind::classifications)
            buildScenes();
    });
    loadData();
    search_->loadConfig();
}

ScenePage::~ScenePage()
{
    search_->close();
    releaseScenes();
}

void ScenePage::installPane(const ScreenContext &context)
{
    HomePanes::install(AppFun::scene, [&catalogues = context.services.catalogues, &bus = context.services.bus,
                                       settings = context.settings](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        return shown ? shown : new ScenePage(catalogues, bus, settings);
    });
}

void ScenePage::loadData()
{
    if (catalogues_.loaded.classifications) {
        buildScenes();
        return;
    }
    releaseScenes();
    rebuild();
    // The tree the load puts in place builds the tabs.
    showLoading(catalogues_.loadClassifications().then([] { return true; }));
}

void ScenePage::buildScenes()
{
    releaseScenes();
    if (!catalogues_.classification_structures.get().isEmpty())
        createScenes();
    rebuild();
}

void ScenePage::releaseScenes()
{
    for (const auto &node : std::as_const(scenes_))
        node->close();
    scenes_.clear();
    BNRetire::later(tabs_);
    tabBar_ = nullptr;
    stack_ = nullptr;
    if (tabController_)
        tabController_->deleteLater();
}

void ScenePage::createScenes()
{
    for (const ClassificationBean &classification : catalogues_.classification_structures.get())
        scenes_.append(nodeOf(classification, bus_, sceneFirst_));
    tabController_ = new SceneTabController(this);
    QStringList titles;
    for (const auto &node : std::as_const(scenes_))
        titles.append(node->classification.name);
    tabs_ = new QWidget;
    auto *tabsColumn = new QVBoxLayout(tabs_);
    tabsColumn->setContentsMargins(0, 0, 0, 0);
    tabsColumn->setSpacing(0);
    tabBar_ = new SceneTabBar(titles, tabController_);
    tabsColumn->addWidget(tabBar_);
    stack_ = new QStackedWidget;
    for (const auto &node : std::as_const(scenes_)) {
        if (node->children.isEmpty())
            stack_->addWidget(new SceneListWidget(node->pageUtil.get()));
        else
            stack_->addWidget(new SceneCategoryPage(node));
    }
    tabsColumn->addWidget(stack_, 1);
    column_->addWidget(tabs_, 1);
    connect(tabController_, &SceneTabController::indexChanged, this, &ScenePage::onTabChanged);
    if (ScenePageUtil *first = scenes_.first()->shownList())
        first->firstLoad();
}

void ScenePage::onTabChanged(int index)
{
    if (stack_)
        stack_->setCurrentIndex(index);
    if (index < 0 || index >= scenes_.size())
        return;
    ScenePageUtil *list = scenes_.at(index)->shownList();
    if (!list)
        return;
    list->firstLoad().then(list, [list](bool started) {
        if (started)
            list->updateUI();
    });
}

QString ScenePage::nowClassification() const
{
    if (scenes_.isEmpty() || !tabController_)
        return QString();
    const int index = qBound(0, tabController_->index(), int(scenes_.size()) - 1);
    const ScenePageBean &node = *scenes_.at(index);
    if (node.children.isEmpty())
        return node.classification.id;
    return node.children.at(qBound(0, node.index, int(node.children.size()) - 1))->classification.id;
}

QWidget *ScenePage::tabPage(int index) const
{
    return stack_ ? stack_->widget(index) : nullptr;
}

void ScenePage::rebuild()
{
    bar_->setGrid(search_->isGrid);
    const bool searching = !search_->searchText.isEmpty();
    searchList_->setVisible(searching);
    if (searching)
        searchList_->rebuild();
    const bool noScenes = scenes_.isEmpty() || !tabController_;
    if (tabs_)
        tabs_->setVisible(!searching && !noScenes);
    if (!searching && noScenes) {
        if (!empty_) {
            empty_ = new SceneEmptyPage(SceneEmptyPageArgs{});
            column_->addWidget(empty_, 1);
        }
        empty_->show();
    } else if (empty_) {
        BNRetire::later(empty_);
    }
}
