#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

namespace {

// The server's own texts for the error keys it answers with, unless a test sets its own.
ApiServer::Json defaultErrorTexts()
{
    using Json = ApiServer::Json;
    auto table = [](const char *code, const char *noLogin) {
        return Json{{"locale", {{"code", code}, {"name", code}, {"language", std::string(code).substr(0, 2)}, {"def", "0"}}},
                    {"i18ns", Json::array({{{"name", "NO_LOGIN"}, {"value", noLogin}}})}};
    };
    return Json::array({table("en_US", "Please sign in again"), table("zh_CN", "请重新登录")});
}

} // namespace

void registerI18nEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/i18n/gather"), [](ApiServer &api, const ApiRequest &) {
        return ApiReply::ok(api.document(QStringLiteral("err_locales")).value_or(defaultErrorTexts()));
    });
}
