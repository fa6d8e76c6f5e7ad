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
    QAbstractButton *toggleButton() const { return toggle_; }
    QAbstractButton *closeButton() const { return close_; }

private:
    QAbstractButton *toggle_;
    QAbstractButton *close_;
};

// An optional back button and one or more titles; with a tab handler a tapped title reports its index.
class LoginTitleBar : public QWidget {
    Q_OBJECT
public:
    LoginTitleBar(const QStringList &titles, int selected, std::function<void(int index)> onTab = {},
                  std::function<void()> onBack = {}, QWidget *parent = nullptr);
    QList<QPushButton *> titleButtons() const { return titles_; }
    QAbstractButton *backButton() const { return back_; }

private:
    QList<QPushButton *> titles_;
    QAbstractButton *back_ = nullptr;
};

class LoginAgreement : public QWidget {
    Q_OBJECT
public:
    LoginAgreement(bool agreed, std::function<void()> onAgree, QWidget *parent = nullptr);
    QAbstractButton *checkBox() const { return box_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool agreed_;
    QAbstractButton *box_;
};

// The code forms of the main view: the phone number or the e-mail address with the code.
class LoginCodeContent : public QWidget {
    Q_OBJECT
public:
    LoginCodeContent(LoginUtil &util, QWidget *parent = nullptr);
    QPushButton *switchButton() const { return switch_; }

private:
    QPushButton *switch_;
};

// The password form of the main view.
class LoginPwdContent : public QWidget {
    Q_OBJECT
public:
    LoginPwdContent(LoginUtil &util, QWidget *parent = nullptr);
    QPushButton *forgetButton() const { return forget_; }

private:
    QPushButton *forget_;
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
    QLabel *qrBox() const { return box_; }
    QLabel *cover() const { return cover_; }
    QPushButton *refreshButton() const { return refresh_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    LoginCodeUtil &util_;
    QLabel *box_;
    QLabel *cover_;
    QPushButton *refresh_;
};

// The reset view: a code to the phone or mailbox, a new password twice, then signed in.
class LoginPwdPage : public QWidget {
    Q_OBJECT
public:
    LoginPwdPage(LoginPwdUtil &util, std::function<void()> onBack, QWidget *parent = nullptr);
    QPushButton *confirmButton() const { return confirm_; }
    QPushButton *switchButton() const { return switch_; }

private:
    QPushButton *confirm_;
    QPushButton *switch_;
};

// The first password of a new account, or skip.
class LoginPwdSetPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPwdSetPage(LoginPwdUtil &util, QWidget *parent = nullptr);
    QPushButton *confirmButton() const { return confirm_; }
    QPushButton *skipButton() const { return skip_; }

private:
    QPushButton *confirm_;
    QPushButton *skip_;
};

// A text button in the accent colour, as the forms' switches are drawn.
QPushButton *loginTextButton(const QString &text, std::function<void()> onTap, QWidget *parent);
// The wide filled button of the forms.
QPushButton *loginFilledButton(const QString &text, std::function<void()> onTap, QWidget *parent);
// Makes Enter in the sign-in dialog press button: the answer of the view it stands in.
void pressedByEnter(QAbstractButton *button);
