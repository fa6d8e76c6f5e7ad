// The user session: who is signed in on this machine.
#pragma once

#include "app/bean/login_bean.h"
#include "app/bean/user_bean.h"

#include <QFuture>
#include <QVariant>

#include <functional>
#include <optional>

// How a user signs in; only phone and e-mail change what the session sends.
enum class LoginType { phone, email, pwd, one, wechat, qq, apple, google, douyin, facebook };
// What a verification code is for; the name is sent.
enum class LoginCodeType { LOGIN_VERIFY_CODE, BIND_ACCOUNT_VERIFY_CODE, CHANGE_VERIFY_CODE, RESET_PASSWD_VERIFY_CODE };
QString loginCodeTypeName(LoginCodeType type);

// The profile members a change sets; the others keep the current profile's values.
struct ProfileChange {
    std::optional<QString> avatar;
    std::optional<QString> birthday;
    std::optional<QString> city_code;
    std::optional<QString> country_code;
    std::optional<QString> full_area_name;
    std::optional<QString> gender;
    std::optional<QString> industry_id;
    std::optional<QString> industry_name;
    std::optional<QString> nickname;
    std::optional<QString> province_code;
};

class UserUtil {
public:
    // The signed-in user (SignedInUser's record); an empty record until one is loaded or signed in.
    static const UserBean &currentUser();
    static void resetUser();

    // Signed in: a sign-in token is stored.
    static bool isLogin();
    // True at once when signed in, else what the login dialog answers.
    static QFuture<bool> checkLogin();
    // Opens the login dialog through the hook the dialog registry installs; true only when the dialog
    // answers true, false without a hook.
    static QFuture<bool> toLogin();
    static void setLoginHook(std::function<QFuture<QVariant>()> hook);

    // Sign-in by verification code (isCode) or password; true once the session is stored. A stored guest
    // identity lets only a new user in.
    static QFuture<bool> login(const QString &code, bool isCode, bool isEmail, const QString &password,
                               const QString &region, const QString &accountName);
    // Stores the session of a sign-in answer (the token with the origin that issued it, the user with
    // the rights) before it reports true.
    static QFuture<bool> dealLoginData(const LoginBean &login);
    static bool checkGuest(const LoginBean &login);
    static bool isGuestLogin();
    // Sends a verification code after checking the account name; false with a toast when it is not valid.
    static QFuture<bool> sendCode(LoginCodeType codeType, const QString &region, LoginType loginType,
                                  const QString &accountName);
    static bool isEmail(const QString &text);
    static QFuture<bool> loginThirdBind(const QString &code, bool isEmail, const QString &region,
                                        const QString &accountName);
    static QFuture<bool> loginResetPwd(const QString &code, bool isEmail, const QString &password,
                                       const QString &region, const QString &accountName);
    static QFuture<bool> modifyUserProfile(const ProfileChange &change);
    // The signed-in user from the server, else the stored record; false when signed out.
    static QFuture<bool> loadUser();
    static QFuture<int> loadUnreadNum();
    static QFuture<void> readAllMarkFeedback();
    // Ends the session on this computer; the stored user record and phone region stay.
    static QFuture<bool> signOut();
    // Deactivates the account on the server; changes nothing here.
    static QFuture<bool> logout();
    static inline int unreadNum = 0;

private:
    static UserUtil &instance();

    std::function<QFuture<QVariant>()> loginHook_;
};
