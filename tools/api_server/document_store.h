// The signed-in user's documents and templates as the document endpoints keep them, shared with the
// areas whose endpoints read or add to the same lists.
#pragma once

#include "api_server/api_server.h"

#include <QString>

#include <functional>
#include <vector>

namespace api_documents {

using Json = ApiServer::Json;

// A text or number of the body as text; empty when missing or of another kind.
QString docText(const Json &body, const char *key);
// "<kind>:<user>", the document holding one user's list.
QString ownListName(const char *kind, const QString &userId);
// The stored list of that name; empty when there is none.
Json storedList(const ApiServer &api, const QString &name);
// The user's own limit ("<kind>_limit:<user>"), else the server's ("<kind>_limit"), else the default.
qint64 limitOfUser(const ApiServer &api, const char *kind, const QString &userId);
QString newDocumentId();
QString stampNow();
// The envelope {err 1, msg and code `code`}, with the data when given.
ApiReply documentRefusal(const char *code, const Json &data = nullptr);
ApiReply countLimitReply();
// One page of `matching` (kept oldest first) by the request's "pn" (from 1), "ps" and "orderdirection"
// ("DESC": newest first), as {page, page_size, total_row, total_page, list}; `shown`, when given, makes
// each listed entry from its stored one.
ApiReply pageReply(const ApiRequest &request, std::vector<Json> matching, const std::function<Json(Json)> &shown = {});

// The signed-in user's stored documents or templates, changed in memory and stored back by answer().
struct OwnList {
    // `kind` is "document" or "template"; the list is "<kind>s:<user>".
    OwnList(ApiServer &server, const char *kind, const ApiRequest &request)
        : api(server), kindName(kind), userId(request.userId), name(QStringLiteral("%1s:%2").arg(kindName, userId)),
          items(storedList(api, name))
    {
    }
    bool full() const { return qint64(items.size()) >= limitOfUser(api, kindName.toLatin1().constData(), userId); }
    // Appends a new item under a fresh id.
    Json add(Json item)
    {
        item["id"] = newDocumentId().toStdString();
        items.push_back(item);
        return item;
    }
    ApiReply answer(const Json &data = nullptr)
    {
        api.setDocument(name, items);
        return ApiReply::ok(data);
    }

    ApiServer &api;
    QString kindName;
    QString userId;
    QString name;
    Json items;
};

} // namespace api_documents
