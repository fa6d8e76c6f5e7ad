#include "views/cloud/doc/cloud_doc_util.h"

#include "app/utils/setting_write.h"
#include "views/cloud/doc/app_fun_action.h"
#include "views/cloud/util/cloud_search_util.h"

#include "app/bean/doc_page_bean.h"
#include "app/bean/file_doc_net_type.h"
#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/file_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/user_util.h"
#include "async/future_await.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/subview/scene_check_bar.h"

#include <QPointer>

#include <algorithm>

namespace {

struct Kind {
    FileDocType docType = FileDocType::other;
    const QStringList *extensions = nullptr; // file kinds only
};

Kind kindOf(AppFun fun)
{
    switch (fun) {
    case AppFun::pdf:
        return {FileDocType::pdf, &FileUtil::suffix_pdf()};
    case AppFun::excel:
        return {FileDocType::excel, &FileUtil::suffix_excel()};
    case AppFun::csv:
        return {FileDocType::csv, &FileUtil::suffix_csv()};
    case AppFun::my_sql:
        return {FileDocType::my_sql};
    case AppFun::sql_server:
        return {FileDocType::sql_server};
    case AppFun::postgres_sql:
        return {FileDocType::postgres_sql};
    default:
        return {};
    }
}

} // namespace

CloudDocUtil::CloudDocUtil(EventBus &bus, QObject *parent) : CloudDocUtil(bus, Options{}, parent) {}

CloudDocUtil::CloudDocUtil(EventBus &bus, Options options, QObject *parent)
    : QObject(parent), showCheck(options.showCheck), fromOpen(options.fromOpen), bus_(bus)
{
}

CloudDocUtil::~CloudDocUtil()
{
    onClose();
}

void CloudDocUtil::convertDocType()
{
    const Kind kind = kindOf(fun);
    docType = kind.docType;
    extensions = kind.extensions ? *kind.extensions : QStringList();
    isDatabase = netSqlTypeOfFileDocType(docType).has_value();
    isData = isDatabase || docType == FileDocType::excel || docType == FileDocType::csv;
    isUpload = kind.extensions != nullptr;
    isAdd = isDatabase;
}

void CloudDocUtil::loadConfig()
{
    convertDocType();
    subscription_ = bus_.onAll([this](const BusMessage &message) {
        // The dialog's list hears only the dialog's own search bar, the cloud page's lists only the page's.
        std::optional<bool> grid;
        std::optional<QString> search;
        bool refresh = false;
        if (fromOpen) {
            if (const auto *switched = message.as<SearchBarGridCloudOpenEvent>())
                grid = switched->data;
            else if (const auto *searched = message.as<SearchBarSearchCloudOpenEvent>())
                search = searched->data;
            refresh = message.is<SearchBarRefreshCloudOpenEvent>();
        } else {
            if (const auto *switched = message.as<SearchBarGridCloudEvent>())
                grid = switched->data;
            else if (const auto *searched = message.as<SearchBarSearchCloudEvent>())
                search = searched->data;
            refresh = message.is<SearchBarRefreshCloudEvent>();
        }
        if (const auto *changed = message.as<CloudDocRefreshEvent>()) {
            if (changed->data == docType)
                reloadPage();
        } else if (grid) {
            if (*grid != isGrid) {
                isGrid = *grid;
                updateUI();
            }
        } else if (search) {
            keyword = *search;
            isSearched = true;
            onRefresh();
        } else if (refresh || message.is<UserChangeEvent>()) {
            onRefresh();
        } else if (message.is<UnitChangeEvent>()) {
            updateUI();
        }
    });
}

QFuture<bool> CloudDocUtil::loadData()
{
    return loadTemplateData();
}

QUrlQuery CloudDocUtil::query() const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pn"), QString::number(page));
    query.addQueryItem(QStringLiteral("ps"), QString::number(pageSize));
    query.addQueryItem(QStringLiteral("kw"), keyword);
    query.addQueryItem(QStringLiteral("orderdirection"), QStringLiteral("DESC"));
    if (const std::optional<QString> type = netSqlTypeOfFileDocType(docType)) {
        query.addQueryItem(QStringLiteral("type"), *type);
    } else {
        for (const QString &extension : extensions)
            query.addQueryItem(QStringLiteral("extension"), extension);
    }
    return query;
}

QFuture<bool> CloudDocUtil::loadTemplateData()
{
    const quint64 load = ++latestLoad_;
    if (!UserUtil::isLogin()) {
        isLoading = false;
        documents.clear();
        updateCheckCount();
        updateUI();
        return QtFuture::makeReadyFuture(true);
    }
    isLoading = true;
    if (documents.isEmpty())
        updateUI();
    NetClient::Options options;
    options.queryParameters = query();
    return netClient()
        .get<DocPageBean>(QLatin1String(path), [](const NetClient::Json &data) { return DocPageBean::fromJson(data); },
                          options)
        .then(this, [this, load](const std::optional<DocPageBean> &answer) {
            if (load != latestLoad_)
                return true;
            isLoading = false;
            isSearched = false;
            // A failed request leaves no rows of an earlier page behind.
            totalPage = answer ? std::max(1, int(answer->total_page)) : 1;
            documents = answer ? answer->list : QList<DocBean>();
            updateCheckCount();
            updateUI();
            return true;
        });
}

QFuture<bool> CloudDocUtil::reloadPage()
{
    if (totalPage == 1 || page == 1)
        co_return co_await onRefresh();
    const QPointer<CloudDocUtil> self(this);
    co_await loadData();
    // Only a page that came back empty (its last documents deleted) steps back; a rename, copy or upload
    // leaves the user where they were.
    while (self && documents.isEmpty() && page > 1 && UserUtil::isLogin()) {
        page = std::min(page - 1, totalPage);
        co_await loadData();
    }
    co_return true;
}

QFuture<bool> CloudDocUtil::onRefresh()
{
    page = 1;
    return loadData();
}

QFuture<bool> CloudDocUtil::onPageChange(int index)
{
    page = index + 1;
    updateUI();
    return showLoading(loadData()).then([](const BNLoadingResult<bool> &) { return true; });
}

void CloudDocUtil::onCheckOne(int row)
{
    if (scene_check::checkOne(documents, row, isCheckAll, checkCount))
        updateUI();
}

void CloudDocUtil::onCheckAll()
{
    if (scene_check::checkAll(documents, isCheckAll, checkCount))
        updateUI();
}

void CloudDocUtil::updateCheckCount()
{
    scene_check::countChecked(documents, isCheckAll, checkCount);
}

void CloudDocUtil::onTapScene(QWidget *context, const DocBean &doc)
{
    if (fromOpen) {
        dismissCloudDocOpenDialog(QVariant::fromValue(doc));
        return;
    }
    AppFunAction::goDoc(bus_, doc, docType, context);
}

void CloudDocUtil::onMore(QWidget *moreButton, int row)
{
    if (row < 0 || row >= documents.size())
        return;
    documents[row].moreMenuOpen = true;
    updateUI();
    const DocBean &doc = documents.at(row);
    CloudDocMoreOptions options;
    options.showCopy = options.showDownload = options.showOpen = options.showRename = !doc.isSQL();
    // The list may have been reloaded while the menu was open: the document is found again by its id.
    showCloudDocMoreDialog(moreButton, doc, docType, [self = QPointer<CloudDocUtil>(this), id = doc.id] {
        if (!self)
            return;
        for (DocBean &shown : self->documents) {
            if (shown.id == id)
                shown.moreMenuOpen = false;
        }
        self->updateUI();
    }, options);
}

QFuture<bool> CloudDocUtil::onUpload()
{
    // The list may be gone when the upload ends; the bus is the application's.
    EventBus &bus = bus_;
    const std::optional<PickedFile> file = PickUtil::pickDoc(docType);
    if (!file)
        co_return false;
    const FileDocType kind = docType;
    const std::optional<DocBean> uploaded = co_await FileUtil::uploadDoc(file->bytes, file->name, file->path, file->size, kind);
    if (!uploaded)
        co_return false;
    bus.fire(CloudDocRefreshEvent{kind});
    co_return true;
}

QFuture<bool> CloudDocUtil::onAdd(QWidget *)
{
    EventBus &bus = bus_;
    // The dialog fires the list's refresh itself once the connection is registered.
    const std::optional<DocBean> added = co_await showAddDataSourceFileDialog(std::nullopt, docType);
    if (!added)
        co_return false;
    bus.fire(CloudDocDetailShowEvent{std::make_shared<const DocBean>(*added)});
    co_return true;
}

QFuture<bool> CloudDocUtil::onDelete()
{
    const QPointer<CloudDocUtil> self(this);
    if (!co_await scene_check::confirmDelete(QStringLiteral("dialog_file_delete"), QStringLiteral("dialog_file_delete_tip"))
        || !self)
        co_return false;
    co_return co_await AppOverlay::behindLoading(deleteSome());
}

QFuture<bool> CloudDocUtil::deleteSome()
{
    EventBus &bus = bus_;
    QStringList ids;
    for (const DocBean &doc : documents) {
        if (doc.listSelected)
            ids << doc.id;
    }
    const FileDocType kind = docType;
    const std::optional<FileDocType> sqlKind = isDatabase ? std::optional(kind) : std::nullopt;
    const bool deleted = co_await FileUtil::docCloudDelete(ids, sqlKind);
    if (!deleted)
        co_return false;
    AppOverlay::toastKey(QStringLiteral("success_delete"));
    SettingWrite::logged(CacheUtil::removeImportDataSource(ids), "the recent data sources without the deleted ones");
    bus.fire(CloudDocRefreshEvent{kind});
    co_return true;
}

void CloudDocUtil::onClose()
{
    subscription_.cancel();
}

void CloudDocUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}
