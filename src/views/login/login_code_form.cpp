#include "views/login/login_code_form.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/settings.h"

LoginCodeForm::LoginCodeForm() : region(AppSettings::phoneCountryCode.get())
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

QFuture<bool> LoginCodeForm::sendCode(LoginCodeType purpose, LoginType type, const QString &address)
{
    if (account.text().isEmpty()) {
        AppOverlay::toastKey(QStringLiteral("hint_login_user"));
        return QtFuture::makeReadyFuture(false);
    }
    const QString to = address.isEmpty() ? account.text() : address;
    return UserUtil::sendCode(purpose, region, type, to).then(&guard, [this](bool sent) {
        if (sent) {
            countingDown = true;
            rebuild();
            countdown.restart();
        }
        return sent;
    });
}
