// The search bar over a recent-template list: the committed search text and its own list of results,
// the grid or list switch of the page type, refresh and clear-all.
#pragma once

#include "views/template/local/template_local_page_type.h"
#include "views/template/local/template_local_page_util.h"

#include "views/scene/scene_search_bar_util.h"

#include <QFuture>

class TemplateLocalSearchUtil : public SceneSearchBarUtil {
    Q_OBJECT
public:
    TemplateLocalSearchUtil(TemplateLocalPageType pageType, EventBus &bus, QObject *parent = nullptr);
    ~TemplateLocalSearchUtil() override;

    const TemplateLocalPageType pageType;
    TemplateLocalPageUtil *pageUtil;

    void onSearch(const QString &text);
    void onSwitch(bool grid);
    void onRefresh();
    QFuture<void> onClear();
    // True (with the toast) when an open editor tab shows a template of the local database.
    bool checkOpen();
    // Stops listening to the field and lets the list of results go.
    void close();

private:
    EventBus &bus_;
};
