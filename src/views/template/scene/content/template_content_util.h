// The controllers of the template selection dialog's right pane: the templates of one classification of the
// tree (recently used, my cloud templates or a public scene), the default template of the fill function,
// and the search bar above the list.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/classification_bean.h"
#include "app/bean/template_bean.h"
#include "app/utils/cache/screen_settings.h"
#include "app/utils/event_bus.h"
#include "app/utils/template_util.h"
#include "views/scene/scene_search_bar_util.h"
#include "views/template/subview/template_page_list.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Where a content list is shown; its name travels in the search-bar events.
enum class TemplateContentPageType { open };
QString templateContentPageTypeName(TemplateContentPageType type);

class TemplateContentUtil : public TemplatePageList {
    Q_OBJECT
public:
    static constexpr const char *localId = "mylocal";
    static constexpr const char *netId = "mynet";
    static constexpr const char *netPath = TemplateUtil::myselfPath;
    static constexpr const char *scenePath = "/api/v1/template/query";

    // Listens on bus; the first page of the scene `sceneFirst` names comes from the cache first.
    TemplateContentUtil(EventBus &bus, Setting<SettingForm::text> sceneFirst, QObject *parent = nullptr);

    ClassificationBean mClassification;
    QString filterCode; // empty: no feature filter
    AppFun fun = AppFun::fill;
    std::optional<TemplateBean> defaultTemplate;
    const TemplateContentPageType pageType = TemplateContentPageType::open;

    bool isLocal() const;
    bool isNet() const;
    bool isScene() const;

    // Lists another classification from page 1; the grid choice and the keyword stay.
    void setNewData(const ClassificationBean &classification, const QString &filterCode, AppFun fun);
    // Page 1 again, behind the loading overlay.
    QFuture<bool> onRefresh() override;
    QFuture<bool> loadData() override;
    QFuture<bool> loadTemplateData();
    QFuture<QList<TemplateBean>> loadLocalTemplateData() const;
    QFuture<bool> loadNetTemplateData();
    QFuture<bool> loadSceneTemplateData();

    // Either id matches the default's, when the default has that id.
    bool checkFill(const TemplateBean &templateBean) const;
    // The default becomes this template, or none when it was this template already.
    void onDefault(const TemplateBean &templateBean);
    // Ends the dialog with the template, unless its file cannot be read or it is no longer offered here.
    QFuture<void> onTapScene(const TemplateBean &templateBean);
    QFuture<bool> checkFileError(const TemplateBean &templateBean);
    // Stops listening to the event bus.
    void onClose();

private:
    // A template on the current page, or the default in the banner.
    bool isOffered(const TemplateBean &templateBean) const;

    EventBus &bus_;
    Setting<SettingForm::text> sceneFirst_;
    EventSubscription subscription_;
};

class TemplateContentSearchUtil : public SceneSearchBarUtil {
    Q_OBJECT
public:
    explicit TemplateContentSearchUtil(EventBus &bus, QObject *parent = nullptr);

    const TemplateContentPageType pageType = TemplateContentPageType::open;
    // The page's list, owned by the page.
    TemplateContentUtil *pageUtil = nullptr;

    void onSearch(const QString &text);
    void onSwitch(bool grid);
    void onRefresh();
    // Stops listening to the field, and the list to the event bus.
    void close();

private:
    EventBus &bus_;
};
