/*
 * Keeps the state of login forms that rely on a sent code. A successful sendCode sets countingDown
 * and restarts the countdown; countDownFinish clears the flag at its end and countDownStop clears
 * it early. The view learns of changes through rebuild, which does nothing until rebuildCallback
 * is set.
 */
#include "views/login/login_code_form.h"

#include "app/utils/app_overlay.h"
#include "app/utils/string_util.h"

LoginCodeForm::LoginCodeForm(const ScreenSettings &settings)
    : region(settings.phoneCountryCode.get()), settings_(settings)
{
    countdown.onFinish = [this] { countDownFinish(); };
}

void LoginCodeForm::rebuild()
{
    if (rebuildCallback)
        rebuildCallback();
}

void LoginCodeForm::onRegion(const QString &picked)
{
    region = picked;
    rebuild();
}

void LoginCodeForm::countDownStop()
{
    if (!countingDown)
        return;
    countingDown = false;
    countdown.pause();
}

void LoginCodeForm::countDownFinish()
{
    countingDown = false;
    rebuild();
}

void LoginPasswordForm::changeType()
{
    type = type == LoginType::phone ? LoginType::email : LoginType::phone;
    for (BNTextController *input : {&account, &code, &password, &confirmation})
        input->setText({});
    // Stopped before the rebuild, so the view is built with countingDown already false.
    countDownStop();
    rebuild();
}

QFuture<bool> LoginPasswordForm::onSendCode()
{
    return sendCode(LoginCodeType::RESET_PASSWD_VERIFY_CODE, type);
}

QString LoginPasswordForm::passwordProblem(const QString &password, const QString &confirmation)
{
    // The order decides which hint appears when several rules are broken: an empty password comes
    // before its format, and a mismatch comes last.
    if (password.isEmpty())
        return QStringLiteral("hint_login_pwd");
    if (!StringUtil::isPwd(password))
        return QStringLiteral("hint_pwd_hit");
    if (confirmation.isEmpty())
        return QStringLiteral("hint_login_pwd2");
    if (confirmation != password)
        return QStringLiteral("dialog_login_pwd");
    return {};
}

bool LoginPasswordForm::passwordAccepted()
{
    const QString problem = passwordProblem(password.text(), confirmation.text());
    if (problem.isEmpty())
        return true;
    AppOverlay::toastKey(problem);
    return false;
}

QFuture<bool> LoginCodeForm::sendCode(LoginCodeType purpose, LoginType type, const QString &address)
{
    // The account must be filled in even when a separate address is given.
    if (account.text().isEmpty()) {
        AppOverlay::toastKey(QStringLiteral("hint_login_user"));
        return QtFuture::makeReadyFuture(false);
    }
    const QString to = address.isEmpty() ? account.text() : address;
    return UserUtil::sendCode(purpose, region, type, to).then(&guard, [this](bool sent) {
        if (sent) {
            // Set before the rebuild, so the view is already built as counting when the countdown
            // restarts.
            countingDown = true;
            rebuild();
            countdown.restart();
        }
        return sent;
    });
}
