#include "api_server/api_endpoints.h"
#include "api_server/document_store.h"
#include "api_server/sheet_reader.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using namespace api_documents;

// The server's kind texts of database connections; every other kind is a file.
bool isConnectionType(const QString &type)
{
    static const QStringList types{QStringLiteral("MYSQL"), QStringLiteral("SQL_SERVER"), QStringLiteral("POSTGRES"),
                                   QStringLiteral("SQLITE"), QStringLiteral("ORACLE")};
    return types.contains(type);
}

// Connections share one name space whatever their database kind.
bool connectionNameTaken(const Json &documents, const QString &name, const QString &exceptId)
{
    return std::any_of(documents.begin(), documents.end(), [&](const Json &document) {
        return isConnectionType(docText(document, "type")) && docText(document, "name") == name
               && docText(document, "id") != exceptId;
    });
}

QString queryText(const ApiRequest &request, const char *key)
{
    return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

ApiReply paramError(const char *why)
{
    return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QLatin1String(why));
}

// The user's documents whose name holds "name" (all for none), newest first.
ApiReply listDocuments(ApiServer &api, const ApiRequest &request)
{
    const QString name = queryText(request, "name");
    const Json stored = storedList(api, ownListName("documents", request.userId));
    Json list = Json::array();
    for (auto at = stored.rbegin(); at != stored.rend(); ++at) {
        if (name.isEmpty() || docText(*at, "name").contains(name, Qt::CaseInsensitive))
            list.push_back(*at);
    }
    return ApiReply::ok(list);
}

ApiReply checkName(ApiServer &api, const ApiRequest &request)
{
    const QString name = queryText(request, "name");
    if (name.isEmpty())
        return paramError("name is needed");
    if (connectionNameTaken(storedList(api, ownListName("documents", request.userId)), name, queryText(request, "id")))
        return documentRefusal("NAME_REPEAT");
    return ApiReply::ok();
}

// Registers a connection ("id" null) or changes one; only the listed fields are kept, so a password sent
// by mistake is never stored.
ApiReply modifyConnection(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    const QString type = docText(body, "type");
    const QString name = docText(body, "name");
    if (!isConnectionType(type) || name.isEmpty())
        return paramError("a database type and a name are needed");
    OwnList documents(api, "document", request);
    const QString id = docText(body, "id");
    if (connectionNameTaken(documents.items, name, id))
        return documentRefusal("NAME_REPEAT");
    Json fields = {{"type", type.toStdString()}, {"name", name.toStdString()}};
    for (const char *key : {"link", "db_port", "db_username", "db_name", "db_tables"})
        fields[key] = docText(body, key).toStdString();
    if (id.isEmpty()) {
        if (documents.full())
            return countLimitReply();
        fields["ctime"] = stampNow().toStdString();
        return documents.answer(documents.add(fields));
    }
    const auto stored = std::find_if(documents.items.begin(), documents.items.end(),
                                     [&](const Json &document) { return docText(document, "id") == id; });
    if (stored == documents.items.end() || !isConnectionType(docText(*stored, "type")))
        return ApiReply::failure(1, QStringLiteral("NOT_FOUND"), QStringLiteral("no such connection"));
    stored->update(fields);
    const Json changed = *stored;
    return documents.answer(changed);
}

// What reading a sheet holds at its peak for each byte of its file: every cell as text, then as JSON, then
// the answer written out (a CSV file of short cells took about seventeen times its size).
constexpr qint64 kSheetBytesPerFileByte = 24;

// One sheet of a file the server stored: "head" is its first row, "data" the rest.
ApiReply readExcel(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    const QString url = docText(body, "url");
    const QString file = storedObjectFile(api, url);
    if (file.isEmpty())
        return ApiReply::failure(1, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("no file stored here has that url"));
    Json document;
    for (const Json &stored : storedList(api, ownListName("documents", request.userId))) {
        if (docText(stored, "link") == url)
            document = stored;
    }
    QString encoding = docText(body, "encoding");
    if (encoding.isEmpty())
        encoding = docText(document, "encoding");
    const QString fileName = docText(document, "name").isEmpty() ? QFileInfo(file).fileName() : docText(document, "name");
    const QString sheet = docText(body, "sheet");
    // A large sheet takes seconds to read; meanwhile the server answers everyone else. Reads wait their
    // turn within the server's memory budget.
    return ApiReply::later([file, sheet, encoding, fileName] {
        const SheetRead read = readSheetFile(file, sheet, encoding, fileName);
        if (!read.error.isEmpty())
            return ApiReply::failure(1, QStringLiteral("READ_ERROR"), read.error);
        const auto texts = [](const QStringList &list) {
            Json array = Json::array();
            for (const QString &text : list)
                array.push_back(text.toStdString());
            return array;
        };
        Json data = Json::array();
        for (qsizetype row = 1; row < read.rows.size(); ++row)
            data.push_back(texts(read.rows.at(row)));
        return ApiReply::ok({{"sheets", texts(read.sheets)},
                             {"head", texts(read.rows.isEmpty() ? QStringList() : read.rows.constFirst())},
                             {"data", data}});
    }, std::max<qint64>(1, QFileInfo(file).size() * kSheetBytesPerFileByte));
}

} // namespace

void registerDataSourceEndpoints(ApiServer &server)
{
    const auto user = ApiServer::Access::user;
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/document/list"), listDocuments, user);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/datasource/check-name"), checkName, user);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/datasource/modify"), modifyConnection, user);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/goods/read-excel"), readExcel, user);
}
