// What the main view and the reset view share: an account, a code sent to it, the send button's countdown
// and the phone region.
#pragma once

#include "app/utils/cache/screen_settings.h"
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
    // The phone region starts as the one stored in settings.
    explicit LoginCodeForm(const ScreenSettings &settings);
    void rebuild();
    // With an account, sends a code for `purpose` to `address` (the account when empty); on success the
    // countdown starts at 60 seconds.
    QFuture<bool> sendCode(LoginCodeType purpose, LoginType type, const QString &address = {});

    ScreenSettings settings_;
};

// What the reset and the password dialogs add: a new password typed twice, reached by a reset code sent to a
// phone or a mailbox.
class LoginPasswordForm : public LoginCodeForm {
public:
    // Switches between phone and e-mail with empty inputs and a stopped countdown.
    void changeType();
    QFuture<bool> onSendCode();

    // The toast of the first new-password rule broken, or empty.
    static QString passwordProblem(const QString &password, const QString &confirmation);

    LoginType type = LoginType::phone;
    BNTextController password;
    BNTextController confirmation;

protected:
    explicit LoginPasswordForm(const ScreenSettings &settings) : LoginCodeForm(settings) {}
    // False, after its toast, when the new password breaks a rule.
    bool passwordAccepted();
};
