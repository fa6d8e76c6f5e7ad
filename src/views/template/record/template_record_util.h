// The print history's controller: the filter, the page of records, their check state, and deleting and
// reopening records. It lives as long as the pane that made it.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/cache/db/app_database.h"
#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class OverlayManager;

class TemplateRecordUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = AppDatabase::pageSize;

    // Listens on bus and says its outcomes as toasts on overlay.
    TemplateRecordUtil(EventBus &bus, OverlayManager &overlay, QObject *parent = nullptr);

    BNTextController textController;
    SceneFocusNode textFocusNode;
    QString searchText;
    // First and last day of the date filter as "yyyy-MM-dd".
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    bool isDateOpen = false;
    bool isCheckAll = false;
    int checkCount = 0;
    // Counted from 1.
    int page = 1;
    qint64 totalPage = 1;
    bool isLoading = false;
    bool isGrid = true;
    // The rows of the page, newest first; `listSelected` is the row's check.
    QList<TemplateBean> templates;
    std::function<void()> onUpdate;

    // Each ends with true once its page is shown, or false when a newer load took over.
    QFuture<bool> loadData();
    QFuture<bool> loadTemplateData();
    // The records' files are read on the worker pool.
    QFuture<QList<TemplateBean>> loadLocalTemplateData() const;
    QFuture<bool> onRefresh();
    QFuture<bool> onSearch(const QString &text);
    QFuture<bool> onSearchBarRefresh();
    void onSwitch(bool grid);
    // Opens the range picker below `context`; the future ends when the picker has closed and its range,
    // if any, is applied.
    QFuture<void> onDate(QWidget *context);
    QFuture<bool> onDateClear();
    QFuture<bool> onPageChange(int index);
    // `row` indexes `templates`.
    void onCheckOne(int row);
    void onCheckAll();
    void updateCheckCount();
    QFuture<void> onDeleteOne(const TemplateBean &record);
    QFuture<void> onDeleteSome();
    QFuture<bool> deleteRefresh(bool minus = false);
    QFuture<void> onTapScene(const TemplateBean &record);
    // True when the record must not be opened: its file is unreadable, and its deletion was offered.
    QFuture<bool> checkFileError(const TemplateBean &record);
    // Typed but uncommitted text is dropped when the field loses focus.
    void textFocusNodeChange();
    void updateUI();

private:
    // The search text and date range as the record table reads them.
    TemplateQuery filter() const;
    void toast(const char *key) const;

    EventBus &bus_;
    OverlayManager &overlay_;
    EventSubscription subscription_;
    // Only the latest load's rows are shown, whatever order the loads end in.
    quint64 latestLoad_ = 0;
};
