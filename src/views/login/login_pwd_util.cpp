/*
 * Runs the two password forms: a reset that also signs the user in, and the first password of an
 * account that is already signed in. Both check the input first, send the request behind the
 * loading overlay and finish in a continuation that closes the dialog on success. A failure gives
 * false and leaves the dialog open with what was typed.
 */
#include "views/login/login_pwd_util.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_overlay.h"
#include "app/utils/setting_write.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_util.h"

LoginPwdUtil::LoginPwdUtil(EventBus &bus, const ScreenSettings &settings) : LoginPasswordForm(settings), bus_(bus) {}

QFuture<bool> LoginPwdUtil::onPwd()
{
    // Holds a translation key; empty means the form may be sent. The first failed check wins, so
    // an empty account is reported before an empty code, and both before the password rules.
    QString problem;
    if (account.text().isEmpty())
        problem = QStringLiteral("hint_login_user");
    else if (code.text().isEmpty())
        problem = QStringLiteral("hint_code");
    else
        problem = passwordProblem(password.text(), confirmation.text());
    if (!problem.isEmpty()) {
        AppOverlay::toastKey(problem);
        return QtFuture::makeReadyFuture(false);
    }
    const auto reset = UserUtil::loginResetPwd(code.text(), type == LoginType::email, password.text(), region,
                                               account.text());
    // The continuation uses this, so it runs with guard as its context and is dropped if guard is
    // destroyed first.
    return AppOverlay::behindLoading(reset).then(&guard, [this](bool signedIn) {
        if (signedIn) {
            // The name is saved and the sign-in announced before the dialog closes.
            saveData();
            AppOverlay::toastKey(QStringLiteral("success_login"));
            dismissLoginDialog();
        }
        return signedIn;
    });
}

QFuture<bool> LoginPwdUtil::onPwdSet()
{
    if (!passwordAccepted())
        return QtFuture::makeReadyFuture(false);
    const NetClient::Json body = {{"password", password.text().toStdString()}};
    const auto sent = netClient().post<NetResponse>(QStringLiteral("/api/v1/user/set-password"), body);
    return AppOverlay::behindLoading(sent).then(&guard, [](std::optional<NetResponse> envelope) {
        // No answer at all and an answer with an error number both count as failure.
        if (!envelope || envelope->err != 0)
            return false;
        AppOverlay::toastKey(QStringLiteral("success_set"));
        dismissLoginDialog();
        return true;
    });
}

void LoginPwdUtil::saveData()
{
    // Unlike LoginUtil::saveData(), this leaves the stored sign-in kind as it was.
    SettingWrite::logged(settings_.loginUser.set(account.text()), "the signed-in account's name");
    announceLogin(bus_);
}
