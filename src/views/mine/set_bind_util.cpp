/*
 * Carries the binding dialog through its one or two steps. A first binding goes straight to bind;
 * a replacement first checks a code for the bound address, then switches arg to verified, so that
 * the next onSend reaches bind with the new address. A successful bind updates the signed-in user,
 * stores it, announces the change and closes the dialog.
 */
#include "views/mine/set_bind_util.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/string_util.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char *kDefaultRegion = "+86";

// Returns false so that a refusal can be shown and turned into the handler's result in one
// expression.
bool refuse(const char *toast)
{
    AppOverlay::toastKey(QString::fromLatin1(toast));
    return false;
}

} // namespace

QString SetBindArg::title() const
{
    // The first binding is tested before the verified state, so it decides the title if both flags
    // are set.
    if (isFirst)
        return loginText(isEmail ? "login_bind_email" : "login_bind_phone");
    if (isVerified)
        return loginText(isEmail ? "login_change_email" : "login_change_phone");
    return loginText(isEmail ? "login_now_email" : "login_now_phone");
}

SetBindUtil::SetBindUtil(SignedInUser &user, EventBus &bus, const ScreenSettings &settings)
    : LoginCodeForm(settings), user_(user), bus_(bus)
{
}

QString SetBindUtil::boundAddress() const
{
    const UserBean &user = user_.user();
    return arg.isEmail ? user.email : user.pnumber;
}

void SetBindUtil::loadConfig()
{
    if (!arg.verifying())
        return;
    const UserBean &user = user_.user();
    // The field holds only the masked form from here on, so requests in this step take the address
    // from boundAddress and not from the field.
    account.setText(arg.isEmail ? StringUtil::hideEmail(user.email) : StringUtil::hidePhone(user.pnumber));
    region = user.pregion.isEmpty() ? QString::fromLatin1(kDefaultRegion) : user.pregion;
}

QFuture<bool> SetBindUtil::onSendCode()
{
    // The real address is passed along only while verifying, when the field shows the masked one.
    return sendCode(LoginCodeType::CHANGE_VERIFY_CODE, arg.isEmail ? LoginType::email : LoginType::phone,
                    arg.verifying() ? boundAddress() : QString());
}

// The checks run from the account to the code and stop at the first failure, with a message and a
// ready false, before any request is made. A phone number is checked only for being present.
QFuture<bool> SetBindUtil::onSend()
{
    if (account.text().isEmpty())
        return QtFuture::makeReadyFuture(refuse("hint_login_user"));
    if (arg.isEmail && !UserUtil::isEmail(account.text()))
        return QtFuture::makeReadyFuture(refuse("dialog_login_email"));
    if (code.text().isEmpty())
        return QtFuture::makeReadyFuture(refuse("hint_code"));
    if (!arg.verifying())
        return bind();
    const NetClient::Json body = {{"category", arg.isEmail ? "EMAIL" : "PHONE"},
                                  {"username", boundAddress().toStdString()},
                                  {"code", code.text().toStdString()},
                                  {"type", "CHANGE_VERIFY_CODE"},
                                  {"region", region.toStdString()}};
    const auto checked = netClient().post<NetResponse>(QStringLiteral("/api/v1/verify-code/check-verify-code"), body);
    return showLoading(checked).then(&guard, [this](const BNLoadingResult<std::optional<NetResponse>> &answer) {
        const auto &envelope = answer.value();
        // Three things can be missing or wrong: the loading result, the response inside it, or a
        // zero err. Each leaves the step as it was, so the user can try again.
        if (!envelope || !*envelope || (*envelope)->err != 0)
            return false;
        // verifying() is false from here on, which sends the next confirmation to bind. The fields
        // are emptied because they hold the old address and its used code.
        arg = SetBindArg{arg.isEmail, false, true};
        account.setText({});
        code.setText({});
        countDownStop();
        countDownFinish();
        SettingWrite::logged(settings_.phoneCountryCode.set(region), "the phone's country code");
        return true;
    });
}

QFuture<bool> SetBindUtil::bind()
{
    const NetClient::Json body = {{"category", arg.isEmail ? "EMAIL" : "PHONE"},
                                  {"username", account.text().toStdString()},
                                  {"code", code.text().toStdString()}};
    const auto bound = netClient().post<NetResponse>(QStringLiteral("/api/v1/user/bind-phone-mail"), body);
    return showLoading(bound).then(&guard, [this](const BNLoadingResult<std::optional<NetResponse>> &answer) {
        const auto &envelope = answer.value();
        if (!envelope || !*envelope || (*envelope)->err != 0)
            return false;
        // The user is changed before it is stored and before the event is fired, so that both the
        // stored copy and the event's listeners get the new address.
        user_.change([this](UserBean &user) {
            if (arg.isEmail) {
                user.email = account.text();
            } else {
                user.pnumber = account.text();
                user.pregion = region;
            }
        });
        SettingWrite::logged(CacheUtil::setUserData(user_.user()), "the bound user's profile");
        AppOverlay::toastKey(QStringLiteral("success_bind"));
        bus_.fire(UserSetUpdateEvent{});
        dismissSetBindDialog();
        return true;
    });
}
