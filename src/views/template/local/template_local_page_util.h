// The controller of one recent-template list: the page of templates read from the local database, the
// grid or list choice, the check state, opening, the more menu and deleting.
#pragma once

#include "views/template/local/template_local_page_type.h"

#include "app/bean/template_bean.h"
#include "app/utils/cache/db/app_database.h"
#include "app/utils/event_bus.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

class TemplateLocalPageUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    TemplateLocalPageUtil(TemplateLocalPageType pageType, bool isSearch, EventBus &bus, QObject *parent = nullptr);

    int page = 1; // counted from 1
    int totalPage = 1;
    bool isLoading = false;
    bool isGrid = true;
    QString keyword;
    QList<TemplateBean> templates;
    bool isCheckAll = false;
    int checkCount = 0;
    const TemplateLocalPageType pageType;
    const bool isSearch;
    std::function<void()> onUpdate;

    // Reads the current page; the future ends once the page is shown, true when this load was the latest
    // one started (an older load's result is dropped).
    QFuture<bool> loadTemplateData();
    // The page's rows from the database now, their files read on a worker.
    QFuture<QList<TemplateBean>> loadLocalTemplateData() const;
    // One page (from 1) of the rows the query matches, read as loadLocalTemplateData reads them.
    static QFuture<QList<TemplateBean>> readTemplatePage(const TemplateQuery &query, int page);
    // The listed template of the saved one's local id takes over its cloud id, cloud state and visibility;
    // false when none is listed.
    static bool takeCloudState(QList<TemplateBean> &templates, const TemplateBean &saved);
    QFuture<bool> loadData();
    QFuture<bool> onRefresh();
    QFuture<bool> onSearchBarRefresh();
    QFuture<bool> onPageChange(int index);
    void updateUI();
    void updateCheckCount();
    // `index` is the template's position in `templates`.
    void onCheckOne(int index);
    void onCheckAll();
    // True when the template cannot be opened: its file is unavailable (its deletion was offered).
    static QFuture<bool> checkFileError(TemplateBean bean, EventBus &bus);
    void onTapScene(int index);
    // Hangs the template menu on the more button `context`.
    void onMore(QWidget *context, int index);
    QFuture<void> onDelete();
    bool cannotDeleteSome();
    QFuture<bool> deleteSome();

private:
    void onDeleted();

    EventBus &bus_;
    EventSubscription subscription_;
    int loadGeneration_ = 0;
    // This list's own multi-delete removed every template of its page.
    bool deletedWholePage_ = false;
};
