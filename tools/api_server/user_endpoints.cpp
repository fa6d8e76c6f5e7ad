#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <string>
#include <unordered_map>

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

// Passwords are kept as salted slow digests: "pbkdf2-sha256$<rounds>$<salt>$<digest>", salt and digest in
// Base64.
constexpr int kPasswordRounds = 60'000;
constexpr const char *kPasswordScheme = "pbkdf2-sha256";

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, 32);
}

Json passwordRecord(const QString &password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kPasswordScheme))
        .arg(kPasswordRounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, kPasswordRounds).toBase64()))
        .toStdString();
}

// Compares without stopping at the first difference, so the time taken tells nothing of the digest.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype at = 0; at < a.size(); ++at)
        difference |= static_cast<unsigned char>(a[at] ^ b[at]);
    return difference == 0;
}

// Whether `password` is the one the stored record was made from. `stale`: the record is an unsalted SHA-256
// digest an earlier server kept, to be replaced now that the password is known.
bool passwordMatches(const Json &stored, const QString &password, bool *stale)
{
    *stale = false;
    if (!stored.is_string())
        return false;
    const QString record = QString::fromStdString(stored.get<std::string>());
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() == 4 && parts[0] == QLatin1String(kPasswordScheme)) {
        bool ok = false;
        const int rounds = parts[1].toInt(&ok);
        if (!ok || rounds < 1 || rounds > 10 * kPasswordRounds)
            return false;
        return sameBytes(derive(password, QByteArray::fromBase64(parts[2].toLatin1()), rounds),
                         QByteArray::fromBase64(parts[3].toLatin1()));
    }
    static const QRegularExpression sha256Hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!sha256Hex.match(record).hasMatch())
        return false;
    *stale = true;
    return sameBytes(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex(), record.toLatin1());
}

// The documents that hold one account's own data besides its record and sessions.
QStringList ownDocuments(const QString &userId)
{
    QStringList names;
    for (const char *prefix : {"password", "documents", "templates", "artifacts", "feedback", "unread", "user_setting"})
        names << QLatin1String(prefix) + QLatin1Char(':') + userId;
    return names;
}

// Sets each member of `change` in `into`, keeping the place of a member it had, in time growing with the
// number of members (the ordered object looks each one up from its start).
void setMembers(Json &into, const Json &change)
{
    auto &members = into.get_ref<Json::object_t &>();
    std::unordered_map<std::string, size_t> at;
    at.reserve(members.size() + change.size());
    for (size_t index = 0; index < members.size(); ++index)
        at.emplace((members.begin() + qsizetype(index))->first, index);
    for (const auto &[key, value] : change.items()) {
        if (const auto found = at.find(key); found != at.end()) {
            (members.begin() + qsizetype(found->second))->second = value;
        } else {
            at.emplace(key, members.size());
            members.Container::emplace_back(key, value);
        }
    }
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
        if (auto refused = identifierRefusal({userId, purpose}))
            return *refused;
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
        if (auto refused = identifierRefusal({userId}))
            return *refused;
        if (const auto pause = api.attemptPause(userId, request.peer))
            return tooManyAttempts(*pause);
        const auto stored = api.document(passwordKey(userId));
        const QString password = field(body, "password");
        bool stale = false;
        if (!stored || !passwordMatches(*stored, password, &stale)) {
            api.noteWrongAttempt(userId, request.peer);
            return wrongPassword();
        }
        if (stale)
            api.setDocument(passwordKey(userId), passwordRecord(password));
        return signIn(api, userId);
    });
    server.route(post, QStringLiteral("/api/v1/auth/reset-password"), [](ApiServer &api, const ApiRequest &request) {
        const Json body = request.json();
        const QString userId = field(body, "username");
        if (auto refused = checkCode(api, request, QLatin1String(kResetPurpose), userId, field(body, "code")))
            return *refused;
        api.setDocument(passwordKey(userId), passwordRecord(field(body, "password")));
        // Whoever held the account before the reset is signed out.
        api.revokeTokensOf(userId);
        return signIn(api, userId);
    });
    // A first password only: a session alone never replaces one (that takes a code sent to the account, by
    // the reset). Whoever else held the account is signed out.
    server.route(post, QStringLiteral("/api/v1/user/set-password"), [](ApiServer &api, const ApiRequest &request) {
        const QString password = field(request.json(), "password");
        if (password.isEmpty())
            return ApiReply::failure(1, QStringLiteral("PASSWORD_EMPTY"), QStringLiteral("PASSWORD_EMPTY"));
        if (api.document(passwordKey(request.userId)))
            return ApiReply::failure(1, QStringLiteral("PASSWORD_EXISTS"),
                                     QStringLiteral("The account has a password; change it with a code sent to the account."));
        api.setDocument(passwordKey(request.userId), passwordRecord(password));
        api.revokeTokensOf(request.userId, QString::fromUtf8(request.header("Authorization")));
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
        if (change.is_object())
            setMembers(profile, change);
        user["profile"] = std::move(profile);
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
    // The account goes with all its data: its password, templates, documents and profile, and every session,
    // not only the one that asked. Success is answered only once they are gone.
    server.route(post, QStringLiteral("/api/v1/user/deactivate"), [](ApiServer &api, const ApiRequest &request) {
        api.removeUser(request.userId, ownDocuments(request.userId));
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

std::optional<ApiReply> identifierRefusal(std::initializer_list<QString> identifiers)
{
    for (const QString &identifier : identifiers) {
        if (identifier.toUtf8().size() > kIdentifierBytes)
            return ApiReply::failure(1, QStringLiteral("PARAM_ERROR"),
                                     QStringLiteral("an account name or type is longer than %1 bytes").arg(kIdentifierBytes));
    }
    return std::nullopt;
}

std::optional<ApiReply> checkCode(ApiServer &api, const ApiRequest &request, const QString &purpose,
                                  const QString &userId, const QString &code)
{
    if (auto refused = identifierRefusal({userId, purpose}))
        return refused;
    if (const auto pause = api.attemptPause(userId, request.peer, ApiServer::Attempt::code))
        return tooManyAttempts(*pause);
    if (!codeAccepted(api, purpose, userId, code)) {
        api.noteWrongAttempt(userId, request.peer, ApiServer::Attempt::code);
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
