#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

// Named, not anonymous: the server is built as one unity file with the other areas.
namespace feedback_store {

using Json = ApiServer::Json;

QString threadsKey(const QString &userId)
{
    return QStringLiteral("feedback:") + userId;
}

Json threadsOf(const ApiServer &api, const QString &userId)
{
    const Json stored = api.document(threadsKey(userId)).value_or(Json::array());
    return stored.is_array() ? stored : Json::array();
}

std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

// Ids may come as numbers or texts; both name the same thread.
QString idText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    return {};
}

Json::iterator findThread(Json &threads, const QString &id)
{
    return std::find_if(threads.begin(), threads.end(), [&id](const Json &thread) {
        return thread.is_object() && idText(thread.value("id", Json())) == id;
    });
}

Json reply(const QString &senderId, const Json &content, const Json &artifacts)
{
    return {{"id", newId()},
            {"ctime", nowText()},
            {"content", content},
            {"sender_id", senderId.toStdString()},
            {"artifacts", artifacts.is_array() ? artifacts : Json::array()},
            {"chats", Json::array()}};
}

ApiReply chatPage(ApiServer &api, const ApiRequest &request)
{
    const Json threads = threadsOf(api, request.userId);
    return ApiReply::page(request, std::vector<Json>(threads.begin(), threads.end()));
}

ApiReply noSuchThread()
{
    return ApiReply::failure(1, QStringLiteral("NOT_FOUND"), QStringLiteral("no such feedback"));
}

} // namespace feedback_store


void registerFeedbackEndpoints(ApiServer &server)
{
    using namespace feedback_store;
    // A new thread keeps the form's kind, text, contact and screenshot links, newest first.
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/feedback/submit"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        if (!body.is_object() || !body.contains("type") || !body.contains("content") || !body.contains("contact"))
            return ApiReply::failure(400, QStringLiteral("PARAM_ERROR"), QStringLiteral("type, content and contact are required"));
        Json thread = {{"id", newId()},
                       {"ctime", nowText()},
                       {"type", body["type"]},
                       {"content", body["content"]},
                       {"contact", body["contact"]},
                       {"sender_id", request.userId.toStdString()},
                       {"artifacts", body.value("artifacts", Json::array())},
                       {"chats", Json::array()}};
        Json threads = threadsOf(api, request.userId);
        threads.insert(threads.begin(), thread);
        api.setDocument(threadsKey(request.userId), threads);
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/feedback/feedback-chat-page"), chatPage,
                 ApiServer::Access::user);
    // The user's own reply joins the end of the thread's conversation.
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/chat/modify"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        if (!body.is_object() || body.value("belong", Json()) != "FEEDBACK" || !body.contains("content"))
            return ApiReply::failure(400, QStringLiteral("PARAM_ERROR"), QStringLiteral("belong, target and content are required"));
        Json threads = threadsOf(api, request.userId);
        const auto thread = findThread(threads, idText(body.value("target", Json())));
        if (thread == threads.end())
            return noSuchThread();
        (*thread)["chats"].push_back(reply(request.userId, body["content"], body.value("artifacts", Json::array())));
        api.setDocument(threadsKey(request.userId), threads);
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/feedback/remove"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        Json threads = threadsOf(api, request.userId);
        const auto thread = findThread(threads, idText(body.is_object() ? body.value("id", Json()) : Json()));
        if (thread == threads.end())
            return noSuchThread();
        threads.erase(thread);
        api.setDocument(threadsKey(request.userId), threads);
        return ApiReply::ok();
    }, ApiServer::Access::user);
}

bool addSupportReply(ApiServer &api, const QString &userId, const QString &threadId, const QString &content,
                     const QStringList &links)
{
    using namespace feedback_store;
    Json threads = threadsOf(api, userId);
    const auto thread = findThread(threads, threadId);
    if (thread == threads.end())
        return false;
    Json artifacts = Json::array();
    for (const QString &link : links)
        artifacts.push_back({{"link", link.toStdString()}});
    (*thread)["chats"].push_back(reply(QString(), content.toStdString(), artifacts));
    api.setDocument(threadsKey(userId), threads);
    const Json unread = api.document(chatUnreadKey(userId)).value_or(0);
    api.setDocument(chatUnreadKey(userId), (unread.is_number_integer() ? unread.get<qint64>() : 0) + 1);
    return true;
}

QStringList feedbackThreadIds(const ApiServer &api, const QString &userId)
{
    using namespace feedback_store;
    QStringList ids;
    for (const Json &thread : threadsOf(api, userId))
        ids << idText(thread.is_object() ? thread.value("id", Json()) : Json());
    return ids;
}
