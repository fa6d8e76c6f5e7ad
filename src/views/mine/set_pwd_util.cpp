/*
 * Checks what was typed in the two password dialogs, sends it to the server and reports the
 * outcome as a future. Both methods take the same path: a local check that ends in a finished
 * false future with nothing sent, a request behind the loading overlay, then a continuation that
 * toasts, dismisses the dialog and gives true. An answer that is not a success gives false and
 * leaves the dialog open for another try.
 */
#include "views/mine/set_pwd_util.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/event_bus.h"
#include "views/dialog/dialog_registry.h"

#include <nlohmann/json.hpp>

namespace {

// The loading result and the envelope inside it can each be empty, so both are tested before err
// is read.
bool succeeded(const BNLoadingResult<std::optional<NetResponse>> &answer)
{
    const auto &envelope = answer.value();
    return envelope && *envelope && (*envelope)->err == 0;
}

} // namespace

SetPwdUtil::SetPwdUtil(EventBus &bus, const ScreenSettings &settings) : LoginPasswordForm(settings), bus_(bus) {}

QFuture<bool> SetPwdUtil::onPwd()
{
    QString problem;
    // The first check that fails picks the one toast, so an empty account is reported before a
    // missing code. problem holds a text key and stays empty when everything passes.
    if (account.text().isEmpty())
        problem = QStringLiteral("hint_login_user");
    else if (type == LoginType::email && !UserUtil::isEmail(account.text()))
        problem = QStringLiteral("dialog_login_email");
    else if (code.text().isEmpty())
        problem = QStringLiteral("hint_code");
    else
        problem = passwordProblem(password.text(), confirmation.text());
    if (!problem.isEmpty()) {
        AppOverlay::toastKey(problem);
        return QtFuture::makeReadyFuture(false);
    }
    // Any type other than email goes out as PHONE.
    const NetClient::Json body = {{"password", password.text().toStdString()},
                                  {"username", account.text().toStdString()},
                                  {"code", code.text().toStdString()},
                                  {"category", type == LoginType::email ? "EMAIL" : "PHONE"}};
    const auto sent = netClient().post<NetResponse>(QStringLiteral("/api/v1/auth/reset-password"), body);
    // With guard as context, the continuation is dropped when guard is destroyed before the answer
    // arrives.
    return showLoading(sent).then(&guard, [](const BNLoadingResult<std::optional<NetResponse>> &answer) {
        if (!succeeded(answer))
            return false;
        AppOverlay::toastKey(QStringLiteral("success_set"));
        dismissSetPwdDialog();
        return true;
    });
}

QFuture<bool> SetPwdUtil::onPwdSet()
{
    if (!passwordAccepted())
        return QtFuture::makeReadyFuture(false);
    const NetClient::Json body = {{"password", password.text().toStdString()}};
    const auto sent = netClient().post<NetResponse>(QStringLiteral("/api/v1/user/set-password"), body);
    // Captures the bus itself and not this, so the bus has to outlive the request.
    return showLoading(sent).then(&guard, [&bus = bus_](const BNLoadingResult<std::optional<NetResponse>> &answer) {
        if (!succeeded(answer))
            return false;
        AppOverlay::toastKey(QStringLiteral("success_set"));
        bus.fire(UserSetUpdateEvent{});
        dismissSetPwdSetDialog();
        return true;
    });
}
