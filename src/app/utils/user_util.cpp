/*
 * Runs the user session: signing in, restoring the user at start, changing the profile, counting
 * unread messages and signing out. The sign-in requests meet in signIn, which refuses an unusable
 * answer and hands a good one to dealLoginData; that stores the token first, then the user record,
 * and then sets the user in memory. Whether someone is signed in is judged by the cached token,
 * not by the user in memory, so the two have to be changed together. Answers from the server are
 * handled in continuations bound to the network client, and a failed request is reported as false
 * or leaves the known value in place.
 */
#include "app/utils/user_util.h"

#include "app/net/net_client.h"
#include "app/net/net_json_extension.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "app/utils/signed_in_user.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPromise>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcUser, "tagwell.user")

UserUtil &UserUtil::instance()
{
    // The instance exists to hold the login hook; the rest of the session lives in SignedInUser,
    // the cached settings and the static unread count.
    static UserUtil util;
    return util;
}

const UserBean &UserUtil::currentUser()
{
    return SignedInUser::instance().user();
}

// isLogin reads the token, so this call by itself is no sign-out; signOut pairs it with the
// removal of the token.
void UserUtil::resetUser()
{
    SignedInUser::instance().clear();
}

namespace {

// The promise is started, filled and finished before the future is handed out, so a caller's
// continuation finds the result waiting and need not treat this case differently from a dialog's
// answer.
QFuture<bool> readyBool(bool value)
{
    QPromise<bool> promise;
    promise.start();
    promise.addResult(value);
    promise.finish();
    return promise.future();
}

} // namespace

// Tells whether a token is at hand without asking the server, so a token the server no longer
// accepts counts as signed in until it is removed.
bool UserUtil::isLogin()
{
    return !CacheUtil::getToken().isEmpty();
}

QFuture<bool> UserUtil::checkLogin()
{
    return isLogin() ? readyBool(true) : toLogin();
}

QFuture<bool> UserUtil::toLogin()
{
    // Without a hook there is no dialog to ask, and calling an empty std::function would throw.
    if (!instance().loginHook_)
        return readyBool(false);
    // A dialog closed without an answer gives a future without a result.
    return instance().loginHook_().then([](QFuture<QVariant> answer) {
        // The continuation takes the future and not its value, because a continuation on the value
        // would be skipped for a cancelled dialog. The type is checked strictly: an answer holding
        // the integer 1 gives false here, although QVariant::toBool alone would turn it into true.
        return answer.resultCount() > 0 && answer.result().typeId() == QMetaType::Bool && answer.result().toBool();
    });
}

void UserUtil::setLoginHook(std::function<QFuture<QVariant>()> hook)
{
    instance().loginHook_ = std::move(hook);
}

namespace {

using Json = nlohmann::ordered_json;

std::string text(const QString &value)
{
    return value.toStdString();
}

QString category(bool isEmail)
{
    return isEmail ? QStringLiteral("EMAIL") : QStringLiteral("PHONE");
}

// The guest identity goes along only when one is stored.
void addGuest(Json &body)
{
    if (UserUtil::isGuestLogin())
        body["xid"] = text(AppSettings::guestId.get());
}

// No answer and an answer with a nonzero err both count as failure.
bool succeeded(const std::optional<NetResponse> &envelope)
{
    return envelope && envelope->err == 0;
}

// Sends a sign-in request and completes the session when its answer may: the common steps of the code,
// password, binding and reset sign-ins.
QFuture<bool> signIn(const QString &path, const Json &body, const QString &region, bool keepRegion)
{
    // Both outcomes of the continuation are futures, the refusal a ready one, so the chain yields
    // a future within a future. The unwrap at the end flattens it, and the caller hears true after
    // dealLoginData has finished, not when the server answers.
    return netClient()
        .post<LoginBean>(path, body, &LoginBean::fromJson)
        .then(&netClient(), [region, keepRegion](std::optional<LoginBean> login) {
            // The refusals come before anything is written: no answer, an answer without a token,
            // or a known account while a guest identity is stored. A refused sign-in therefore
            // leaves the earlier session and the guest id as they were.
            if (!login || login->token.isEmpty() || !UserUtil::checkGuest(*login))
                return QtFuture::makeReadyFuture(false);
            // The region is remembered before the session is completed; a failed write is logged
            // and does not stop the sign-in.
            if (keepRegion)
                SettingWrite::logged(AppSettings::phoneCountryCode.set(region), "the phone's country code");
            return UserUtil::dealLoginData(*login);
        })
        .unwrap();
}

} // namespace

QString loginCodeTypeName(LoginCodeType type)
{
    // Without a default label a compiler can warn when a new enumerator has no name here. A value
    // outside the list gives a null string.
    switch (type) {
    case LoginCodeType::LOGIN_VERIFY_CODE: return QStringLiteral("LOGIN_VERIFY_CODE");
    case LoginCodeType::BIND_ACCOUNT_VERIFY_CODE: return QStringLiteral("BIND_ACCOUNT_VERIFY_CODE");
    case LoginCodeType::CHANGE_VERIFY_CODE: return QStringLiteral("CHANGE_VERIFY_CODE");
    case LoginCodeType::RESET_PASSWD_VERIFY_CODE: return QStringLiteral("RESET_PASSWD_VERIFY_CODE");
    }
    return {};
}

// Looks at the guest id and not at the token, so it is independent of isLogin.
bool UserUtil::isGuestLogin()
{
    return !AppSettings::guestId.get().isEmpty();
}

// With a guest id stored, a new account passes and an existing one is refused; without one both
// pass. dealLoginData empties the guest id, so this check has to run before it, as signIn does.
bool UserUtil::checkGuest(const LoginBean &login)
{
    return login.user.profile.new_user_flag || !isGuestLogin();
}

QFuture<bool> UserUtil::login(const QString &code, bool isCode, bool isEmail, const QString &password,
                              const QString &region, const QString &accountName)
{
    Json body;
    QString path;
    if (isCode) {
        path = QStringLiteral("/api/v1/auth/code-login");
        // The type is the name loginCodeTypeName gives for LOGIN_VERIFY_CODE, so a code for this
        // request is asked for through sendCode with that enumerator.
        body = {{"category", text(category(isEmail))}, {"username", text(accountName)}, {"type", "LOGIN_VERIFY_CODE"},
                {"code", text(code)}, {"region", text(region)}};
    } else {
        path = QStringLiteral("/api/v1/auth/login");
        body = {{"username", text(accountName)}, {"password", text(password)}};
    }
    addGuest(body);
    // The region is left alone for a code sent by e-mail. A password sign-in keeps it even when
    // isEmail is true, since both flags must be set to suppress it.
    return signIn(path, body, region, !(isCode && isEmail));
}

// Signs in with a code like login does and takes the same guest and session steps; the region is
// remembered for a phone number and not for an e-mail address.
QFuture<bool> UserUtil::loginThirdBind(const QString &code, bool isEmail, const QString &region,
                                       const QString &accountName)
{
    Json body = {{"uuid", ""},         {"category", text(category(isEmail))}, {"username", text(accountName)},
                 {"region", text(region)}, {"type", ""},     {"code", text(code)},
                 {"nickname", ""},     {"name", ""},         {"avatar", ""}};
    addGuest(body);
    return signIn(QStringLiteral("/api/v1/auth/third-login"), body, region, !isEmail);
}

// A successful reset is a sign-in as well: the answer is expected to carry a token and goes
// through signIn. The body takes no guest id along, yet the guest check still applies to the
// answer.
QFuture<bool> UserUtil::loginResetPwd(const QString &code, bool isEmail, const QString &password, const QString &region,
                                      const QString &accountName)
{
    const Json body = {{"password", text(password)}, {"username", text(accountName)}, {"code", text(code)},
                       {"region", text(region)}, {"category", text(category(isEmail))}};
    return signIn(QStringLiteral("/api/v1/auth/reset-password"), body, region, !isEmail);
}

QFuture<bool> UserUtil::dealLoginData(const LoginBean &login)
{
    SettingWrite::logged(AppSettings::guestId.set(QString()), "the guest id");
    // The answer carries the rights beside the user, not inside it. They are copied in before
    // checkUserAccess works on them, and this one finished copy goes both to the stored record and
    // into memory.
    UserBean user = login.user;
    user.access = login.access;
    user.checkUserAccess();
    // The sign-in reports success once the token is stored, so whoever reacts to it finds the token kept.
    return netClient().storeToken(login.token).then([user](bool kept) {
        // A token that could not be stored does not fail the sign-in: the warning is logged and
        // the result is still true.
        if (!kept)
            qCWarning(lcUser) << "the sign-in token could not be stored: the session lasts this run only";
        SettingWrite::logged(CacheUtil::setUserData(user), "the signed-in user's profile");
        SignedInUser::instance().set(user);
        return true;
    });
}

// Before the at sign stand runs of plain characters joined by single dots, or a quoted text, so
// "a..b" fails there. After it comes a bracketed group of four numbers, checked for shape and not
// for range, or a dotted name whose last part has at least two letters. The pattern is compiled
// once and kept.
bool UserUtil::isEmail(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:[^\s<>()\[\]\\.,;:@"]+(?:\.[^\s<>()\[\]\\.,;:@"]+)*|"[^"]+")@)"
                       R"((?:\[\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}\]|(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,})$)"));
    return pattern.match(text).hasMatch();
}

QFuture<bool> UserUtil::sendCode(LoginCodeType codeType, const QString &region, LoginType loginType,
                                 const QString &accountName)
{
    constexpr qsizetype mainlandPhoneLength = 11;
    // Both checks come before the request, so a name that fails them costs no network call and the
    // user learns the reason from the toast.
    if (loginType == LoginType::email && !isEmail(accountName)) {
        AppOverlay::toastKey(QStringLiteral("dialog_login_email"));
        return QtFuture::makeReadyFuture(false);
    }
    // The mainland length applies to phone numbers only, so an e-mail address is never held to it.
    if (loginType != LoginType::email && region == QLatin1String("+86") && accountName.size() != mainlandPhoneLength) {
        AppOverlay::toastKey(QStringLiteral("dialog_login_phone"));
        return QtFuture::makeReadyFuture(false);
    }
    // Decides the category sent and, once the code is on its way, whether the region is remembered
    // for the next phone sign-in.
    const bool phone = loginType == LoginType::phone;
    const Json body = {{"category", phone ? "PHONE" : "EMAIL"}, {"username", text(accountName)},
                       {"region", text(region)}, {"type", text(loginCodeTypeName(codeType))}};
    return AppOverlay::behindLoading(netClient().post<NetResponse>(QStringLiteral("/api/v1/verify-code/send-verify-code"), body))
        .then(&netClient(), [phone, region](std::optional<NetResponse> envelope) {
            if (!succeeded(envelope))
                return false;
            AppOverlay::toastKey(QStringLiteral("success_send"));
            if (phone)
                SettingWrite::logged(AppSettings::phoneCountryCode.set(region), "the phone's country code");
            return true;
        });
}

QFuture<bool> UserUtil::modifyUserProfile(const ProfileChange &change)
{
    // The request carries the whole profile, so it starts from a copy of the current one and lays
    // the given members over it. An absent member keeps its value, while a present but empty
    // string replaces it with an empty one.
    UserProfileBean profile = currentUser().profile;
    const auto set = [](QString &field, const std::optional<QString> &value) {
        if (value)
            field = *value;
    };
    set(profile.avatar, change.avatar);
    set(profile.nickname, change.nickname);
    set(profile.industry_id, change.industry_id);
    set(profile.industry_name, change.industry_name);
    set(profile.gender, change.gender);
    set(profile.birthday, change.birthday);
    set(profile.country_code, change.country_code);
    set(profile.province_code, change.province_code);
    set(profile.city_code, change.city_code);
    set(profile.full_area_name, change.full_area_name);
    // The locale and signature have no place in ProfileChange and are sent back unchanged.
    const Json body = {{"avatar", text(profile.avatar)},
                       {"locale", text(profile.locale)},
                       {"nickname", text(profile.nickname)},
                       {"industry_id", text(profile.industry_id)},
                       {"industry_name", text(profile.industry_name)},
                       {"gender", text(profile.gender)},
                       {"signature", text(profile.signature)},
                       {"birthday", text(profile.birthday)},
                       {"country_code", text(profile.country_code)},
                       {"province_code", text(profile.province_code)},
                       {"city_code", text(profile.city_code)},
                       {"full_area_name", text(profile.full_area_name)}};
    return netClient()
        .post<NetResponse>(QStringLiteral("/api/v1/profile/modify"), body)
        .then(&netClient(), [profile](std::optional<NetResponse> envelope) {
            if (!succeeded(envelope))
                return false;
            // The new profile reaches memory after the server has accepted it, so a refusal leaves
            // the old one showing. Memory comes before storage because the stored record is taken
            // from currentUser.
            SignedInUser::instance().change([&profile](UserBean &user) { user.profile = profile; });
            SettingWrite::logged(CacheUtil::setUserData(currentUser()), "the user's profile");
            return true;
        });
}

QFuture<bool> UserUtil::loadUser()
{
    if (!isLogin())
        return QtFuture::makeReadyFuture(false);
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("access"), QStringLiteral("1"));
    return netClient()
        .get<UserBean>(QStringLiteral("/api/v1/user/inspect"), &UserBean::fromJson, options)
        .then(&netClient(), [](std::optional<UserBean> user) {
            if (user) {
                // The rights are worked out before the record is stored, which is why the stored
                // one can stand in later without this step.
                user->checkUserAccess();
                SettingWrite::logged(CacheUtil::setUserData(*user), "the user's profile");
                SignedInUser::instance().set(*user);
                return true;
            }
            // The server cannot be reached: the stored record stands in, as it was stored. Not when the
            // server ended the session (the token is gone then).
            if (!isLogin())
                return false;
            // With a token but neither an answer nor a stored record the result is false, although
            // isLogin still says true.
            if (auto stored = CacheUtil::getUserData()) {
                SignedInUser::instance().set(*stored);
                return true;
            }
            return false;
        });
}

QFuture<int> UserUtil::loadUnreadNum()
{
    if (!isLogin())
        return QtFuture::makeReadyFuture(int(unreadNum));
    NetClient::Options options;
    // The count is refreshed in passing, so a failed request stays silent; the last known count is
    // returned and no event is fired.
    options.showErrorToast = false;
    options.queryParameters.addQueryItem(QStringLiteral("belong"), QStringLiteral("FEEDBACK"));
    return netClient()
        .get<Json>(QStringLiteral("/api/v1/chat/count"), {}, options)
        .then(&netClient(), [](std::optional<Json> data) {
            if (data) {
                // Data that is no JSON object is replaced by an empty one, so the lookup of
                // "unread" has an object to work on.
                unreadNum = int(NetJsonExtension::getInt(data->is_object() ? *data : Json::object(), "unread"));
                eventBus().fire(MainTabMineRedChangeEvent{});
            }
            return int(unreadNum);
        });
}

QFuture<void> UserUtil::readAllMarkFeedback()
{
    // The count is the last one loaded, so without an earlier loadUnreadNum this returns without
    // asking the server.
    if (unreadNum == 0)
        return QtFuture::makeReadyFuture();
    NetClient::Options options;
    options.showErrorToast = false;
    const Json body = {{"belong", "FEEDBACK"}, {"ids", Json::array({"ALL"})}};
    return netClient()
        .post<NetResponse>(QStringLiteral("/api/v1/chat/mark-read"), body, {}, options)
        .then(&netClient(), [](std::optional<NetResponse> envelope) {
            // On failure the count stays above zero, so a later call tries again.
            if (!succeeded(envelope))
                return;
            unreadNum = 0;
            eventBus().fire(MainTabMineRedChangeEvent{});
        });
}

QFuture<bool> UserUtil::signOut()
{
    // These are copies taken before anything is cleared. currentUser returns a reference to the
    // shared record, which resetUser empties, and the failure branch below needs the old values.
    const QString token = CacheUtil::getToken();
    const UserBean user = currentUser();
    const int unread = unreadNum;
    QFuture<bool> removed = CacheUtil::signOut();
    // The user and the unread count go at once, without waiting for the credential store, so the
    // window can show signed out straight away.
    resetUser();
    unreadNum = 0;
    eventBus().fire(MainTabMineRedChangeEvent{});
    return removed.then(QCoreApplication::instance(), [token, user, unread](bool gone) {
        // A sign-in that came meanwhile is the session now: it is neither undone nor given an old origin.
        if (!CacheUtil::getToken().isEmpty())
            return gone;
        if (gone) {
            // The origin is cleared once the token is gone; clearing it earlier would leave a
            // token that could not be removed without its origin.
            SettingWrite::logged(AppSettings::tokenOrigin.set(QString()), "the token's origin");
            return true;
        }
        // The stored sign-in would sign the next start in again: this run stays signed in too, so that the
        // window never shows signed out while a token stays.
        qCWarning(lcUser) << "the sign-in token could not be removed from the credential store";
        // An empty token means there was nothing to put back.
        if (!token.isEmpty())
            Credentials::remember(AppSettings::token.name(), token);
        SignedInUser::instance().set(user);
        // Listeners that saw the count drop need the second event to see it return, for instance
        // from 3 to 0 and back to 3.
        unreadNum = unread;
        eventBus().fire(MainTabMineRedChangeEvent{});
        return false;
    });
}

// Reports the server's answer and nothing more, so a caller that wants the session ended here as
// well has to call signOut.
QFuture<bool> UserUtil::logout()
{
    return netClient()
        .request<NetResponse>(QStringLiteral("POST"), QStringLiteral("/api/v1/user/deactivate"), nullptr, {}, {})
        .then(&netClient(), [](std::optional<NetResponse> envelope) { return succeeded(envelope); });
}
