/*
 * Runs the load cycle of a paged template list. Refresh, page change and deletion set `page` first
 * and then call the subclass's loadData, because the request reads that field. A load takes a
 * number, raises the loading flag, and on its answer replaces rows and page count before pageTaken
 * and the update callback run.
 */
#include "views/template/subview/template_page_list.h"

#include "app/utils/template_util.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"

#include <QPointer>

TemplatePageList::TemplatePageList(QObject *parent) : QObject(parent) {}

QFuture<bool> TemplatePageList::onRefresh()
{
    page = 1;
    return loadData();
}

QFuture<bool> TemplatePageList::onSearchBarRefresh()
{
    return showLoading(loadData()).then([](const BNLoadingResult<bool> &) { return true; });
}

QFuture<bool> TemplatePageList::onPageChange(int index)
{
    page = index + 1;
    // The new page number shows at once, while the old rows stay until the answer: index 2 asks
    // for page 3.
    updateUI();
    return onSearchBarRefresh();
}

void TemplatePageList::updateUI()
{
    if (onUpdate)
        onUpdate();
}

std::optional<int> TemplatePageList::pageAfterDelete(int page, qint64 totalPage, qsizetype shown)
{
    if (totalPage == 1 || page == 1)
        return std::nullopt;
    // Page 3 showing 1 row gives 2; showing 4 rows it stays 3.
    return shown == 1 ? page - 1 : page;
}

void TemplatePageList::reloadAfterDelete()
{
    const std::optional<int> next = pageAfterDelete(page, totalPage, templates.size());
    if (!next) {
        onRefresh();
        return;
    }
    page = *next;
    loadData();
}

QFuture<bool> TemplatePageList::loadMyTemplates(const QList<std::pair<QString, QString>> &extra)
{
    // Taken before the login check, so a request still under way from before signing out can no
    // longer refill the list.
    const quint64 load = startLoad();
    if (!UserUtil::isLogin()) {
        isLoading = false;
        templates.clear();
        pageTaken(LoadOutcome::signedOut);
        updateUI();
        return QtFuture::makeReadyFuture(true);
    }
    return showAnswer(load, [this, extra] { return TemplateUtil::myTemplates(page, pageSize, keyword, extra); });
}

QFuture<bool> TemplatePageList::showAnswer(quint64 load,
                                           const std::function<QFuture<std::optional<TemplatePageBean>>()> &request)
{
    isLoading = true;
    // Rows already shown stay until the answer; only an empty list is redrawn to show that it is
    // loading.
    if (templates.isEmpty())
        updateUI();
    return request().then(this, [this, load](const std::optional<TemplatePageBean> &answer) {
        // An overtaken load leaves the loading flag alone, as it now belongs to the newer one.
        if (!isLatest(load))
            return true;
        isLoading = false;
        totalPage = answer ? answer->total_page : 1;
        templates = answer ? answer->list : QList<TemplateBean>();
        pageTaken(answer ? LoadOutcome::answered : LoadOutcome::failed);
        updateUI();
        return true;
    });
}

void TemplatePageList::pageTaken(LoadOutcome) {}

void TemplatePageList::openMoreMenu(QWidget *moreButton, int row, const TemplateMoreOptions &options)
{
    if (row < 0 || row >= templates.size())
        return;
    templates[row].moreMenuOpen = true;
    updateUI();
    const QString id = templates[row].id;
    // The list may have been reloaded while the menu was open: the template is found again by its id.
    showTemplateMoreDialog(moreButton, [self = QPointer<TemplatePageList>(this), id] {
        if (!self)
            return;
        for (TemplateBean &shown : self->templates) {
            if (shown.id == id)
                shown.moreMenuOpen = false;
        }
        self->updateUI();
    }, templates[row], options);
}
