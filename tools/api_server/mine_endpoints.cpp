#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

namespace {

using Json = ApiServer::Json;

QString bodyField(const Json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body[key].is_string()
               ? QString::fromStdString(body[key].get<std::string>())
               : QString();
}

std::string recordText(const Json &record, const char *key)
{
    return record.is_object() && record.contains(key) && record[key].is_string() ? record[key].get<std::string>()
                                                                                   : std::string();
}

bool isEmailCategory(const QString &category)
{
    return category == QLatin1String("EMAIL");
}

// A few questions per language; other languages read the English ones.
Json builtInIssues(const QString &locale)
{
    if (locale == QLatin1String("de_DE")) {
        return Json::array({{{"issue", "Wie verbinde ich einen Drucker?"},
                             {"answer", "Öffnen Sie die Druckerauswahl und wählen Sie Ihren Drucker."}},
                            {{"issue", "Wie speichere ich ein Etikett?"},
                             {"answer", "Wählen Sie Speichern im Dateimenü des Editors."}}});
    }
    if (locale == QLatin1String("zh_CN")) {
        return Json::array({{{"issue", "如何连接打印机？"}, {"answer", "打开打印机选择，选择您的打印机。"}},
                            {{"issue", "如何保存标签？"}, {"answer", "在编辑器的文件菜单中选择保存。"}}});
    }
    return Json::array({{{"issue", "How do I connect a printer?"},
                         {"answer", "Open the printer selection and choose your printer."}},
                        {{"issue", "How do I save a label?"}, {"answer", "Choose Save in the editor's file menu."}}});
}

} // namespace

void registerMineEndpoints(ApiServer &server)
{
    const QString post = QStringLiteral("POST");
    const QString get = QStringLiteral("GET");
    server.route(get, QStringLiteral("/api/v1/user/query-user-setting"), [](ApiServer &api, const ApiRequest &request) {
        const Json user = api.user(request.userId).value_or(Json::object());
        Json setting = {{"pnumber", recordText(user, "pnumber")},
                        {"email", recordText(user, "email")},
                        {"has_password", api.document(passwordKey(request.userId)).has_value()}};
        if (const auto extra = api.document(QStringLiteral("user_setting:") + request.userId); extra && extra->is_object()) {
            for (const auto &[key, value] : extra->items())
                setting[key] = value;
        }
        return ApiReply::ok(setting);
    }, ApiServer::Access::user);
    server.route(post, QStringLiteral("/api/v1/verify-code/check-verify-code"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        // Only a code sent for a change proves the bound address.
        if (auto refused = checkCode(api, request, QStringLiteral("CHANGE_VERIFY_CODE"), bodyField(body, "username"),
                                     bodyField(body, "code")))
            return *refused;
        return ApiReply::ok();
    }, ApiServer::Access::user);
    // The new address proves itself with a code sent for a change.
    server.route(post, QStringLiteral("/api/v1/user/bind-phone-mail"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        const QString address = bodyField(body, "username");
        if (auto refused = checkCode(api, request, QStringLiteral("CHANGE_VERIFY_CODE"), address, bodyField(body, "code")))
            return *refused;
        Json user = api.user(request.userId).value_or(Json::object());
        user[isEmailCategory(bodyField(body, "category")) ? "email" : "pnumber"] = address.toStdString();
        api.addUser(request.userId, user);
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(get, QStringLiteral("/api/v1/issue/list"), [](ApiServer &api, const ApiRequest &request) {
        const QString locale = QString::fromUtf8(request.header("x-locale"));
        return ApiReply::ok(api.sample(QStringLiteral("issues:") + locale, builtInIssues(locale)));
    });
}
