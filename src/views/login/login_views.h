// The parts of the login dialog: its bars, the agreement line, the forms of the main view, the QR view and
// the two password views.
#pragma once

#include "views/login/login_code_util.h"
#include "views/login/login_pwd_util.h"
#include "views/login/login_util.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;

// The QR toggle at the left, the close button at the right.
class LoginTopBar : public QWidget {
    Q_OBJECT
public:
    LoginTopBar(bool inCodeView, std::function<void()> onToggle, QWidget *parent = nullptr);
    QAbstractButton *toggleButton() const { return m_toggle; }
    QAbstractButton *closeButton() const { return m_close; }

private:
    QAbstractButton *m_toggle;
    QAbstractButton *m_close;
};

// An optional back button and one or more titles; with a tab handler a tapped title reports its index.
class LoginTitleBar : public QWidget {
    Q_OBJECT
public:
    LoginTitleBar(const QStringList &titles, int selected, std::function<void(int index)> onTab = {},
                  std::function<void()> onBack = {}, QWidget *parent = nullptr);
    QList<QPushButton *> titleButtons() const { return m_titles; }
    QAbstractButton *backButton() const { return m_back; }

private:
    QList<QPushButton *> m_titles;
    QAbstractButton *m_back = nullptr;
};

class LoginAgreement : public QWidget {
    Q_OBJECT
public:
    LoginAgreement(bool agreed, std::function<void()> onAgree, QWidget *parent = nullptr);
    QAbstractButton *checkBox() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_agreed;
    QAbstractButton *m_box;
};

// The code forms of the main view: the phone number or the e-mail address with the code.
class LoginCodeContent : public QWidget {
    Q_OBJECT
public:
    LoginCodeContent(LoginUtil &util, QWidget *parent = nullptr);
    QPushButton *switchButton() const { return m_switch; }

private:
    QPushButton *m_switch;
};

// The password form of the main view.
class LoginPwdContent : public QWidget {
    Q_OBJECT
public:
    LoginPwdContent(LoginUtil &util, QWidget *parent = nullptr);
    QPushButton *forgetButton() const { return m_forget; }

private:
    QPushButton *m_forget;
};

// The ticket as a QR code: black modules on a clear ground, `margin` pixels around, scaled to `side`.
QImage loginQrImage(const QString &text, int side, int margin = 10);

class LoginCodePage : public QWidget {
    Q_OBJECT
public:
    explicit LoginCodePage(LoginCodeUtil &util, QWidget *parent = nullptr);
    ~LoginCodePage() override;
    // Redraws the box from the controller's ticket and expiry.
    void refresh();
    QLabel *qrBox() const { return m_box; }
    QLabel *cover() const { return m_cover; }
    QPushButton *refreshButton() const { return m_refresh; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    LoginCodeUtil &m_util;
    QLabel *m_box;
    QLabel *m_cover;
    QPushButton *m_refresh;
};

// The reset view: a code to the phone or mailbox, a new password twice, then signed in.
class LoginPwdPage : public QWidget {
    Q_OBJECT
public:
    LoginPwdPage(LoginPwdUtil &util, std::function<void()> onBack, QWidget *parent = nullptr);
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *switchButton() const { return m_switch; }

private:
    QPushButton *m_confirm;
    QPushButton *m_switch;
};

// The first password of a new account, or skip.
class LoginPwdSetPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPwdSetPage(LoginPwdUtil &util, QWidget *parent = nullptr);
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *skipButton() const { return m_skip; }

private:
    QPushButton *m_confirm;
    QPushButton *m_skip;
};

// A text button in the accent colour, as the forms' switches are drawn.
QPushButton *loginTextButton(const QString &text, std::function<void()> onTap, QWidget *parent);
// The wide filled button of the forms.
QPushButton *loginFilledButton(const QString &text, std::function<void()> onTap, QWidget *parent);
