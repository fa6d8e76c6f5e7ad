#include "views/template/new_template/data_source_links.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "async/future_await.h"
#include "json_input/json_input.h"
#include "kesql/fkesqlt_manager.h"
#include "views/template/data_source/import/import_data_source_bean.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString keyOf(const QString &labelFile)
{
    return QDir::cleanPath(QFileInfo(labelFile).absoluteFilePath());
}

Json readStore()
{
    QFile file(DataSourceLinks::path());
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    QString why;
    Json json = JsonInput::parse(file.readAll(), &why);
    if (json.is_discarded() || !json.is_object()) {
        qWarning("the data-source links in %s cannot be read: %s", qUtf8Printable(file.fileName()), qUtf8Printable(why));
        return Json::object();
    }
    return json;
}

Json toJson(const DataSourceLink &link)
{
    Json sheets = Json::array();
    for (const QString &sheet : link.allSheets)
        sheets.push_back(sheet.toStdString());
    Json rows = Json::array();
    for (int row : link.rows)
        rows.push_back(row);
    return Json{{"doc", link.docBean.toJson()},
                {"sheet", link.sheetName.toStdString()},
                {"sheets", std::move(sheets)},
                {"rows", std::move(rows)}};
}

std::optional<DataSourceLink> fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto doc = json.find("doc");
    const auto sheet = json.find("sheet");
    const auto sheets = json.find("sheets");
    const auto rows = json.find("rows");
    if (doc == json.end() || !doc->is_object() || sheet == json.end() || !sheet->is_string() || sheets == json.end() ||
        !sheets->is_array() || rows == json.end() || !rows->is_array())
        return std::nullopt;
    DataSourceLink link;
    try {
        link.docBean = DocBean::fromJson(*doc);
    } catch (const std::exception &error) {
        qWarning("a kept data-source link names no document: %s", error.what());
        return std::nullopt;
    }
    link.sheetName = QString::fromStdString(sheet->get<std::string>());
    for (const Json &name : *sheets) {
        if (name.is_string())
            link.allSheets << QString::fromStdString(name.get<std::string>());
    }
    for (const Json &row : *rows) {
        if (!row.is_number_integer() || row.get<std::int64_t>() < 0 || row.get<std::int64_t>() > INT_MAX)
            return std::nullopt;
        link.rows << int(row.get<std::int64_t>());
    }
    return link;
}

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

} // namespace

QString DataSourceLinks::path()
{
    return QDir(CacheHelper::filePath()).filePath(QStringLiteral("data_source_links.json"));
}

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

std::optional<QString> DataSourceLinks::remember(const QString &labelFile, const std::optional<DataSourceLink> &link)
{
    Json store = readStore();
    const std::string key = keyOf(labelFile).toStdString();
    if (link)
        store[key] = toJson(*link);
    else if (!store.contains(key))
        return std::nullopt;
    else
        store.erase(key);
    CacheHelper::createDirectory(QFileInfo(path()).absolutePath());
    QSaveFile file(path());
    const QByteArray bytes = QByteArray::fromStdString(store.dump());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<DataSourceLink> DataSourceLinks::recall(const QString &labelFile)
{
    if (labelFile.isEmpty())
        return std::nullopt;
    const Json store = readStore();
    const auto found = store.find(keyOf(labelFile).toStdString());
    return found == store.end() ? std::nullopt : fromJson(*found);
}

QFuture<LinkedSheet> DataSourceLinks::read(DataSourceLink link)
{
    const QString name = link.docBean.name;
    const std::optional<QString> sheetName = link.sheetName.isEmpty() ? std::nullopt : std::optional(link.sheetName);
    const QString fileUnread = LocaleTextUtil::text(QStringLiteral("hint_data_source_unread")).replace(QStringLiteral("%s"), name);
    if (!link.docBean.isSQL()) {
        const QFuture<std::optional<DataSourceBean>> reading = FileUtil::docCloudReadSheet(link.docBean, sheetName);
        co_await whenDone(reading);
        const std::optional<DataSourceBean> sheet = readOrNone(reading, "reading a linked sheet");
        co_return LinkedSheet{sheet, sheet ? QString() : fileUnread};
    }
    // The password never leaves this computer's store, so the link has none of its own.
    const SQLConnectionBean connection =
        SQLConnectionBean::fromDocBean(link.docBean).copy(CacheUtil::readSqlPassword(link.docBean.id));
    const QString unreachable = LocaleTextUtil::text(QStringLiteral("hint_data_source_sql_unreachable")).arg(name);
    // The table list first, so that a database that does not answer and a table that is gone are told apart.
    const QFuture<std::optional<QStringList>> listing = FkesqltManager::instance().queryAllSheets(connection);
    co_await whenDone(listing);
    const std::optional<QStringList> tables = readOrNone(listing, "listing a linked database's tables");
    if (!tables)
        co_return LinkedSheet{std::nullopt, unreachable};
    if (sheetName && !tables->contains(*sheetName))
        co_return LinkedSheet{std::nullopt,
                              LocaleTextUtil::text(QStringLiteral("hint_data_source_table_gone")).arg(name, *sheetName)};
    const QFuture<std::optional<DataSourceBean>> reading = FkesqltManager::instance().querySheetData(connection, sheetName);
    co_await whenDone(reading);
    std::optional<DataSourceBean> sheet = readOrNone(reading, "reading a linked table");
    if (sheet && sheet->sheets.isEmpty())
        sheet->sheets = *tables;
    co_return LinkedSheet{sheet, sheet ? QString() : unreachable};
}
