// The public template gallery pane: one tab per top-level classification, chips for sub-classifications,
// and the search results in place of the tabs while a search text is committed.
#pragma once

#include "app/utils/cache/screen_settings.h"
#include "views/scene/scene_tab_bar.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

struct AppServices;
class Catalogues;
class EventBus;
class QStackedWidget;
class QVBoxLayout;
class SceneListWidget;
class SceneNavBar;
class SceneSearchUtil;
struct ScreenContext;
struct ScenePageBean;

class ScenePage : public QWidget {
    Q_OBJECT
public:
    // The tabs follow the classification tree of `catalogues`, built anew on each change of it (a new
    // language brings one).
    // The first scene is the one settings name.
    ScenePage(Catalogues &catalogues, EventBus &bus, const ScreenSettings &settings, QWidget *parent = nullptr);
    ~ScenePage() override;

    // Makes this page the home pane of the gallery, kept while other panes show.
    static void installPane(const ScreenContext &context);

    // Builds the tabs from the classification tree, loading it first when this run has not yet.
    void loadData();
    // The id of the list on screen under the tabs; "" when there is none.
    QString nowClassification() const;

    SceneSearchUtil *searchUtil() const { return search_; }
    const QList<std::shared_ptr<ScenePageBean>> &scenes() const { return scenes_; }
    SceneTabController *tabController() const { return tabController_; }
    SceneTabBar *tabBar() const { return tabBar_; }
    // The page under a tab: a SceneCategoryPage or a SceneListWidget.
    QWidget *tabPage(int index) const;
    SceneListWidget *searchList() const { return searchList_; }
    // The empty view while there are no scenes; nullptr otherwise.
    QWidget *emptyView() const { return empty_; }

private:
    void buildScenes();
    void createScenes();
    void releaseScenes();
    void onTabChanged(int index);
    void rebuild();

    Catalogues &catalogues_;
    EventBus &bus_;
    Setting<SettingForm::text> sceneFirst_;
    SceneSearchUtil *search_;
    QList<std::shared_ptr<ScenePageBean>> scenes_;
    QPointer<SceneTabController> tabController_;
    QVBoxLayout *column_;
    SceneNavBar *bar_;
    SceneListWidget *searchList_;
    QPointer<QWidget> tabs_;
    SceneTabBar *tabBar_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QPointer<QWidget> empty_;
};
