/*
 * Keeps a list of artifacts for each signed-in user and answers requests to list, create, change
 * and remove them. A user's whole list is one JSON document in the server's store, under a key
 * made from the user id, so a change reads the full array, builds the new one in memory and writes
 * it back in one call. The user id comes from the request's token, not from its body, so a caller
 * reaches only their own list.
 */
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QUuid>

namespace {

using Json = ApiServer::Json;

QString artifactText(const Json &record, const char *key)
{
    // A missing key, a value that is not a string and a record that is not an object all read as
    // empty. The contains check has to come first, because operator[] on a const Json must not be
    // given an absent key.
    return record.is_object() && record.contains(key) && record[key].is_string()
               ? QString::fromStdString(record[key].get<std::string>())
               : QString();
}

QString artifactsKey(const QString &userId)
{
    return QStringLiteral("artifacts:") + userId;
}

Json storedArtifacts(const ApiServer &api, const QString &userId)
{
    const std::optional<Json> list = api.document(artifactsKey(userId));
    // A user with no document yet gets an empty array, so callers can loop over it or insert into
    // it without a check.
    return list && list->is_array() ? *list : Json::array();
}

ApiReply paramError()
{
    return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"), QStringLiteral("PARAM_ERROR"));
}

ApiReply listArtifacts(ApiServer &api, const ApiRequest &request)
{
    const QString type = request.query.queryItemValue(QStringLiteral("type"));
    Json found = Json::array();
    for (const Json &artifact : storedArtifacts(api, request.userId)) {
        if (type.isEmpty() || artifactText(artifact, "type") == type)
            found.push_back(artifact);
    }
    return ApiReply::ok(found);
}

// Creates an artifact (newest first), or renames and relinks the caller's own one named by "id".
ApiReply modifyArtifact(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    const QString link = artifactText(body, "link");
    if (link.isEmpty())
        return paramError();
    Json artifacts = storedArtifacts(api, request.userId);
    const QString id = artifactText(body, "id");
    auto at = artifacts.begin();
    // An empty id skips every entry and ends the loop at end(), which below means a new artifact;
    // an id that was given but not found is an error instead.
    while (at != artifacts.end() && (id.isEmpty() || artifactText(*at, "id") != id))
        ++at;
    if (!id.isEmpty() && at == artifacts.end())
        return paramError();
    // An edit starts from a copy of the stored entry, so its id, groupId and icons survive. Link,
    // type and name are always overwritten: a type or name the request leaves out becomes empty.
    Json artifact = at != artifacts.end() ? *at
                                          : Json{{"id", QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString()},
                                                 {"groupId", ""},
                                                 {"icons", Json::array()}};
    artifact["link"] = link.toStdString();
    artifact["type"] = artifactText(body, "type").toStdString();
    artifact["name"] = artifactText(body, "name").toStdString();
    if (at != artifacts.end())
        *at = artifact;
    else
        artifacts.insert(artifacts.begin(), artifact);
    // Throws StoreError when the list cannot be stored, so success is answered only after the
    // write.
    api.setDocument(artifactsKey(request.userId), artifacts);
    return ApiReply::ok(artifact);
}

// Drops the caller's artifacts whose ids "ids" lists; unknown ids are ignored.
ApiReply removeArtifacts(ApiServer &api, const ApiRequest &request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("ids") || !body["ids"].is_array())
        return paramError();
    QStringList ids;
    for (const Json &id : body["ids"]) {
        if (id.is_string())
            ids.append(QString::fromStdString(id.get<std::string>()));
    }
    Json kept = Json::array();
    for (const Json &artifact : storedArtifacts(api, request.userId)) {
        if (!ids.contains(artifactText(artifact, "id")))
            kept.push_back(artifact);
    }
    api.setDocument(artifactsKey(request.userId), kept);
    return ApiReply::ok(true);
}

} // namespace

void registerArtifactEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/artifacts/list"), listArtifacts, ApiServer::Access::user);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/artifacts/modify"), modifyArtifact,
                 ApiServer::Access::user);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/artifacts/remove"), removeArtifacts,
                 ApiServer::Access::user);
}
