// The controller of the reset and first-password views; it lives as long as the dialog, so what was typed
// in the reset view is still there on the next visit.
#pragma once

#include "views/login/login_code_form.h"

#include <QFuture>

class EventBus;

#include <functional>

class LoginPwdUtil : public LoginPasswordForm {
public:
    // A sign-in is told through bus.
    LoginPwdUtil(EventBus &bus, const ScreenSettings &settings);

    // Reset and sign in; true when signed in (the dialog then closes).
    QFuture<bool> onPwd();
    // First password; true when set (the dialog then closes).
    QFuture<bool> onPwdSet();
    void saveData();

private:
    EventBus &bus_;
};
