/*
 * Holds two password forms: one changes the password with a code sent to a phone or e-mail
 * address, the other sets a first password without a code. Both share the pair of password inputs
 * and leave the work to their controller. The first is rebuilt from the controller's state, since
 * its account field depends on the chosen type; the second is built once.
 */
#include "views/mine/set_pwd_page.h"

#include "design/bn_retire.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QMargins kPadding{40, 24, 40, 24};

// The inputs are attached to the controller's own text objects, so what was typed survives a
// rebuild of the form.
void addPasswords(QVBoxLayout *layout, SetPwdUtil &util, QWidget *parent)
{
    layout->addWidget(new LoginInput(&util.password, loginText("hint_pwd_hit"), true, {}, false, parent));
    layout->addWidget(new LoginInput(&util.confirmation, loginText("hint_pwd_sure"), true, {}, false, parent));
}

} // namespace

SetPwdPage::SetPwdPage(EventBus &bus, const ScreenSettings &settings, bool hasEmail, bool hasPhone, QWidget *parent)
    : QWidget(parent), hasEmail_(hasEmail), hasPhone_(hasPhone), util_(bus, settings)
{
    setObjectName(QStringLiteral("setPwdPage"));
    // Height 0 lets the content decide, so the dialog can follow the form when it changes.
    column_ = mineDialogBody(this, loginText("login_pwd_change"), kWidth, 0, kPadding);
    util_.rebuildCallback = [this] { rebuild(); };
    // Without a phone number the form starts with e-mail, even if there is no e-mail address
    // either. This comes before the first rebuild, which reads the type.
    if (!hasPhone)
        util_.type = LoginType::email;
    rebuild();
}

SetPwdPage::~SetPwdPage()
{
    // The controller outlives this body, and a late callback would rebuild a page being destroyed.
    util_.rebuildCallback = {};
}

void SetPwdPage::rebuild()
{
    // The switch button inside the old body can be what triggered this, so that body is retired
    // and not deleted on the spot. The title stays, as it belongs to the frame.
    BNRetire::later(body_);
    body_ = new QWidget(this);
    auto *layout = new QVBoxLayout(body_);
    // The frame already applies kPadding; margins here would add to it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    if (util_.type == LoginType::phone)
        layout->addWidget(new LoginPhoneInput(util_.region, false, &util_.account, {},
                                              [this](const QString &region) { util_.onRegion(region); }, body_));
    else
        layout->addWidget(new LoginInput(&util_.account, loginText("hint_email"), {}, {}, false, body_));
    layout->addWidget(new LoginCodeInput(&util_.code, &util_.countdown, util_.countingDown, {},
                                         [this] { util_.onSendCode(); }, [this] { util_.countDownFinish(); },
                                         body_));
    addPasswords(layout, util_, body_);
    confirm_ = loginFilledButton(loginText("generic_sure"), [this] { util_.onPwd(); }, body_);
    layout->addWidget(confirm_);
    // Cleared first so it does not keep pointing into the retired body when no switch is made. The
    // switch needs both addresses, as with one there is nothing to change to.
    switch_ = nullptr;
    if (hasEmail_ && hasPhone_) {
        switch_ = loginTextButton(loginText(util_.type == LoginType::phone ? "login_pwd_rest_email"
                                                                            : "login_pwd_rest_phone"),
                                   [this] { util_.changeType(); }, body_);
        layout->addWidget(switch_, 0, Qt::AlignLeft);
    }
    column_->addWidget(body_);
}

SetPwdSetPage::SetPwdSetPage(EventBus &bus, const ScreenSettings &settings, QWidget *parent)
    : QWidget(parent), util_(bus, settings)
{
    setObjectName(QStringLiteral("setPwdSetPage"));
    QVBoxLayout *column = mineDialogBody(this, loginText("login_pwd_set"), kWidth, 0, kPadding);
    column->setSpacing(16);
    // The widgets belong to the page directly, because this form has no body that is replaced.
    addPasswords(column, util_, this);
    confirm_ = loginFilledButton(loginText("generic_sure"), [this] { util_.onPwdSet(); }, this);
    column->addWidget(confirm_);
}
