/*
 * Keeps one page of recent templates in step with the local database and with the events on the
 * bus. Every reload ends in loadTemplateData, which replaces the rows when the read finishes and
 * then calls onUpdate, so the view only draws the public fields. Opening and the more menu first
 * pass through checkFileError. Deleting works in a circle: deleteSome fires a delete event, and
 * the list hears that same event in onDeleted and picks the page to reload.
 */
#include "views/template/local/template_local_page_util.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/db/app_database.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/save_util.h"
#include "app/utils/template_util.h"
#include "async/future_await.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"
#include "views/template/subview/scene_check_bar.h"

#include <QApplication>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

// False, with the row and its relations kept, when the database refuses to let the row go.
bool deleteLocal(const TemplateBean &bean)
{
    // The relations are removed only after the row is gone, so a refused delete leaves the
    // template whole.
    if (!LocalTemplates::remove(bean.db_id, bean.db_filePath, bean.db_fileBookmark, bean.id)) {
        qWarning() << "template" << bean.db_id << "could not be deleted from the template database";
        return false;
    }
    SaveUtil::removeRelativeTemplate(bean);
    return true;
}

} // namespace

TemplateLocalPageUtil::TemplateLocalPageUtil(TemplateLocalPageType pageType, bool isSearch, EventBus &bus,
                                             QObject *parent)
    : QObject(parent), pageType(pageType), isSearch(isSearch), bus_(bus)
{
    // The constructor's parameters hide the fields of the same name, so the handler reaches those
    // fields through this->. Grid and refresh events carry a page type name and are ignored when
    // it belongs to the other place.
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        if (message.is<CloudCountEvent>() || message.is<UnitChangeEvent>()) {
            updateUI();
        } else if (const auto *grid = message.as<SearchBarGridTemplateLocalEvent>()) {
            // The list of search results follows the grid switch too, but leaves the bar's refresh
            // to the plain list.
            if (grid->pageType == templateLocalPageTypeName(this->pageType) && grid->isGrid != isGrid) {
                isGrid = grid->isGrid;
                updateUI();
            }
        } else if (const auto *refresh = message.as<SearchBarRefreshTemplateLocalEvent>()) {
            if (refresh->pageType == templateLocalPageTypeName(this->pageType) && !this->isSearch)
                onSearchBarRefresh();
        } else if (const auto *saved = message.as<TemplateUtilLocalRefreshEvent>()) {
            // The row is patched in place without a reload, so the page and the ticks stay as they
            // are.
            if (saved->data && takeCloudState(templates, *saved->data))
                updateUI();
        } else if (message.is<TemplateLocalDeleteEvent>()) {
            onDeleted();
        } else if (message.is<TemplateLocalRefreshEvent>() || message.is<UserChangeEvent>()) {
            onRefresh();
        }
    });
}

QFuture<QList<TemplateBean>> TemplateLocalPageUtil::loadLocalTemplateData() const
{
    TemplateQuery query;
    query.title = keyword;
    return readTemplatePage(query, page);
}

bool TemplateLocalPageUtil::takeCloudState(QList<TemplateBean> &templates, const TemplateBean &saved)
{
    for (TemplateBean &bean : templates) {
        if (bean.db_id == saved.db_id) {
            bean.id = saved.id;
            bean.db_saveNet = saved.db_saveNet;
            bean.visibility = saved.visibility;
            return true;
        }
    }
    return false;
}

QFuture<QList<TemplateBean>> TemplateLocalPageUtil::readTemplatePage(const TemplateQuery &query, int page)
{
    // Pages count from 1 and the database offset from 0: page 1 skips no rows, page 3 skips (3 -
    // 1) * 20 = 40.
    return CacheDBUtil::queryTemplatesOnWorkers(query, (page - 1) * pageSize);
}

QFuture<bool> TemplateLocalPageUtil::loadTemplateData()
{
    // Each load takes the next number and compares it when its rows arrive. If load 2 starts while
    // load 1 is still reading, load 1 finds 1 against 2 and returns false, leaving isLoading true
    // for load 2 to clear.
    const int generation = ++loadGeneration_;
    isLoading = true;
    templates.clear();
    TemplateQuery query;
    query.title = keyword;
    // The count is taken for the same keyword as the rows, and is held back with them until the
    // load proves to be the latest.
    const int pages = int(LocalTemplates::totalPages(query));
    return loadLocalTemplateData().then(this, [this, generation, pages](const QList<TemplateBean> &loaded) {
        // A slower, older load must not overwrite the page or search asked for since.
        if (generation != loadGeneration_)
            return false;
        // An empty database gives 0 pages, yet the list still has a page 1 to stand on.
        totalPage = std::max(1, pages);
        templates = loaded;
        isLoading = false;
        updateCheckCount();
        updateUI();
        return true;
    });
}

QFuture<bool> TemplateLocalPageUtil::loadData()
{
    return loadTemplateData();
}

QFuture<bool> TemplateLocalPageUtil::onRefresh()
{
    // Goes back to the first page, unlike onSearchBarRefresh, which reads the current page again.
    page = 1;
    return loadData();
}

QFuture<bool> TemplateLocalPageUtil::onSearchBarRefresh()
{
    return loadData();
}

QFuture<bool> TemplateLocalPageUtil::onPageChange(int index)
{
    // The page bar counts from 0: index 2 becomes page 3. The view is updated once before the
    // read, so the new page number shows at once, and again when the rows arrive.
    page = index + 1;
    updateUI();
    return loadData();
}

void TemplateLocalPageUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}

void TemplateLocalPageUtil::updateCheckCount()
{
    scene_check::countChecked(templates, isCheckAll, checkCount);
}

void TemplateLocalPageUtil::onCheckOne(int index)
{
    if (scene_check::checkOne(templates, index, isCheckAll, checkCount))
        updateUI();
}

void TemplateLocalPageUtil::onCheckAll()
{
    if (scene_check::checkAll(templates, isCheckAll, checkCount))
        updateUI();
}

// The answer is true for every template whose file is unavailable, also when the user declines the
// deletion, because it still cannot be opened. A readable one answers false at once, without a
// dialog. The bus is held by reference until the dialog is answered, so it must live that long.
QFuture<bool> TemplateLocalPageUtil::checkFileError(TemplateBean bean, EventBus &bus)
{
    if (!bean.localFileError)
        return readyFuture(false);
    return scene_check::confirmDelete(QStringLiteral("dialog_template_unavailable"),
                                      QStringLiteral("dialog_template_unavailable_tip"))
        .then(qApp, [bean, &bus](bool yes) {
            if (yes) {
                if (!deleteLocal(bean))
                    AppOverlay::toastKey(QStringLiteral("failure_delete"));
                // Fired even when the delete failed; listening lists then read page 1 again and
                // show what the database really holds.
                bus.fire(TemplateLocalRefreshEvent{std::make_shared<TemplateBean>(bean)});
            }
            return true;
        });
}

void TemplateLocalPageUtil::onTapScene(int index)
{
    if (index < 0 || index >= templates.size())
        return;
    // A copy, because a reload may clear or replace the rows while the dialog is open.
    const TemplateBean bean = templates[index];
    const bool fromOpen = pageType == TemplateLocalPageType::open;
    // Opening needs nothing of this list, so it goes on even when the list is gone meanwhile.
    checkFileError(bean, bus_).then(qApp, [bean, fromOpen](bool unavailable) {
        if (unavailable)
            return;
        if (fromOpen)
            dismissTemplateOpenDialog();
        // The tick and the open-menu mark belong to the list, so the editor's copy starts without
        // them.
        TemplateBean copy = bean.copyNew();
        copy.listSelected = false;
        copy.moreMenuOpen = false;
        MainLogic::openTemplate(copy);
    });
}

void TemplateLocalPageUtil::onMore(QWidget *context, int index)
{
    if (index < 0 || index >= templates.size())
        return;
    const TemplateBean bean = templates[index];
    // The more button may be destroyed by a redraw while the dialog waits; without it there is
    // nothing to hang the menu on.
    const QPointer<QWidget> anchor(context);
    checkFileError(bean, bus_).then(this, [this, bean, anchor](bool unavailable) {
        if (unavailable || !anchor)
            return;
        const QPointer<TemplateLocalPageUtil> self(this);
        // Finds the row by its database id and not by index, since the list may have been reloaded
        // while the menu was open. The closure outlives this call, so it checks that the list
        // still exists.
        const auto flagOpen = [self, dbId = bean.db_id](bool open) {
            if (!self)
                return;
            for (TemplateBean &shown : self->templates) {
                if (shown.db_id == dbId)
                    shown.moreMenuOpen = open;
            }
            self->updateUI();
        };
        flagOpen(true);
        TemplateMoreOptions options;
        options.fromOpen = pageType == TemplateLocalPageType::open;
        options.showOpenFilePath = true;
        options.showCopy = false;
        // The mark set above is taken back by the closing callback, which needs the same closure.
        showTemplateMoreDialog(anchor, [flagOpen] { flagOpen(false); }, bean, options);
    });
}

bool TemplateLocalPageUtil::cannotDeleteSome()
{
    return scene_check::refuseDeletingTicked(templates);
}

QFuture<void> TemplateLocalPageUtil::onDelete()
{
    // A refusal comes before the question, so the user is not asked to confirm a deletion that
    // will not happen.
    if (cannotDeleteSome())
        co_return;
    const QPointer<TemplateLocalPageUtil> self(this);
    // The list may be destroyed while the dialog is open. The check on self runs after the wait,
    // and deleteSome must not be called without it.
    if (!co_await scene_check::confirmDelete(QStringLiteral("template_delete"), QStringLiteral("dialog_delete_record")) || !self)
        co_return;
    co_await AppOverlay::behindLoading(deleteSome());
}

QFuture<bool> TemplateLocalPageUtil::deleteSome()
{
    // Held by the frame: the answer may come after this list went.
    EventBus &bus = bus_;
    QList<TemplateBean> checked;
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const TemplateBean &bean : templates) {
        if (!bean.listSelected)
            continue;
        checked << bean;
        // Only templates that have a cloud id and are not public are sent to the server. Of three
        // ticked ones, a non-public with an id, a public with an id and one without an id, one id
        // is sent while all three go from the local database.
        if (bean.visibility != QLatin1String("PUBLIC") && !bean.id.isEmpty())
            ids.push_back(bean.id.toStdString());
    }
    // Noted before the rows go, for onDeleted to read when the event below arrives. The empty test
    // keeps an empty page, where 0 equals 0, from counting as a whole page deleted.
    deletedWholePage_ = !checked.isEmpty() && checked.size() == templates.size();
    bool cloudRemoved = true;
    if (!ids.empty()) {
        NetClient::Options options;
        // The toast at the end reports a failure, so the request shows none of its own.
        options.showErrorToast = false;
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["ids"] = std::move(ids);
        const std::optional<NetResponse> answer =
            co_await netClient().post<NetResponse>(QStringLiteral("/api/v1/template/remove"), body, {}, options);
        // No answer at all counts as a failure, like an answer that reports one.
        cloudRemoved = answer && !answer->failure();
        if (cloudRemoved)
            bus.fire(TemplateNetDeleteEvent{});
    }
    // The local copies go whatever the cloud answered; the user is told when the cloud kept its copies.
    bool localRemoved = true;
    for (const TemplateBean &bean : checked)
        localRemoved = deleteLocal(bean) && localRemoved;
    bus.fire(TemplateLocalDeleteEvent{});
    AppOverlay::toastKey(cloudRemoved && localRemoved ? QStringLiteral("success_delete")
                                                      : QStringLiteral("failure_delete"));
    // True says that the deletion ran to its end; whether everything went is told only by the
    // toast.
    co_return true;
}

void TemplateLocalPageUtil::onDeleted()
{
    const bool wholePage = deletedWholePage_;
    // Cleared at once, so a later delete event fired from elsewhere is not taken for this list's
    // own.
    deletedWholePage_ = false;
    if (totalPage == 1 || page == 1) {
        onRefresh();
        return;
    }
    // The last row of a page took the page with it. With one row on page 3, or all of its rows
    // ticked, the list moves to page 2; otherwise it reads page 3 again, filled up from the rows
    // behind it.
    if (templates.size() == 1 || wholePage)
        --page;
    loadData();
}
