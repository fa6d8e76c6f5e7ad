// The sign-in dialog: a picture panel at the left, the top bar and the current view at the right. It
// closes with true once a user is signed in, and with nothing from its close button.
#pragma once

#include "views/login/login_code_util.h"
#include "views/login/login_pwd_util.h"
#include "views/login/login_util.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{780, 536};

    // A kind name, when given, picks the form the dialog opens with.
    explicit LoginPage(const QString &typeName = {}, QWidget *parent = nullptr);
    ~LoginPage() override;

    // Lets the dialog registry open this page under "Login".
    static void installPage();

    LoginUtil &loginUtil() { return m_login; }
    LoginPwdUtil &pwdUtil() { return m_pwd; }
    LoginCodeUtil &codeUtil() { return m_code; }
    int selectedTab() const { return m_tab; }
    // The view below the top bar.
    QWidget *view() const { return m_view; }
    QWidget *topBar() const { return m_topBar; }

    void onTab(int index);
    void onToggle();

private:
    void rebuild();
    QWidget *buildMain();

    LoginUtil m_login;
    LoginPwdUtil m_pwd;
    LoginCodeUtil m_code;
    int m_tab = 0;
    QStringList m_titles;
    QWidget *m_rightPart;
    QVBoxLayout *m_right;
    QPointer<QWidget> m_topBar;
    QPointer<QWidget> m_view;
    LoginUI m_shown = LoginUI::login;
};
