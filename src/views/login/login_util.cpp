/*
 * Holds the state of the main view and carries a sign-in from the button to the closed dialog.
 * Changes of view or kind set the field, clear the inputs and then ask for a rebuild, which reads
 * the new field. A sign-in is checked locally, sent, then saved and announced, and after that
 * either the first-password view opens or the dialog closes.
 */
#include "views/login/login_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "views/dialog/dialog_registry.h"

LoginType LoginConfig::changeType(const QString &name)
{
    // Phone is left out of the list because it is the fallback below.
    for (LoginType type : {LoginType::wechat, LoginType::qq, LoginType::apple, LoginType::google, LoginType::douyin,
                           LoginType::facebook, LoginType::email, LoginType::pwd, LoginType::one}) {
        if (name == typeName(type))
            return type;
    }
    return LoginType::phone;
}

QString LoginConfig::typeName(LoginType type)
{
    switch (type) {
    case LoginType::phone: return QStringLiteral("phone");
    case LoginType::email: return QStringLiteral("email");
    case LoginType::pwd: return QStringLiteral("pwd");
    case LoginType::one: return QStringLiteral("one");
    case LoginType::wechat: return QStringLiteral("wechat");
    case LoginType::qq: return QStringLiteral("qq");
    case LoginType::apple: return QStringLiteral("apple");
    case LoginType::google: return QStringLiteral("google");
    case LoginType::douyin: return QStringLiteral("douyin");
    case LoginType::facebook: return QStringLiteral("facebook");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("phone");
}

void announceLogin(EventBus &bus)
{
    bus.fire(UserChangeEvent{});
    bus.fire(TemplateUtilLoginEvent{});
}

LoginUtil::LoginUtil(EventBus &bus, const ScreenSettings &settings) : LoginCodeForm(settings), bus_(bus) {}

// A code typed for one account must never be sent for another.
void LoginUtil::clearInputs()
{
    account.setText({});
    code.setText({});
    password.setText({});
    countDownStop();
}

void LoginUtil::changeUI(LoginUI next)
{
    // The field must change before rebuild(), which picks the view from it. The agreement is not
    // cleared, so it stays ticked across views.
    ui = next;
    clearInputs();
    rebuild();
}

void LoginUtil::changeType(LoginType next)
{
    // Remembers the code kind being left, for the way back from the password form. Going from
    // phone to pwd stores phone; a further change from pwd leaves it alone.
    if (type == LoginType::phone || type == LoginType::email)
        lastCodeType = type;
    type = next;
    clearInputs();
    rebuild();
}

void LoginUtil::onAgree()
{
    agreed = !agreed;
    rebuild();
}

QFuture<bool> LoginUtil::onSendCode()
{
    return sendCode(LoginCodeType::LOGIN_VERIFY_CODE, type);
}

QFuture<void> LoginUtil::onLogin()
{
    // Shows the reason and returns a finished future, so a refused tap sends nothing. The checks
    // run from the agreement down to the code or password, and the first failure is the one shown.
    const auto refuse = [](const char *key) {
        AppOverlay::toastKey(QLatin1String(key));
        return QtFuture::makeReadyFuture();
    };
    if (!agreed)
        return refuse("dialog_login_agree");
    if (account.text().isEmpty())
        return refuse("hint_login_user");
    // Kinds other than pwd need a code. Only the email kind has the form of its account checked
    // here.
    if (type != LoginType::pwd) {
        if (type == LoginType::email && !UserUtil::isEmail(account.text()))
            return refuse("dialog_login_email");
        if (code.text().isEmpty())
            return refuse("hint_code");
    } else if (password.text().isEmpty()) {
        return refuse("hint_login_pwd");
    }
    return AppOverlay::behindLoading(login()).then(&guard, [this](bool signedIn) {
        if (!signedIn)
            return;
        // login() has already saved the account name by now. That order matters, since changeUI()
        // clears the account input.
        if (UserUtil::currentUser().profile.new_user_flag) {
            changeUI(LoginUI::pwd_set);
            return;
        }
        AppOverlay::toastKey(QStringLiteral("success_login"));
        dismissLoginDialog();
    });
}

QFuture<bool> LoginUtil::login()
{
    const bool isCode = type != LoginType::pwd;
    // Code and password are both passed; isCode tells which of them counts.
    return UserUtil::login(code.text(), isCode, type == LoginType::email, password.text(), region, account.text())
        .then(&guard, [this](bool signedIn) {
            if (signedIn)
                saveData();
            return signedIn;
        });
}

void LoginUtil::saveData()
{
    SettingWrite::logged(settings_.loginUser.set(account.text()), "the signed-in account's name");
    // Stored in the spelling that LoginConfig::changeType() reads back.
    SettingWrite::logged(settings_.loginTypeName.set(LoginConfig::typeName(type)), "the sign-in kind");
    announceLogin(bus_);
}
