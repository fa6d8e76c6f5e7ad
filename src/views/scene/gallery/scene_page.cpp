#include "views/scene/gallery/scene_page.h"

#include "views/scene/gallery/scene_category_page.h"
#include "views/scene/gallery/scene_list_widget.h"
#include "views/scene/gallery/scene_page_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/index/home_panes.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_nav_bar.h"
#include "views/scene/scene_tab_bar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSearchListTop = 16;

std::shared_ptr<ScenePageBean> nodeOf(const ClassificationBean &classification)
{
    auto node = std::make_shared<ScenePageBean>();
    node->classification = classification;
    for (const ClassificationBean &child : classification.children) {
        auto childNode = std::make_shared<ScenePageBean>();
        childNode->classification = child;
        childNode->pageUtil = std::make_shared<ScenePageUtil>(child.id);
        node->children.append(childNode);
    }
    if (node->children.isEmpty())
        node->pageUtil = std::make_shared<ScenePageUtil>(classification.id);
    return node;
}

} // namespace

ScenePage::ScenePage(QWidget *parent) : QWidget(parent), m_search(new SceneSearchUtil(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    SceneNavBarArgs bar;
    bar.isGrid = m_search->isGrid;
    bar.textFocusNode = &m_search->textFocusNode;
    bar.textController = &m_search->textController;
    bar.showClear = false;
    const QPointer<ScenePage> self(this);
    bar.onRefresh = [self] { if (self) self->m_search->onRefresh(self->nowClassification()); };
    bar.onSwitch = [self](bool grid) { if (self) self->m_search->onSwitch(grid); };
    bar.onSearch = [self](const QString &text) { if (self) self->m_search->onSearch(text); };
    m_bar = new SceneNavBar(std::move(bar));
    m_column->addWidget(m_bar);
    m_searchList = new SceneListWidget(m_search->pageUtil.get());
    m_searchList->setContentsMargins(0, kSearchListTop, 0, 0);
    m_column->addWidget(m_searchList, 1);
    m_search->onUpdate = [self] {
        if (self)
            self->rebuild();
    };
    m_subscription = eventBus().on<LanguageChangeEvent>([self](const LanguageChangeEvent &) {
        if (self)
            self->loadData();
    });
    loadData();
    m_search->loadConfig();
}

ScenePage::~ScenePage()
{
    m_search->close();
    m_subscription.cancel();
    releaseScenes();
}

void ScenePage::installPane()
{
    HomePanes::install(AppFun::scene, [](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        return shown ? shown : new ScenePage;
    });
}

void ScenePage::loadData()
{
    releaseScenes();
    rebuild();
    const QPointer<ScenePage> self(this);
    const auto build = [self] {
        if (!self)
            return;
        if (!AppUtil::classification_structures.isEmpty())
            self->createScenes();
        self->rebuild();
    };
    if (AppUtil::loaded.classifications) {
        build();
        return;
    }
    showLoading(AppUtil::loadClassifications().then([] { return true; })).then(this, [build](const BNLoadingResult<bool> &) {
        build();
    });
}

void ScenePage::releaseScenes()
{
    for (const auto &node : std::as_const(m_scenes))
        node->close();
    m_scenes.clear();
    if (m_tabs) {
        m_tabs->hide();
        m_tabs->deleteLater();
    }
    m_tabBar = nullptr;
    m_stack = nullptr;
    if (m_tabController)
        m_tabController->deleteLater();
}

void ScenePage::createScenes()
{
    for (const ClassificationBean &classification : std::as_const(AppUtil::classification_structures))
        m_scenes.append(nodeOf(classification));
    m_tabController = new SceneTabController(this);
    QStringList titles;
    for (const auto &node : std::as_const(m_scenes))
        titles.append(node->classification.name);
    m_tabs = new QWidget;
    auto *tabsColumn = new QVBoxLayout(m_tabs);
    tabsColumn->setContentsMargins(0, 0, 0, 0);
    tabsColumn->setSpacing(0);
    m_tabBar = new SceneTabBar(titles, m_tabController);
    tabsColumn->addWidget(m_tabBar);
    m_stack = new QStackedWidget;
    for (const auto &node : std::as_const(m_scenes)) {
        if (node->children.isEmpty())
            m_stack->addWidget(new SceneListWidget(node->pageUtil.get()));
        else
            m_stack->addWidget(new SceneCategoryPage(node));
    }
    tabsColumn->addWidget(m_stack, 1);
    m_column->addWidget(m_tabs, 1);
    connect(m_tabController, &SceneTabController::indexChanged, this, &ScenePage::onTabChanged);
    if (ScenePageUtil *first = m_scenes.first()->shownList())
        first->firstLoad();
}

void ScenePage::onTabChanged(int index)
{
    if (m_stack)
        m_stack->setCurrentIndex(index);
    if (index < 0 || index >= m_scenes.size())
        return;
    ScenePageUtil *list = m_scenes.at(index)->shownList();
    if (!list)
        return;
    list->firstLoad().then(list, [list](bool started) {
        if (started)
            list->updateUI();
    });
}

QString ScenePage::nowClassification() const
{
    if (m_scenes.isEmpty() || !m_tabController)
        return QString();
    const int index = qBound(0, m_tabController->index(), int(m_scenes.size()) - 1);
    const ScenePageBean &node = *m_scenes.at(index);
    if (node.children.isEmpty())
        return node.classification.id;
    return node.children.at(qBound(0, node.index, int(node.children.size()) - 1))->classification.id;
}

QWidget *ScenePage::tabPage(int index) const
{
    return m_stack ? m_stack->widget(index) : nullptr;
}

void ScenePage::rebuild()
{
    m_bar->setGrid(m_search->isGrid);
    const bool searching = !m_search->searchText.isEmpty();
    m_searchList->setVisible(searching);
    if (searching)
        m_searchList->rebuild();
    const bool noScenes = m_scenes.isEmpty() || !m_tabController;
    if (m_tabs)
        m_tabs->setVisible(!searching && !noScenes);
    if (!searching && noScenes) {
        if (!m_empty) {
            m_empty = new SceneEmptyPage(SceneEmptyPageArgs{});
            m_column->addWidget(m_empty, 1);
        }
        m_empty->show();
    } else if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
    }
}
