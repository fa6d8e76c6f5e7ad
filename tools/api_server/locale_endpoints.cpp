#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

namespace {

// The languages the server offers unless a test sets its own list.
ApiServer::Json defaultLocales()
{
    ApiServer::Json list = ApiServer::Json::array();
    for (const auto &[code, name] : {std::pair{"zh_CN", "简体中文"}, {"zh_TW", "繁體中文"}, {"en_US", "English"},
                                     {"ru_RU", "Русский"}, {"pt_PT", "Português"}, {"id_ID", "Bahasa Indonesia"},
                                     {"ms_MY", "Bahasa Melayu"}, {"th_TH", "ไทย"}, {"es_ES", "Español"},
                                     {"ja_JP", "日本語"}, {"de_DE", "Deutsch"}}) {
        list.push_back({{"code", code}, {"name", name}, {"language", std::string(code).substr(0, 2)},
                        {"def", std::string(code) == "en_US" ? "1" : "0"}});
    }
    return list;
}

} // namespace

void registerLocaleEndpoints(ApiServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/locale/list"), [](ApiServer &api, const ApiRequest &) {
        return ApiReply::ok(api.document(QStringLiteral("locales")).value_or(defaultLocales()));
    });
}
