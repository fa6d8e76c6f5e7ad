// The controllers of the signed-in user's cloud template list: one page of the server's list, and the
// search bar above it with its own list of results.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"
#include "app/utils/template_util.h"
#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"
#include "views/scene/scene_search_bar_util.h"
#include "views/template/subview/template_page_list.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

// Where a cloud list is shown; its name travels in the search-bar events.
enum class TemplateNetPageType { open };
QString templateNetPageTypeName(TemplateNetPageType type);

class TemplateNetPageUtil : public TemplatePageList {
    Q_OBJECT
public:
    static constexpr const char *path = TemplateUtil::myselfPath;

    // Hears its search bar and the templates' changes on bus.
    TemplateNetPageUtil(TemplateNetPageType pageType, bool isSearch, EventBus &bus, QObject *parent = nullptr);

    const TemplateNetPageType pageType;
    const bool isSearch;

    QFuture<bool> loadData() override;
    QFuture<void> onTapScene(const TemplateBean &templateBean);
    // `row` indexes `templates`; the menu is attached to `moreButton`.
    void onMore(QWidget *moreButton, int row);
    // Stops listening to the event bus.
    void dispose();

private:
    EventSubscription subscription_;
};

class TemplateNetSearchUtil : public SceneSearchBarUtil {
    Q_OBJECT
public:
    explicit TemplateNetSearchUtil(EventBus &bus, QObject *parent = nullptr);

    const TemplateNetPageType pageType = TemplateNetPageType::open;
    std::unique_ptr<TemplateNetPageUtil> pageUtil;

    void onSearch(const QString &text);
    void onSwitch(bool grid);
    void onRefresh();
    // Stops listening to the field and the event bus.
    void close();

private:
    EventBus &bus_;
};
