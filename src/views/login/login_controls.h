// The input controls of the login dialog, reused by the account dialogs: they take values and callbacks
// and hold no account state.
#pragma once

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class BNTextController;
class LoginCountdown;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace LoginStyle {
inline constexpr const char *kAccent = "#3370FF";
inline constexpr int kBoxHeight = 40;
}

// The text of a translation key in the current language.
QString loginText(const char *key);

// The common box of the forms: light grey fill, a 1-pixel light grey border, corner radius 5.
class LoginFrame : public QFrame {
    Q_OBJECT
public:
    explicit LoginFrame(QWidget *parent = nullptr);
    // The box's look as a style sheet for a widget of that object name.
    static QString decoration(const QString &objectName);
};

// A one-line text field on a shared text; obscured text shows "•" and an eye button toggles it.
class LoginTextField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString hint;
        std::optional<bool> obscure;
        bool numeric = false;
        // Applied to every edit and paste; characters it drops never reach the text.
        std::function<QString(const QString &text)> filter;
        std::function<void()> onChanged;
        std::optional<int> maxLength;
        bool readOnly = false;
    };
    LoginTextField(BNTextController *text, Options options, QWidget *parent = nullptr);

    QLineEdit *edit() const { return edit_; }
    QToolButton *eyeButton() const { return eye_; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);

private:
    void onEdited(const QString &typed);

    BNTextController *text_;
    Options options_;
    QLineEdit *edit_;
    QToolButton *eye_ = nullptr;
    bool hidden_ = false;
};

// A 40-high box holding a text field.
class LoginInput : public LoginFrame {
    Q_OBJECT
public:
    LoginInput(BNTextController *text, const QString &hint, std::optional<bool> obscure = {},
               std::function<void()> onChanged = {}, bool readOnly = false, QWidget *parent = nullptr);
    LoginTextField *field() const { return field_; }

private:
    LoginTextField *field_;
};

// The phone number with its country calling code: digits only, at most 11 for "+86".
class LoginPhoneInput : public LoginFrame {
    Q_OBJECT
public:
    LoginPhoneInput(const QString &region, bool readOnly, BNTextController *phone, std::function<void()> onChanged,
                    std::function<void(const QString &region)> onRegion, QWidget *parent = nullptr);

    static QString digitsOnly(const QString &text);
    // The region button: the country picker over the phone-country list, when there is one to pick from.
    void onPre();
    QPushButton *regionButton() const { return region_; }
    LoginTextField *field() const { return field_; }

private:
    QString regionCode_;
    bool readOnly_;
    std::function<void(const QString &region)> onRegion_;
    QPushButton *region_;
    LoginTextField *field_;
};

// Sends a code, then counts down 60 seconds during which it cannot be tapped.
class LoginSendCodeBtn : public LoginFrame {
    Q_OBJECT
public:
    LoginSendCodeBtn(LoginCountdown *countdown, bool running, std::function<void()> onSend,
                     std::function<void()> onFinish, QWidget *parent = nullptr);

    QLabel *sendLabel() const { return send_; }
    QLabel *countLabel() const { return count_; }
    bool isTappable() const { return !running_; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool running_;
    std::function<void()> onSend_;
    QLabel *send_;
    QLabel *count_;
};

// The code box beside its send button.
class LoginCodeInput : public QWidget {
    Q_OBJECT
public:
    LoginCodeInput(BNTextController *code, LoginCountdown *countdown, bool running, std::function<void()> onChanged,
                   std::function<void()> onSend, std::function<void()> onFinish, QWidget *parent = nullptr);
    LoginInput *input() const { return input_; }
    LoginSendCodeBtn *sendButton() const { return button_; }

private:
    LoginInput *input_;
    LoginSendCodeBtn *button_;
};
