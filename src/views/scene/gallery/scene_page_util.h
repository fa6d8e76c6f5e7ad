// The controllers of the public template gallery: one per classification list (and one for the search
// results), the node of the tab tree, and the search bar's controller.
#pragma once

#include "app/bean/classification_bean.h"
#include "app/bean/template_bean.h"
#include "app/utils/cache/screen_settings.h"
#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"
#include "views/scene/scene_search_bar_util.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ScenePageUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    static constexpr const char *path = "/api/v1/template/query";

    // The list of the first scene, the one `sceneFirst` names, starts with the templates cached from its last
    // first page.
    ScenePageUtil(const QString &classificationId, EventBus &bus, Setting<SettingForm::text> sceneFirst,
                  QObject *parent = nullptr);

    const QString classificationId; // "" for the search list
    QString keyword;
    bool isSearch = false;
    bool loaded = false;
    int page = 1; // counted from 1
    qint64 totalPage = 1;
    bool isLoading = false;
    bool isGrid = true;
    QList<TemplateBean> templates;
    std::function<void()> onUpdate;

    // False at once when the list was loaded before.
    QFuture<bool> firstLoad();
    QFuture<bool> onRefresh();
    QFuture<bool> loadData();
    // Ends once the page it asked for is shown, or a newer load of this list took over.
    QFuture<bool> loadTemplateData();
    QFuture<bool> onSearchBarRefresh();
    QFuture<bool> onPageChange(int index);
    // Opens a copy of the template in a new editor tab.
    void onTapScene(const TemplateBean &templateBean);
    void updateUI();
    // Stops listening to the event bus.
    void onClose();

private:
    bool isFirstScene() const;

    EventBus &bus_;
    Setting<SettingForm::text> sceneFirst_;
    EventSubscription subscription_;
    // Only the latest load's answer is shown, whatever order the answers come in.
    quint64 latestLoad_ = 0;
};

// One tab or chip: a leaf has its list, a node with children has none and shows the chosen child's.
struct ScenePageBean {
    ClassificationBean classification;
    QList<std::shared_ptr<ScenePageBean>> children;
    int index = 0;
    std::shared_ptr<ScenePageUtil> pageUtil;
    std::function<void()> onUpdate;

    void onChangeIndex(int newIndex);
    // The list this node shows now: its own, or its chosen child's.
    ScenePageUtil *shownList() const;
    // Stops the lists of the node and its children listening.
    void close();
};

class SceneSearchUtil : public SceneSearchBarUtil {
    Q_OBJECT
public:
    SceneSearchUtil(EventBus &bus, Setting<SettingForm::text> sceneFirst, QObject *parent = nullptr);

    std::unique_ptr<ScenePageUtil> pageUtil;

    void onSearch(const QString &text);
    void onSwitch(bool grid);
    // `classificationId` is the list on screen while no search text is committed.
    void onRefresh(const QString &classificationId);
    void close();

private:
    EventBus &bus_;
};
