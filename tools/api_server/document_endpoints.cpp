#include "api_server/api_endpoints.h"
#include "api_server/document_store.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

// Slots of a user without a limit of their own.
constexpr qint64 defaultLimit = 100;

} // namespace

namespace api_documents {

QString docText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key))
        return {};
    const Json &value = body.at(key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return value.is_number() ? QString::fromStdString(value.dump()) : QString();
}

QString ownListName(const char *kind, const QString &userId)
{
    return QStringLiteral("%1:%2").arg(QLatin1String(kind), userId);
}

Json storedList(const ApiServer &api, const QString &name)
{
    const std::optional<Json> list = api.document(name);
    return list && list->is_array() ? *list : Json::array();
}

// The user's own limit ("<kind>_limit:<user>"), else the server's ("<kind>_limit"), else the default.
qint64 limitOfUser(const ApiServer &api, const char *kind, const QString &userId)
{
    for (const QString &name : {QStringLiteral("%1_limit:%2").arg(QLatin1String(kind), userId),
                                QStringLiteral("%1_limit").arg(QLatin1String(kind))}) {
        const std::optional<Json> limit = api.document(name);
        if (limit && limit->is_number_integer())
            return limit->get<qint64>();
    }
    return defaultLimit;
}

QString newDocumentId()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(16);
}

QString stampNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

ApiReply documentRefusal(const char *code, const Json &data)
{
    Json envelope = {{"err", 1}, {"msg", code}, {"code", code}};
    if (!data.is_null())
        envelope["data"] = data;
    return ApiReply::bytes(200, QByteArray::fromStdString(envelope.dump()), "application/json");
}

ApiReply countLimitReply()
{
    return documentRefusal("DOCUMENT_COUNT_LIMIT");
}

ApiReply pageReply(const ApiRequest &request, std::vector<Json> matching, const std::function<Json(Json)> &shown)
{
    if (request.query.queryItemValue(QStringLiteral("orderdirection")).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
        std::reverse(matching.begin(), matching.end());
    return ApiReply::page(request, matching, shown);
}

} // namespace api_documents

namespace {

using namespace api_documents;

// Documents of one kind share one name space; a data file and a connection may share a name.
Json::iterator findDocNamed(Json &documents, const QString &type, const QString &name, const QString &exceptId = {})
{
    for (auto at = documents.begin(); at != documents.end(); ++at) {
        if (docText(*at, "type") == type && docText(*at, "name") == name && docText(*at, "id") != exceptId)
            return at;
    }
    return documents.end();
}

Json::iterator findDocId(Json &documents, const QString &id)
{
    for (auto at = documents.begin(); at != documents.end(); ++at) {
        if (!id.isEmpty() && docText(*at, "id") == id)
            return at;
    }
    return documents.end();
}

// The first free name of a copy: base, the replica suffix, then " (2)", " (3)" … as long as taken.
QString docCopyName(Json &documents, const QString &type, const QString &name, const QString &replica)
{
    const QString extension = QFileInfo(name).suffix();
    const QString base = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    const QString dotted = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString candidate = base + replica + dotted;
    for (int number = 2; findDocNamed(documents, type, candidate) != documents.end(); ++number)
        candidate = QStringLiteral("%1%2 (%3)%4").arg(base, replica, QString::number(number), dotted);
    return candidate;
}

ApiReply notFound()
{
    return ApiReply::failure(1, QStringLiteral("NOT_FOUND"), QStringLiteral("no such item"));
}

// The cloud storage the user sees is one count of everything they keep there: documents and templates.
ApiReply docCount(ApiServer &api, const ApiRequest &request)
{
    const qint64 total = qint64(storedList(api, ownListName("documents", request.userId)).size()) +
                         qint64(storedList(api, ownListName("templates", request.userId)).size());
    const qint64 limit = limitOfUser(api, "document", request.userId);
    return ApiReply::ok({{"total", total}, {"leave_total", limit - total}, {"limit_total", limit}});
}

ApiReply docUpload(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    const QString type = docText(body, "type");
    const QString name = docText(body, "name");
    if (type.isEmpty() || name.isEmpty() || docText(body, "link").isEmpty())
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("type, name and link are needed"));
    OwnList documents(api, "document", request);
    if (documents.full())
        return countLimitReply();
    const auto existing = findDocNamed(documents.items, type, name);
    if (existing != documents.items.end())
        return documentRefusal("NAME_REPEAT",
                               {{"name", docCopyName(documents.items, type, name, docText(body, "replica")).toStdString()},
                                {"document", *existing}});
    return documents.answer(documents.add({{"name", name.toStdString()},
                                           {"type", type.toStdString()},
                                           {"link", docText(body, "link").toStdString()},
                                           {"extension", docText(body, "extension").toStdString()},
                                           {"sz", body.value("sz", Json(0))},
                                           {"encoding", docText(body, "encoding").toStdString()},
                                           {"ctime", stampNow().toStdString()}}));
}

// Replaces the stored file of a document; empty values keep what the document had.
ApiReply docModify(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    OwnList documents(api, "document", request);
    const auto document = findDocId(documents.items, docText(body, "id"));
    if (document == documents.items.end())
        return notFound();
    for (const char *key : {"name", "link", "extension", "encoding"}) {
        if (!docText(body, key).isEmpty())
            (*document)[key] = docText(body, key).toStdString();
    }
    if (body.contains("sz") && body.at("sz").is_number_integer() && body.at("sz").get<qint64>() > 0)
        (*document)["sz"] = body.at("sz");
    const Json changed = *document;
    return documents.answer(changed);
}

// Drops the user's documents or templates whose ids the body's "ids" lists (or its one "id"); unknown ids are
// ignored.
ApiReply removeListed(ApiServer &api, const ApiRequest &request, const char *kind)
{
    const Json body = request.json();
    Json ids;
    if (body.is_object() && body.contains("ids"))
        ids = body.at("ids");
    else if (!docText(body, "id").isEmpty()) // a template menu removes one template and names it by "id"
        ids = Json::array({body.at("id")});
    if (!ids.is_array())
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("ids are needed"));
    OwnList items(api, kind, request);
    Json kept = Json::array();
    for (const Json &item : items.items) {
        const bool listed = std::any_of(ids.begin(), ids.end(), [&](const Json &id) {
            return id.is_string() && id.get<std::string>() == item.value("id", std::string());
        });
        if (!listed)
            kept.push_back(item);
    }
    items.items = kept;
    return items.answer();
}

ApiReply docRemove(ApiServer &api, const ApiRequest &request)
{
    return removeListed(api, request, "document");
}

ApiReply docCopy(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    OwnList documents(api, "document", request);
    const auto source = findDocId(documents.items, docText(body, "id"));
    if (source == documents.items.end())
        return notFound();
    if (documents.full())
        return countLimitReply();
    const QString name = docText(body, "name");
    if (name.isEmpty() || findDocNamed(documents.items, docText(*source, "type"), name) != documents.items.end())
        return documentRefusal("NAME_REPEAT");
    Json document = *source;
    document["name"] = name.toStdString();
    document["ctime"] = stampNow().toStdString();
    return documents.answer(documents.add(document));
}

ApiReply docRename(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    OwnList documents(api, "document", request);
    const QString id = docText(body, "id");
    const auto document = findDocId(documents.items, id);
    if (document == documents.items.end())
        return notFound();
    const QString name = docText(body, "name");
    if (name.isEmpty() || findDocNamed(documents.items, docText(*document, "type"), name, id) != documents.items.end())
        return documentRefusal("NAME_REPEAT");
    (*document)["name"] = name.toStdString();
    const Json changed = *document;
    return documents.answer(changed);
}

// Creates the user's template, or updates it when "id" names one of theirs.
ApiReply modifyTemplate(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    if (!body.is_object() || docText(body, "title").isEmpty())
        return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("title is needed"));
    OwnList templates(api, "template", request);
    const QString id = docText(body, "id");
    if (!id.isEmpty()) {
        const auto stored = findDocId(templates.items, id);
        if (stored == templates.items.end())
            return notFound();
        Json changed = body;
        changed["ctime"] = stored->value("ctime", stampNow().toStdString());
        changed["utime"] = stampNow().toStdString();
        // The list is kept in order of change, which is the order "template/myself" pages through.
        templates.items.erase(stored);
        templates.items.push_back(changed);
        return templates.answer(changed);
    }
    if (templates.full())
        return countLimitReply();
    Json created = body;
    created["ctime"] = created["utime"] = stampNow().toStdString();
    return templates.answer(templates.add(created));
}

// Copies one of the user's own templates or a template of the public gallery (the built-in samples included)
// into the user's own, under the body's "title" when it gives one.
ApiReply copyTemplate(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    const QString id = docText(body, "id");
    OwnList templates(api, "template", request);
    Json source;
    if (const auto own = findDocId(templates.items, id); own != templates.items.end()) {
        source = *own;
    } else {
        Json gallery = galleryTemplates(api);
        const auto shared = findDocId(gallery, id);
        if (shared == gallery.end())
            return notFound();
        source = *shared;
    }
    if (templates.full())
        return countLimitReply();
    Json copied = source;
    copied["visibility"] = "PRIVATE";
    if (!docText(body, "title").isEmpty())
        copied["title"] = body.at("title");
    copied["ctime"] = copied["utime"] = stampNow().toStdString();
    return templates.answer(templates.add(copied));
}

// One page of the user's templates, last changed first for "DESC" (else in order of change), filtered by a
// title holding "kw".
ApiReply myTemplates(ApiServer &api, const ApiRequest &request)
{
    const QString keyword = request.query.queryItemValue(QStringLiteral("kw"), QUrl::FullyDecoded);
    std::vector<Json> matching;
    for (const Json &stored : storedList(api, ownListName("templates", request.userId))) {
        if (keyword.isEmpty() || docText(stored, "title").contains(keyword, Qt::CaseInsensitive))
            matching.push_back(stored);
    }
    return pageReply(request, std::move(matching), [](Json listed) {
        // A save sends its one edition; lists give a template's editions.
        if (listed.contains("edition") && !listed.contains("editions"))
            listed["editions"] = Json::array({listed.at("edition")});
        return listed;
    });
}

ApiReply removeTemplates(ApiServer &api, const ApiRequest &request)
{
    return removeListed(api, request, "template");
}

} // namespace

void registerDocumentEndpoints(ApiServer &server)
{
    const auto post = [&server](const char *path, ApiServer::Handler handler) {
        server.route(QStringLiteral("POST"), QLatin1String(path), std::move(handler), ApiServer::Access::user);
    };
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/document/count"), docCount, ApiServer::Access::user);
    post("/api/v1/document/upload", docUpload);
    post("/api/v1/document/modify", docModify);
    post("/api/v1/document/remove", docRemove);
    post("/api/v1/document/copy", docCopy);
    post("/api/v1/document/rename", docRename);
    post("/api/v1/template/modify", modifyTemplate);
    post("/api/v1/template/copy", copyTemplate);
    post("/api/v1/template/remove", removeTemplates);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/template/myself"), myTemplates, ApiServer::Access::user);
}
