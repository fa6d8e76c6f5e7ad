// The controller of the password change dialog (by a code sent to the bound phone or mailbox) and of the
// first-password dialog. Passwords only travel in request bodies.
#pragma once

#include "app/utils/user_util.h"
#include "design/bn_text_controller.h"
#include "views/login/login_code_form.h"

#include <QFuture>

class EventBus;

class SetPwdUtil : public LoginPasswordForm {
public:
    // A first password set is told through bus.
    SetPwdUtil(EventBus &bus, const ScreenSettings &settings);

    // True when the server changed the password; the dialog then closes without a result.
    QFuture<bool> onPwd();
    // True when the first password was set; the dialog then closes with true.
    QFuture<bool> onPwdSet();

private:
    EventBus &bus_;
};
