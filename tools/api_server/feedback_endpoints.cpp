#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QDateTime>
#include <QUuid>

namespace {

QString threadsKey(const QString &userId)
{
    return QStringLiteral("feedback:") + userId;
}

} // namespace

void registerFeedbackEndpoints(ApiServer &server)
{
    using Json = ApiServer::Json;
    // A new thread keeps the form's kind, text, contact and screenshot links, newest first.
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/feedback/submit"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        if (!body.is_object() || !body.contains("type") || !body.contains("content") || !body.contains("contact"))
            return ApiReply::failure(400, QStringLiteral("PARAM_ERROR"), QStringLiteral("type, content and contact are required"));
        Json thread = {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                       {"ctime", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
                       {"type", body["type"]},
                       {"content", body["content"]},
                       {"contact", body["contact"]},
                       {"sender_id", request.userId.toStdString()},
                       {"artifacts", body.value("artifacts", Json::array())},
                       {"chats", Json::array()}};
        Json threads = api.document(threadsKey(request.userId)).value_or(Json::array());
        threads.insert(threads.begin(), thread);
        api.setDocument(threadsKey(request.userId), threads);
        return ApiReply::ok();
    }, ApiServer::Access::user);
}
