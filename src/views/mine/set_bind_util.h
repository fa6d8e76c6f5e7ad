// The binding dialog's controller: binds a first phone number or e-mail address, or replaces the bound
// one after a code sent to it proved ownership.
#pragma once

#include "views/login/login_code_form.h"

#include <QFuture>
#include <QString>

struct SetBindArg {
    bool isEmail = false;
    // Nothing of this kind is bound yet: the dialog binds directly.
    bool isFirst = false;
    // The bound address was just verified: the dialog binds its replacement.
    bool isVerified = false;

    bool verifying() const { return !isFirst && !isVerified; }
    QString title() const;
};

class EventBus;
class SignedInUser;

class SetBindUtil : public LoginCodeForm {
public:
    // Binds the address on the account of `user`; the phone region is kept in settings.
    SetBindUtil(SignedInUser &user, EventBus &bus, const ScreenSettings &settings);

    // The verification step shows the bound address masked and takes the user's phone region.
    void loadConfig();
    QFuture<bool> onSendCode();
    QFuture<bool> onSend();
    QFuture<bool> bind();
    // The address bound now, unmasked, as the signed-in user holds it.
    QString boundAddress() const;

    SetBindArg arg;

private:
    SignedInUser &user_;
    EventBus &bus_;
};
