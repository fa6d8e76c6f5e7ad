// The sign-in dialog: a picture panel at the left, the top bar and the current view at the right. It
// closes with true once a user is signed in, and with nothing from its close button.
#pragma once

#include "views/login/login_code_util.h"
#include "views/login/login_pwd_util.h"
#include "views/login/login_util.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
struct ScreenContext;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{780, 536};

    // A kind name, when given, picks the form the dialog opens with.
    // A sign-in is told through bus; who signed in last is kept in settings.
    LoginPage(EventBus &bus, const ScreenSettings &settings, const QString &typeName = {}, QWidget *parent = nullptr);
    ~LoginPage() override;

    // Lets the dialog registry open this page under "Login".
    static void installPage(const ScreenContext &context);

    LoginUtil &loginUtil() { return login_; }
    LoginPwdUtil &pwdUtil() { return pwd_; }
    LoginCodeUtil &codeUtil() { return code_; }
    int selectedTab() const { return tab_; }
    // The view below the top bar.
    QWidget *view() const { return view_; }
    QWidget *topBar() const { return topBar_; }

    void onTab(int index);
    void onToggle();

private:
    void rebuild();
    QWidget *buildMain();

    LoginUtil login_;
    LoginPwdUtil pwd_;
    LoginCodeUtil code_;
    int tab_ = 0;
    QStringList titles_;
    QWidget *rightPart_;
    QVBoxLayout *right_;
    QPointer<QWidget> topBar_;
    QPointer<QWidget> view_;
    LoginUI shown_ = LoginUI::login;
};
