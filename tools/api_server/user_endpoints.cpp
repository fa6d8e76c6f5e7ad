#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>
#include <QUuid>

namespace {

using Json = ApiServer::Json;

QString field(const Json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body[key].is_string()
               ? QString::fromStdString(body[key].get<std::string>())
               : QString();
}

QString ticketKey(const QString &ticket)
{
    return QStringLiteral("qrcode:") + ticket;
}

void setTicketState(ApiServer &api, const QString &ticket, const char *state, const QString &confirmedUser = {})
{
    Json record = api.document(ticketKey(ticket)).value_or(Json::object());
    record["state"] = state;
    if (!confirmedUser.isEmpty())
        record["confirmed_user"] = confirmedUser.toStdString();
    else
        record.erase("confirmed_user");
    api.setDocument(ticketKey(ticket), record);
}

Json digest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex())
        .toStdString();
}

// The address a code was sent to belongs to the account it signed in: the account has it bound, as an
// account made with an e-mail address or a phone number has, unless it has one bound already.
void bindCodeAddress(ApiServer &api, const QString &userId, const Json &body)
{
    const QString category = field(body, "category");
    if (category != QLatin1String("EMAIL") && category != QLatin1String("PHONE"))
        return;
    const bool email = category == QLatin1String("EMAIL");
    Json user = api.user(userId).value_or(Json::object());
    const char *key = email ? "email" : "pnumber";
    if (user.contains(key) && user[key].is_string() && !user[key].get<std::string>().empty())
        return;
    user[key] = userId.toStdString();
    if (!email)
        user["pregion"] = field(body, "region").toStdString();
    api.addUser(userId, user);
}

// A sign-in answer: a new token for the user (created on first sign-in, marked new then), the user
// record and its rights. `codeBody` is the request of a sign-in by a code sent to the account's address.
Json signInData(ApiServer &api, const QString &userId, const Json &codeBody = nullptr)
{
    const bool known = api.user(userId).has_value();
    if (!known)
        api.addUser(userId, {{"name", userId.toStdString()},
                             {"profile", {{"nickname", userId.toStdString()},
                                          {"avatar", pictureAddress(api, QStringLiteral("avatar")).toStdString()}}}});
    bindCodeAddress(api, userId, codeBody);
    Json user = api.user(userId).value_or(Json::object());
    Json access = user.contains("access") ? user["access"] : Json{{"backend", Json::array()}, {"frontend", Json::array()}};
    // Only the sign-in that created the account marks it new, unless the stored record says otherwise.
    if (user.contains("profile") && user["profile"].is_object() && (!known || !user["profile"].contains("new_user_flag")))
        user["profile"]["new_user_flag"] = !known;
    return {{"token", api.issueToken(userId).toStdString()}, {"user", user}, {"access", access}};
}

ApiReply signIn(ApiServer &api, const QString &userId, const Json &codeBody = nullptr)
{
    return ApiReply::ok(signInData(api, userId, codeBody));
}

ApiReply wrongCode()
{
    return ApiReply::failure(1, QStringLiteral("VERIFY_CODE_ERROR"), QStringLiteral("VERIFY_CODE_ERROR"));
}

ApiReply wrongPassword()
{
    return ApiReply::failure(1, QStringLiteral("PASSWORD_ERROR"), QStringLiteral("PASSWORD_ERROR"));
}

// The purposes of the codes each way of signing in takes, whatever the request names.
constexpr const char *kSignInPurpose = "LOGIN_VERIFY_CODE";
constexpr const char *kBindPurpose = "BIND_ACCOUNT_VERIFY_CODE";
constexpr const char *kResetPurpose = "RESET_PASSWD_VERIFY_CODE";

} // namespace

QString chatUnreadKey(const QString &userId)
{
    return QStringLiteral("unread:") + userId;
}

void registerUserEndpoints(ApiServer &server)
{
    const QString post = QStringLiteral("POST");
    const QString get = QStringLiteral("GET");
    server.route(post, QStringLiteral("/api/v1/verify-code/send-verify-code"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        const QString userId = field(body, "username");
        if (userId.isEmpty())
            return ApiReply::failure(1, QStringLiteral("USERNAME_EMPTY"), QStringLiteral("USERNAME_EMPTY"));
        const QString purpose = field(body, "type");
        const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
        api.keepSecret(sentCodeKey(purpose, userId), code);
        // The log stands in for the mail or text message.
        qInfo().noquote() << "verification code" << purpose << userId << code;
        return ApiReply::ok();
    });
    const auto codeSignIn = [](const char *purpose) {
        return [purpose](ApiServer &api, const ApiRequest &request) {
            const Json body = request.json();
            const QString userId = field(body, "username");
            if (auto refused = checkCode(api, request, QLatin1String(purpose), userId, field(body, "code")))
                return *refused;
            return signIn(api, userId, body);
        };
    };
    server.route(post, QStringLiteral("/api/v1/auth/code-login"), codeSignIn(kSignInPurpose));
    server.route(post, QStringLiteral("/api/v1/auth/third-login"), codeSignIn(kBindPurpose));
    server.route(post, QStringLiteral("/api/v1/auth/login"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        const QString userId = field(body, "username");
        if (const auto pause = api.attemptPause(userId, request.peer))
            return tooManyAttempts(*pause);
        const auto stored = api.document(passwordKey(userId));
        if (!stored || *stored != digest(field(body, "password"))) {
            api.noteWrongAttempt(userId, request.peer);
            return wrongPassword();
        }
        return signIn(api, userId);
    });
    server.route(post, QStringLiteral("/api/v1/auth/reset-password"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        const QString userId = field(body, "username");
        if (auto refused = checkCode(api, request, QLatin1String(kResetPurpose), userId, field(body, "code")))
            return *refused;
        api.setDocument(passwordKey(userId), digest(field(body, "password")));
        // Whoever held the account before the reset is signed out.
        api.revokeTokensOf(userId);
        return signIn(api, userId);
    });
    server.route(post, QStringLiteral("/api/v1/user/set-password"), [](ApiServer &api, const ApiRequest &request) {
        const QString password = field(request.json(), "password");
        if (password.isEmpty())
            return ApiReply::failure(1, QStringLiteral("PASSWORD_EMPTY"), QStringLiteral("PASSWORD_EMPTY"));
        api.setDocument(passwordKey(request.userId), digest(password));
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(get, QStringLiteral("/api/v1/auth/qrcode/generate"), [](ApiServer &api, const ApiRequest &) {
        const QString ticket = QUuid::createUuid().toString(QUuid::WithoutBraces);
        api.setDocument(ticketKey(ticket),
                        {{"state", "WAITING"},
                         {"create_time", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}});
        return ApiReply::ok(ticket.toStdString());
    });
    server.route(get, QStringLiteral("/api/v1/auth/qrcode/check"), [](ApiServer &api, const ApiRequest &request) {
        const QString ticket = request.query.queryItemValue(QStringLiteral("qrcode"));
        const auto record = api.document(ticketKey(ticket));
        if (!record)
            return ApiReply::failure(1, QStringLiteral("QRCODE_NOT_FOUND"), QStringLiteral("QRCODE_NOT_FOUND"));
        Json answer = *record;
        // The token is issued when the app sees the confirmation, so api.db never holds it. A ticket signs in
        // once: whoever checks it later (the ticket is in the picture the user showed) finds it expired.
        if (answer.contains("confirmed_user") && answer["confirmed_user"].is_string()) {
            answer["login_info"] = signInData(api, QString::fromStdString(answer["confirmed_user"].get<std::string>()));
            answer.erase("confirmed_user");
            setTicketState(api, ticket, "EXPIRED");
        }
        answer["qrcode"] = ticket.toStdString();
        return ApiReply::ok(answer);
    });
    // The phone app's side of a QR sign-in, for tests and a developer's shell.
    server.route(post, QStringLiteral("/api/v1/auth/qrcode/confirm"), [](ApiServer &api, const ApiRequest &request) {
        const QString ticket = field(request.json(), "qrcode");
        if (!confirmQrTicket(api, ticket, request.userId))
            return ApiReply::failure(1, QStringLiteral("QRCODE_NOT_FOUND"), QStringLiteral("QRCODE_NOT_FOUND"));
        return ApiReply::ok();
    }, ApiServer::Access::user);
    server.route(post, QStringLiteral("/api/v1/auth/qrcode/expire"), [](ApiServer &api, const ApiRequest &request) {
        if (!expireQrTicket(api, field(request.json(), "qrcode")))
            return ApiReply::failure(1, QStringLiteral("QRCODE_NOT_FOUND"), QStringLiteral("QRCODE_NOT_FOUND"));
        return ApiReply::ok();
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
        return ApiReply::ok({{"unread", api.document(chatUnreadKey(request.userId)).value_or(0)}});
    }, ApiServer::Access::user);
    server.route(post, QStringLiteral("/api/v1/chat/mark-read"), [](ApiServer &api, const ApiRequest &request) {
        api.setDocument(chatUnreadKey(request.userId), 0);
        return ApiReply::ok();
    }, ApiServer::Access::user);
    // Every session of the account ends with it, not only the one that asked.
    server.route(post, QStringLiteral("/api/v1/user/deactivate"), [](ApiServer &api, const ApiRequest &request) {
        api.revokeTokensOf(request.userId);
        return ApiReply::ok();
    }, ApiServer::Access::user);
}

// Passwords are kept only as digests.
QString passwordKey(const QString &userId)
{
    return QStringLiteral("password:") + userId;
}

bool codeAccepted(const ApiServer &api, const QString &purpose, const QString &userId, const QString &code)
{
    if (code.isEmpty() || userId.isEmpty())
        return false;
    if (!api.developmentCode().isEmpty() && code == api.developmentCode())
        return true;
    const auto sent = sentCode(api, purpose, userId);
    return sent && code == *sent;
}

ApiReply tooManyAttempts(qint64 pauseMs)
{
    const qint64 seconds = std::max<qint64>(1, (pauseMs + 999) / 1000);
    return ApiReply::failure(1, QStringLiteral("TOO_MANY_ATTEMPTS"),
                             QStringLiteral("Too many wrong codes or passwords; try again in %1 s.").arg(seconds));
}

std::optional<ApiReply> checkCode(ApiServer &api, const ApiRequest &request, const QString &purpose,
                                  const QString &userId, const QString &code)
{
    if (const auto pause = api.attemptPause(userId, request.peer))
        return tooManyAttempts(*pause);
    if (!codeAccepted(api, purpose, userId, code)) {
        api.noteWrongAttempt(userId, request.peer);
        return wrongCode();
    }
    // A code serves once.
    api.forgetSecret(sentCodeKey(purpose, userId));
    return std::nullopt;
}

QString sentCodeKey(const QString &purpose, const QString &userId)
{
    return QStringLiteral("verify_code:%1:%2").arg(purpose, userId);
}

std::optional<QString> sentCode(const ApiServer &api, const QString &purpose, const QString &userId)
{
    return api.secret(sentCodeKey(purpose, userId));
}

bool confirmQrTicket(ApiServer &api, const QString &ticket, const QString &userId)
{
    // Only a ticket still waiting can be confirmed: a used or expired one never signs anybody in again.
    const auto record = ticket.isEmpty() ? std::nullopt : api.document(ticketKey(ticket));
    if (userId.isEmpty() || !record || !record->is_object() || record->value("state", Json()) != "WAITING")
        return false;
    setTicketState(api, ticket, "CONFIRMED", userId);
    return true;
}

bool expireQrTicket(ApiServer &api, const QString &ticket)
{
    if (ticket.isEmpty() || !api.document(ticketKey(ticket)))
        return false;
    setTicketState(api, ticket, "EXPIRED");
    return true;
}
