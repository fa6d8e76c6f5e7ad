// The controller of the password change dialog (by a code sent to the bound phone or mailbox) and of the
// first-password dialog. Passwords only travel in request bodies.
#pragma once

#include "app/utils/user_util.h"
#include "design/bn_text_controller.h"
#include "views/login/login_code_form.h"

#include <QFuture>

class SetPwdUtil : public LoginCodeForm {
public:
    SetPwdUtil();

    // Switches between phone and e-mail with empty inputs and a stopped countdown.
    void changeType();
    QFuture<bool> onSendCode();
    // True when the server changed the password; the dialog then closes without a result.
    QFuture<bool> onPwd();
    // True when the first password was set; the dialog then closes with true.
    QFuture<bool> onPwdSet();

    LoginType type = LoginType::phone;
    BNTextController password;
    BNTextController confirmation;
};
