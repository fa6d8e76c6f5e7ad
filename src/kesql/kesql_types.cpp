#include "kesql/kesql_types.h"

using Json = nlohmann::ordered_json;

RpcError RpcError::fromJson(const Json &json)
{
    if (!json.is_object() || !json.contains("code") || !json["code"].is_number_integer())
        throw KesqlException(QStringLiteral("RPC error without an integer code"));
    if (!json.contains("message") || !json["message"].is_string())
        throw KesqlException(QStringLiteral("RPC error without a message text"));
    RpcError error;
    error.code = json["code"].get<qint64>();
    error.message = QString::fromStdString(json["message"].get<std::string>());
    error.data = json.value("data", Json());
    return error;
}

Json RpcError::toJson() const
{
    return Json{{"code", code}, {"message", message.toStdString()}, {"data", data}};
}

RequestPayload RequestPayload::newRequestPayload(Json params, qint64 id, const QString &method)
{
    RequestPayload request;
    request.id = QString::number(id);
    request.method = method;
    request.params = std::move(params);
    return request;
}

Json RequestPayload::toJson() const
{
    return Json{{"jsonrpc", jsonrpc.toStdString()},
                {"id", id.toStdString()},
                {"method", method.toStdString()},
                {"params", params}};
}

ResponsePayload ResponsePayload::fromJson(const Json &json)
{
    return fromJson(Json(json));
}

ResponsePayload ResponsePayload::fromJson(Json &&json)
{
    if (!json.is_object())
        throw KesqlException(QStringLiteral("reply is not an object"));
    const auto id = json.find("id"), version = json.find("jsonrpc");
    if (id == json.end() || !id->is_string() || version == json.end() || !version->is_string())
        throw KesqlException(QStringLiteral("reply without id or jsonrpc text"));
    ResponsePayload reply;
    reply.id = QString::fromStdString(id->get<std::string>());
    reply.jsonrpc = QString::fromStdString(version->get<std::string>());
    if (const auto r = json.find("result"); r != json.end() && !r->is_null())
        reply.result = std::move(*r);
    if (const auto e = json.find("error"); e != json.end() && !e->is_null())
        reply.error = RpcError::fromJson(*e);
    return reply;
}

Json ResponsePayload::toJson() const
{
    return Json{{"jsonrpc", jsonrpc.toStdString()},
                {"id", id.toStdString()},
                {"result", result.value_or(Json())},
                {"error", error ? error->toJson() : Json()}};
}

ResponsePayload ResponsePayload::copy(std::optional<RpcError> newError, std::optional<Json> newResult) const
{
    ResponsePayload reply;
    reply.jsonrpc = QStringLiteral("2.0");
    reply.id = id;
    reply.error = std::move(newError);
    reply.result = std::move(newResult);
    return reply;
}

Json QuerySqlResult::toJson() const
{
    return Json{{"part", part.toStdString()}, {"data", data.value_or(Json())}, {"error", error ? error->toJson() : Json()}};
}
