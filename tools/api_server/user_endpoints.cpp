#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QCryptographicHash>

namespace {

using Json = ApiServer::Json;

// The one verification code this server accepts, so a developer can sign in without mail or phone.
constexpr const char *verificationCode = "123456";

QString field(const Json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body[key].is_string()
               ? QString::fromStdString(body[key].get<std::string>())
               : QString();
}

// Passwords are kept only as digests.
QString passwordKey(const QString &userId)
{
    return QStringLiteral("password:") + userId;
}

Json digest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex())
        .toStdString();
}

// A sign-in answer: a new token for the user (created on first sign-in, marked new then), the user
// record and its rights.
ApiReply signIn(ApiServer &api, const QString &userId)
{
    const bool known = api.user(userId).has_value();
    if (!known) {
        Json record = {{"name", userId.toStdString()},
                       {"profile", {{"nickname", userId.toStdString()}, {"new_user_flag", true}}}};
        api.addUser(userId, record);
    }
    Json user = api.user(userId).value_or(Json::object());
    Json access = user.contains("access") ? user["access"] : Json{{"backend", Json::array()}, {"frontend", Json::array()}};
    if (known && user.contains("profile") && user["profile"].is_object() && !user["profile"].contains("new_user_flag"))
        user["profile"]["new_user_flag"] = false;
    return ApiReply::ok({{"token", api.issueToken(userId).toStdString()}, {"user", user}, {"access", access}});
}

ApiReply wrongCode()
{
    return ApiReply::failure(1, QStringLiteral("VERIFY_CODE_ERROR"), QStringLiteral("VERIFY_CODE_ERROR"));
}

QString unreadKey(const QString &userId)
{
    return QStringLiteral("unread:") + userId;
}

} // namespace

void registerUserEndpoints(ApiServer &server)
{
    const QString post = QStringLiteral("POST");
    const QString get = QStringLiteral("GET");
    server.route(post, QStringLiteral("/api/v1/verify-code/send-verify-code"), [](ApiServer &, const ApiRequest &request) {
        if (field(request.json(), "username").isEmpty())
            return ApiReply::failure(1, QStringLiteral("USERNAME_EMPTY"), QStringLiteral("USERNAME_EMPTY"));
        return ApiReply::ok();
    });
    const auto codeSignIn = [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        if (field(body, "code") != QLatin1String(verificationCode))
            return wrongCode();
        return signIn(api, field(body, "username"));
    };
    server.route(post, QStringLiteral("/api/v1/auth/code-login"), codeSignIn);
    server.route(post, QStringLiteral("/api/v1/auth/third-login"), codeSignIn);
    server.route(post, QStringLiteral("/api/v1/auth/login"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        const QString userId = field(body, "username");
        const auto stored = api.document(passwordKey(userId));
        if (!stored || *stored != digest(field(body, "password")))
            return ApiReply::failure(1, QStringLiteral("PASSWORD_ERROR"), QStringLiteral("PASSWORD_ERROR"));
        return signIn(api, userId);
    });
    server.route(post, QStringLiteral("/api/v1/auth/reset-password"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        if (field(body, "code") != QLatin1String(verificationCode))
            return wrongCode();
        const QString userId = field(body, "username");
        api.setDocument(passwordKey(userId), digest(field(body, "password")));
        return signIn(api, userId);
    });
    server.route(post, QStringLiteral("/api/v1/profile/modify"), [](ApiServer &api, const ApiRequest &request) {
        Json user = api.user(request.userId).value_or(Json::object());
        Json profile = user.contains("profile") && user["profile"].is_object() ? user["profile"] : Json::object();
        const Json change = request.json();
        if (change.is_object()) {
            for (const auto &[key, value] : change.items())
                profile[key] = value;
        }
        user["profile"] = profile;
        api.addUser(request.userId, user);
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(get, QStringLiteral("/api/v1/user/inspect"), [](ApiServer &api, const ApiRequest &request) {
        return ApiReply::ok(api.user(request.userId).value_or(Json::object()));
    }, ApiServer::Access::user);
    server.route(get, QStringLiteral("/api/v1/chat/count"), [](ApiServer &api, const ApiRequest &request) {
        return ApiReply::ok({{"unread", api.document(unreadKey(request.userId)).value_or(0)}});
    }, ApiServer::Access::user);
    server.route(post, QStringLiteral("/api/v1/chat/mark-read"), [](ApiServer &api, const ApiRequest &request) {
        api.setDocument(unreadKey(request.userId), 0);
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(post, QStringLiteral("/api/v1/user/deactivate"), [](ApiServer &api, const ApiRequest &request) {
        api.revokeToken(QString::fromUtf8(request.header("Authorization")));
        return ApiReply::ok();
    }, ApiServer::Access::user);
}
