// The login dialog's main controller: the view shown, the sign-in kind, the three inputs of the main view,
// the agreement, and the code and password sign-ins it runs.
#pragma once

#include "views/login/login_code_form.h"

#include <QFuture>

class EventBus;
#include <QString>

#include <functional>

enum class LoginUI { login, code, pwd, pwd_set };

class LoginConfig {
public:
    // The kind of a stored kind name; anything unknown, "phone" included, is a phone sign-in.
    static LoginType changeType(const QString &name);
    static QString typeName(LoginType type);
};

class LoginUtil : public LoginCodeForm {
public:
    // Who signed in last and how is stored in settings; a sign-in is told through bus.
    LoginUtil(EventBus &bus, const ScreenSettings &settings);

    void changeUI(LoginUI ui);
    void changeType(LoginType type);
    void onAgree();
    // True once a code was sent; the countdown then runs.
    QFuture<bool> onSendCode();
    // The sign-in button; the future ends when the sign-in and what follows it are done.
    QFuture<void> onLogin();
    QFuture<bool> login();
    void saveData();

    LoginUI ui = LoginUI::login;
    LoginType lastCodeType = LoginType::email;
    LoginType type = LoginType::email;
    BNTextController password;
    bool agreed = false;

private:
    void clearInputs();

    EventBus &bus_;
};

// Fires on bus what a finished sign-in tells the rest of the application, in this order.
void announceLogin(EventBus &bus);
