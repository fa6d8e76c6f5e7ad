// The controller of the reset and first-password views; it lives as long as the dialog, so what was typed
// in the reset view is still there on the next visit.
#pragma once

#include "app/utils/user_util.h"
#include "design/bn_text_controller.h"
#include "views/login/login_timer.h"

#include <QFuture>

#include <functional>

class LoginPwdUtil {
public:
    LoginPwdUtil();

    void changeType();
    void onRegion(const QString &region);
    void countDownStop();
    void countDownFinish();
    QFuture<bool> onSendCode();
    // Reset and sign in; true when signed in (the dialog then closes).
    QFuture<bool> onPwd();
    // First password; true when set (the dialog then closes).
    QFuture<bool> onPwdSet();
    void saveData();

    LoginType type = LoginType::phone;
    QString region;
    BNTextController account;
    BNTextController code;
    BNTextController password;
    BNTextController confirmation;
    LoginCountdown countdown;
    bool countingDown = false;
    std::function<void()> rebuildCallback;
    QObject guard;

private:
    void rebuild();
    // The toast of the first new-password rule broken, or empty.
    QString passwordProblem() const;
};
