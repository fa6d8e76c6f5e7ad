#include "views/template/new_template/data_source_links.h"

#include "app/net/net_client.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "async/future_await.h"
#include "kesql/fkesqlt_manager.h"
#include "views/template/data_source/import/import_data_source_bean.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// What a finished read gave; a failed or cancelled read gives nothing, its reason already logged or shown.
template <class T>
std::optional<T> readOrNone(const QFuture<std::optional<T>> &future, const char *what)
{
    try {
        return resultOf(future, std::optional<T>());
    } catch (const std::exception &error) {
        qWarning("%s failed: %s", what, error.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
    return std::nullopt;
}

// The user's document of that id as the server lists it now: an answer holding none when the server has no
// such document any more, no answer when the server could not be asked. The list of all the user's documents,
// since the document may have been renamed since the label was bound to it.
QFuture<std::optional<std::optional<DocBean>>> lookUp(const QString &id)
{
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("name"), QString());
    // The caller says what a failure means for the label.
    options.showErrorToast = false;
    return NetClient::instance()
        .get<Json>(QStringLiteral("/api/v1/document/list"), {}, options)
        .then([id](const std::optional<Json> &data) -> std::optional<std::optional<DocBean>> {
            if (!data || !data->is_array())
                return std::nullopt;
            for (const Json &document : *data) {
                if (!document.is_object())
                    continue;
                DocBean found = DocBean::fromJson(document);
                if (found.id == id)
                    return std::optional<DocBean>(std::move(found));
            }
            return std::optional<DocBean>();
        });
}

} // namespace

std::optional<DataSourceLink> DataSourceLinks::linkOf(const std::optional<ImportDataSourceBean> &bound)
{
    if (!bound || bound->breakLink || bound->docBean.link.isEmpty())
        return std::nullopt;
    DataSourceLink link;
    link.docBean = bound->docBean;
    link.sheetName = bound->sheetName;
    link.allSheets = bound->allSheets;
    for (qsizetype i = 0; i < bound->rowDataList.size(); ++i) {
        if (bound->rowDataList.at(i).selected)
            link.rows << int(i);
    }
    if (link.rows.isEmpty())
        return std::nullopt;
    return link;
}

QFuture<LinkedSheet> DataSourceLinks::read(DataSourceLink link)
{
    const QString name = link.docBean.name;
    const std::optional<QString> sheetName = link.sheetName.isEmpty() ? std::nullopt : std::optional(link.sheetName);
    const QString fileUnread = LocaleTextUtil::text(QStringLiteral("hint_data_source_unread")).replace(QStringLiteral("%s"), name);
    if (!link.docBean.isSQL()) {
        LinkedSheet linked;
        linked.docBean = link.docBean;
        if (!link.docBean.id.isEmpty()) {
            const QFuture<std::optional<std::optional<DocBean>>> asking = lookUp(link.docBean.id);
            co_await whenDone(asking);
            const std::optional<std::optional<DocBean>> answer = readOrNone(asking, "looking up a linked document");
            if (!answer) {
                linked.found = LinkedSheet::Found::lastCopy;
            } else if (!*answer) {
                linked.found = LinkedSheet::Found::deleted;
                linked.why = LocaleTextUtil::text(QStringLiteral("hint_data_source_deleted")).arg(name);
                co_return linked;
            } else {
                linked.found = (*answer)->link == link.docBean.link ? LinkedSheet::Found::same : LinkedSheet::Found::replaced;
                linked.docBean = **answer;
            }
        }
        const QFuture<std::optional<DataSourceBean>> reading = FileUtil::docCloudReadSheet(linked.docBean, sheetName);
        co_await whenDone(reading);
        linked.sheet = readOrNone(reading, "reading a linked sheet");
        if (!linked.sheet)
            linked.why = fileUnread;
        co_return linked;
    }
    // The password never leaves this computer's store, so the link has none of its own.
    const SQLConnectionBean connection =
        SQLConnectionBean::fromDocBean(link.docBean).copy(CacheUtil::readSqlPassword(link.docBean.id));
    const QString unreachable = LocaleTextUtil::text(QStringLiteral("hint_data_source_sql_unreachable")).arg(name);
    // The table list first, so that a database that does not answer and a table that is gone are told apart.
    const QFuture<std::optional<QStringList>> listing = FkesqltManager::instance().queryAllSheets(connection);
    co_await whenDone(listing);
    const std::optional<QStringList> tables = readOrNone(listing, "listing a linked database's tables");
    LinkedSheet linked;
    linked.docBean = link.docBean;
    if (!tables) {
        linked.why = unreachable;
        co_return linked;
    }
    if (sheetName && !tables->contains(*sheetName)) {
        linked.why = LocaleTextUtil::text(QStringLiteral("hint_data_source_table_gone")).arg(name, *sheetName);
        co_return linked;
    }
    const QFuture<std::optional<DataSourceBean>> reading = FkesqltManager::instance().querySheetData(connection, sheetName);
    co_await whenDone(reading);
    linked.sheet = readOrNone(reading, "reading a linked table");
    if (linked.sheet && linked.sheet->sheets.isEmpty())
        linked.sheet->sheets = *tables;
    if (!linked.sheet)
        linked.why = unreachable;
    co_return linked;
}
