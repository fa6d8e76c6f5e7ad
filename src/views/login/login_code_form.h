// What the main view and the reset view share: an account, a code sent to it, the send button's countdown
// and the phone region.
#pragma once

#include "app/utils/user_util.h"
#include "design/bn_text_controller.h"
#include "views/login/login_timer.h"

#include <QFuture>
#include <QObject>

#include <functional>

class LoginCodeForm {
public:
    void onRegion(const QString &code);
    // Marks the countdown stopped and pauses it; no rebuild.
    void countDownStop();
    void countDownFinish();

    QString region;
    BNTextController account;
    BNTextController code;
    LoginCountdown countdown;
    bool countingDown = false;
    std::function<void()> rebuildCallback;
    // Answers that arrive after the dialog closed find no controller to act on.
    QObject guard;

protected:
    LoginCodeForm();
    void rebuild();
    // With an account, sends a code for `purpose` to `address` (the account when empty); on success the
    // countdown starts at 60 seconds.
    QFuture<bool> sendCode(LoginCodeType purpose, LoginType type, const QString &address = {});
};
