/*
 * Loads one classification's templates page by page, keeps the default template of the current
 * function, and connects the search bar with the list. loadData() picks the source by the
 * classification id: the local store, the user's own cloud templates or the scene query. Bus
 * events reload the list or just update the views, and the local and cloud events count only while
 * their own source is shown. The search controller reaches the list directly through pageUtil,
 * which must be set before a search, or through the bus.
 */
#include "views/template/scene/content/template_content_util.h"

#include "app/bean/template_page_bean.h"
#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/setting_write.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/local/template_local_page_util.h"

#include <QApplication>
#include <QUrlQuery>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// The same template by its local id or its cloud id, whichever the first one has.
bool sameTemplate(const TemplateBean &one, const TemplateBean &other)
{
    // Empty ids are skipped, because two templates that both lack a cloud id would otherwise count
    // as the same one.
    return (!one.db_id.isEmpty() && one.db_id == other.db_id) || (!one.id.isEmpty() && one.id == other.id);
}

} // namespace

QString templateContentPageTypeName(TemplateContentPageType)
{
    // The search bar and the list both take the name from here, so the checks on incoming events
    // compare equal strings.
    return QStringLiteral("open");
}

TemplateContentUtil::TemplateContentUtil(EventBus &bus, Setting<SettingForm::text> sceneFirst, QObject *parent)
    : TemplatePageList(parent), bus_(bus), sceneFirst_(sceneFirst)
{
    // The handler captures a bare this and must not run once this object is gone; onClose()
    // cancels the subscription.
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        const QString ownName = templateContentPageTypeName(pageType);
        if (message.is<UserChangeEvent>()) {
            onRefresh();
        } else if (message.is<UnitChangeEvent>()) {
            updateUI();
        } else if (const auto *grid = message.as<SearchBarGridTemplateContentEvent>()) {
            // An event that repeats the current choice is ignored, which saves a needless update,
            // and so is one that names another page type.
            if (grid->pageType == ownName && grid->isGrid != isGrid) {
                isGrid = grid->isGrid;
                updateUI();
            }
        } else if (const auto *refresh = message.as<SearchBarRefreshTemplateContentEvent>()) {
            if (refresh->pageType == ownName)
                onSearchBarRefresh();
        } else if (message.is<TemplateLocalRefreshEvent>()) {
            if (isLocal())
                onRefresh();
        } else if (message.is<TemplateLocalDeleteEvent>()) {
            if (isLocal())
                reloadAfterDelete();
        } else if (const auto *saved = message.as<TemplateUtilLocalRefreshEvent>()) {
            // Updates the rows without a reload, so the page number stays. The order of the checks
            // matters: saved->data is tested before it is dereferenced.
            if (isLocal() && saved->data && TemplateLocalPageUtil::takeCloudState(templates, *saved->data))
                updateUI();
        } else if (message.is<TemplateNetRefreshEvent>()) {
            if (isNet())
                onRefresh();
        } else if (message.is<TemplateNetDeleteEvent>()) {
            if (isNet())
                reloadAfterDelete();
        }
    });
}

bool TemplateContentUtil::isLocal() const
{
    return mClassification.id == QLatin1String(localId);
}

bool TemplateContentUtil::isNet() const
{
    return mClassification.id == QLatin1String(netId);
}

bool TemplateContentUtil::isScene() const
{
    // Whatever is not one of the two fixed ids counts as a scene, even an empty id, for which
    // loadSceneTemplateData() sends no classification.
    return !isLocal() && !isNet();
}

void TemplateContentUtil::setNewData(const ClassificationBean &classification, const QString &code, AppFun function)
{
    // The old rows go before the new load starts, so isOffered() turns down a late tap on one of
    // them unless it is the default.
    templates.clear();
    mClassification = classification;
    filterCode = code;
    fun = function;
    // Read with the fun set just above, since the default belongs to the function and not to the
    // classification. It is in place before onRefresh() can update the page.
    defaultTemplate = CacheUtil::getTemplateFill(fun);
    onRefresh();
}

QFuture<bool> TemplateContentUtil::onRefresh()
{
    // The loaders read page when they build their query, so it has to be reset before the load
    // starts.
    page = 1;
    return onSearchBarRefresh();
}

QFuture<bool> TemplateContentUtil::loadData()
{
    if (isLocal())
        return loadTemplateData();
    if (isNet())
        return loadNetTemplateData();
    return loadSceneTemplateData();
}

QFuture<bool> TemplateContentUtil::loadTemplateData()
{
    // Each load takes a number first; once a newer load has started, isLatest() fails for this one
    // and its rows are dropped.
    const quint64 load = startLoad();
    isLoading = true;
    // The list is emptied and marked as loading before the read, so until the rows arrive only the
    // default can be chosen.
    templates.clear();
    updateUI();
    TemplateQuery query;
    query.title = keyword;
    query.customized = 1;
    const qint64 pages = LocalTemplates::totalPages(query);
    // With this as context the continuation runs in this object's thread, where it may change the
    // members and update the views.
    return loadLocalTemplateData().then(this, [this, load, pages](const QList<TemplateBean> &rows) {
        // An overtaken load leaves templates, totalPage and isLoading alone, since they now belong
        // to the newer load.
        if (!isLatest(load))
            return true;
        // An empty store still counts as one page: 0 becomes 1, while 4 stays 4.
        totalPage = std::max<qint64>(1, pages);
        templates = rows;
        isLoading = false;
        updateUI();
        return true;
    });
}

QFuture<QList<TemplateBean>> TemplateContentUtil::loadLocalTemplateData() const
{
    // The filter has to equal the one loadTemplateData() counts pages with, or totalPage would not
    // fit the rows.
    TemplateQuery query;
    query.title = keyword;
    query.customized = 1;
    return TemplateLocalPageUtil::readTemplatePage(query, page);
}

QFuture<bool> TemplateContentUtil::loadNetTemplateData()
{
    return loadMyTemplates({{QStringLiteral("customized"), QStringLiteral("1")}});
}

QFuture<bool> TemplateContentUtil::loadSceneTemplateData()
{
    const quint64 load = startLoad();
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("pn"), QString::number(page));
    options.queryParameters.addQueryItem(QStringLiteral("ps"), QString::number(pageSize));
    // Empty values are left out instead of being sent blank. Page 2 of classification 7 without
    // keyword or filter asks for pn=2, classifications=7 and customized=1 beside the page size.
    if (!mClassification.id.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("classifications"), mClassification.id);
    if (!keyword.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("kw"), keyword);
    options.queryParameters.addQueryItem(QStringLiteral("customized"), QStringLiteral("1"));
    if (!filterCode.isEmpty())
        options.queryParameters.addQueryItem(QStringLiteral("feature"), filterCode);
    // A searched or filtered page is not the scene's first page the gallery shows before its own answer.
    const bool firstScene = page == 1 && keyword.isEmpty() && filterCode.isEmpty()
                            && mClassification.id == sceneFirst_.get();
    // options and firstScene are captured by value, so the request does not depend on this
    // function's locals when showAnswer() runs it.
    return showAnswer(load, [this, load, options, firstScene] {
        return netClient()
            .get<TemplatePageBean>(QLatin1String(scenePath),
                                   [](const NetClient::Json &data) { return TemplatePageBean::fromJson(data); }, options)
            .then(this, [this, load, firstScene](const std::optional<TemplatePageBean> &answer) {
                // An empty answer, or one overtaken by a newer load, leaves the cached first page
                // as it was. The answer itself is passed on unchanged either way.
                if (answer && firstScene && isLatest(load))
                    SettingWrite::logged(CacheUtil::setSceneFirstTemplates(answer->list),
                                         "the first scene's templates");
                return answer;
            });
    });
}

bool TemplateContentUtil::checkFill(const TemplateBean &templateBean) const
{
    return defaultTemplate && sameTemplate(*defaultTemplate, templateBean);
}

void TemplateContentUtil::onDefault(const TemplateBean &templateBean)
{
    // Works as a toggle: choosing A twice ends with no default, choosing A and then B ends with B.
    // The member changes first and the write is not waited for, so the update below shows the new
    // state at once.
    if (checkFill(templateBean)) {
        defaultTemplate.reset();
        SettingWrite::told(CacheUtil::removeTemplateFill(fun), "the fill's default template");
    } else {
        defaultTemplate = templateBean;
        SettingWrite::told(CacheUtil::setTemplateFill(templateBean, fun), "the fill's default template");
    }
    updateUI();
}

bool TemplateContentUtil::isOffered(const TemplateBean &templateBean) const
{
    if (checkFill(templateBean))
        return true;
    return std::any_of(templates.begin(), templates.end(),
                       [&](const TemplateBean &listed) { return sameTemplate(listed, templateBean); });
}

QFuture<void> TemplateContentUtil::onTapScene(const TemplateBean &templateBean)
{
    // A tap that reaches a cell of a list already replaced (another classification, page or search) chooses
    // nothing: the template is no longer what the pane offers.
    if (!isOffered(templateBean))
        return QtFuture::makeReadyFuture();
    const bool closes = pageType == TemplateContentPageType::open;
    // The continuation runs on qApp with copies instead of this, so the choice still closes the
    // dialog if this object goes away while the file is being checked.
    return checkFileError(templateBean).then(qApp, [templateBean, closes](bool unavailable) {
        if (!unavailable && closes)
            dismissTemplateSceneDialog(templateBean);
    });
}

QFuture<bool> TemplateContentUtil::checkFileError(const TemplateBean &templateBean)
{
    return TemplateLocalPageUtil::checkFileError(templateBean, bus_);
}

void TemplateContentUtil::onClose()
{
    subscription_.cancel();
}

TemplateContentSearchUtil::TemplateContentSearchUtil(EventBus &bus, QObject *parent)
    : SceneSearchBarUtil(parent), bus_(bus)
{
}

void TemplateContentSearchUtil::onSearch(const QString &text)
{
    // The one list filters by the text, or by none, from its first page.
    commit(*pageUtil, text);
    updateUI();
    pageUtil->onRefresh();
}

void TemplateContentSearchUtil::onSwitch(bool grid)
{
    // The list gets no direct call: it takes the new value from the bus event, and only a switch
    // that switchGrid() reports as done is sent.
    if (switchGrid(grid))
        bus_.fire(SearchBarGridTemplateContentEvent{templateContentPageTypeName(pageType), grid});
}

void TemplateContentSearchUtil::onRefresh()
{
    // With a search text the list starts again from page 1. Without one the event makes it call
    // onSearchBarRefresh() directly, without the page being set to 1 first.
    if (!searchText.isEmpty())
        pageUtil->onRefresh();
    else
        bus_.fire(SearchBarRefreshTemplateContentEvent{templateContentPageTypeName(pageType)});
}

void TemplateContentSearchUtil::close()
{
    closeField();
    // The check covers a search bar that is closed before a list was attached.
    if (pageUtil)
        pageUtil->onClose();
}
