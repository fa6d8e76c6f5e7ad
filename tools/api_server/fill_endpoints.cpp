#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString fillText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return QString();
}

// The goods whose "code" is the scanned text, or none.
std::optional<Json> fillGoods(const ApiServer &api, const QString &code)
{
    const std::optional<Json> goods = api.document(QStringLiteral("goods"));
    if (!goods || !goods->is_array())
        return std::nullopt;
    for (const Json &item : *goods)
        if (item.is_object() && fillText(item.value("code", Json())) == code)
            return item;
    return std::nullopt;
}

} // namespace

void registerFillEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/template/query-feature-template"),
                 [](ApiServer &api, const ApiRequest &request) {
                     const QString feature = request.query.queryItemValue(QStringLiteral("feature"), QUrl::FullyDecoded);
                     const std::optional<Json> stored = api.document(QStringLiteral("feature_template:") + feature);
                     return ApiReply::ok(stored ? *stored : Json(nullptr));
                 });
    server.route(
        QStringLiteral("POST"), QStringLiteral("/api/v1/goods/scan-match"),
        [](ApiServer &api, const ApiRequest &request) {
            const Json body = request.json();
            const QString content = body.is_object() ? fillText(body.value("content", Json())) : QString();
            const Json variables = body.is_object() ? body.value("variables", Json::array()) : Json::array();
            const Json quota = api.sample(QStringLiteral("goods_quota"), {{"leave_times", 100}, {"threshold_type", "DAY"}});
            Json list = Json::array();
            if (const std::optional<Json> goods = fillGoods(api, content)) {
                const Json fields = goods->value("fields", Json::object());
                // Only the variables the label asked for, in the label's order.
                if (variables.is_array() && fields.is_object())
                    for (const Json &name : variables)
                        if (name.is_string() && fields.contains(name.get<std::string>()))
                            list.push_back(Json{{"name", name}, {"value", fillText(fields.at(name.get<std::string>())).toStdString()}});
            }
            return ApiReply::ok({{"leave_times", quota.value("leave_times", Json(nullptr))},
                                 {"threshold_type", quota.value("threshold_type", Json(""))},
                                 {"list", list}});
        },
        ApiServer::Access::user);
}
