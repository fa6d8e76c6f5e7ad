// What every paged list of templates keeps the same way: the page asked for and the page count of the last
// answer, the loading flag, page changes behind the loading overlay, the page shown again after a deletion,
// and that only the latest load's answer is shown, whatever order the answers come in.
#pragma once

#include "app/bean/template_page_bean.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;
struct TemplateMoreOptions;

class TemplatePageList : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    int page = 1; // counted from 1
    qint64 totalPage = 1;
    bool isLoading = false;
    bool isGrid = true;
    QString keyword;
    // `moreMenuOpen` marks the template whose more-menu is open.
    QList<TemplateBean> templates;
    std::function<void()> onUpdate;

    // Loads `page`; ends with true once that page is shown or a newer load took over.
    virtual QFuture<bool> loadData() = 0;
    // Page 1 again.
    virtual QFuture<bool> onRefresh();
    // The same page again, behind the loading overlay.
    QFuture<bool> onSearchBarRefresh();
    // `index` counts from 0; the page loads behind the loading overlay.
    QFuture<bool> onPageChange(int index);
    void updateUI();

    // The page to load again after templates were deleted, or none when the list starts again from page 1
    // (it showed its first or only page). A later page steps back one when its only template went.
    static std::optional<int> pageAfterDelete(int page, qint64 totalPage, qsizetype shown);

protected:
    explicit TemplatePageList(QObject *parent = nullptr);

    // How a load ended, for what a list keeps besides the page.
    enum class LoadOutcome { signedOut, failed, answered };

    // Reloads after templates were deleted, by pageAfterDelete.
    void reloadAfterDelete();
    // Starts a load; an answer applies only while its number is still the latest.
    quint64 startLoad() { return ++latestLoad_; }
    bool isLatest(quint64 load) const { return load == latestLoad_; }
    // Loads `page` of the signed-in user's cloud templates with `extra` query keys; signed out, the list
    // empties without a request.
    QFuture<bool> loadMyTemplates(const QList<std::pair<QString, QString>> &extra = {});
    // Sends the request for `load` and shows the page it answers: its templates and page count, or, when no
    // answer came, an empty list of one page, so that no rows of an earlier page stay behind.
    QFuture<bool> showAnswer(quint64 load, const std::function<QFuture<std::optional<TemplatePageBean>>()> &request);
    // Called once a load has changed the list, before the rebuild.
    virtual void pageTaken(LoadOutcome outcome);
    // Opens the more menu of the template in `row` of `templates` at `moreButton`; the row is marked while the
    // menu is open.
    void openMoreMenu(QWidget *moreButton, int row, const TemplateMoreOptions &options);

private:
    quint64 latestLoad_ = 0;
};
