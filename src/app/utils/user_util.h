// The user session: who is signed in on this machine.
#pragma once

#include "app/bean/user_bean.h"

#include <QFuture>
#include <QVariant>

#include <functional>

class UserUtil {
public:
    // The signed-in user; an empty record until one is loaded or signed in.
    static UserBean &currentUser();
    static void resetUser();

    // Signed in: a sign-in token is stored.
    static bool isLogin();
    // True at once when signed in, else what the login dialog answers.
    static QFuture<bool> checkLogin();
    // Opens the login dialog through the hook the dialog registry installs; true only when the dialog
    // answers true, false without a hook.
    static QFuture<bool> toLogin();
    static void setLoginHook(std::function<QFuture<QVariant>()> hook);

private:
    static UserUtil &instance();

    UserBean user_;
    std::function<QFuture<QVariant>()> loginHook_;
};
