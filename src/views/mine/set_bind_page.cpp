/*
 * Shows the binding form and draws it again from the state of its SetBindUtil. The text lives in
 * the controller's account and code objects, which each new set of inputs is attached to, so it
 * outlasts a rebuild. Buttons call the controller, which reaches back through rebuildCallback.
 */
#include "views/mine/set_bind_page.h"

#include "design/bn_dialog_title_bar.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SetBindPage::SetBindPage(SignedInUser &user, EventBus &bus, const ScreenSettings &settings, const SetBindArg &arg,
                         QWidget *parent)
    : QWidget(parent), util_(user, bus, settings)
{
    setObjectName(QStringLiteral("setBindPage"));
    setFixedWidth(kWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The argument must be in place before loadConfig, which reads it to decide whether to fill in
    // the masked address, and both must precede the first rebuild.
    util_.arg = arg;
    util_.rebuildCallback = [this] { rebuild(); };
    util_.loadConfig();
    for (BNTextController *input : {&util_.account, &util_.code})
        connect(input, &BNTextController::textChanged, this, [this] { refreshConfirm(); });
    rebuild();
}

SetBindPage::~SetBindPage()
{
    // util_ is destroyed only after this body, so the callback is cleared to keep it from
    // rebuilding a page that is going away.
    util_.rebuildCallback = {};
}

QString SetBindPage::title() const
{
    return titleBar_ ? titleBar_->title() : QString();
}

void SetBindPage::rebuild()
{
    // Rebuilds come from the body's own buttons: the old body goes once their handler has returned.
    for (QPointer<QWidget> old : {QPointer<QWidget>(titleBar_.data()), body_}) {
        BNRetire::later(old);
    }
    // The title bar is replaced along with the body because the title changes between verifying
    // the old address and binding the new one.
    titleBar_ = new BNDialogTitleBar(util_.arg.title(), {}, this);
    body_ = new QWidget(this);
    auto *layout = new QVBoxLayout(body_);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setSpacing(16);
    const bool readOnly = util_.arg.verifying();
    if (util_.arg.isEmail) {
        auto *input = new LoginInput(&util_.account, loginText("hint_email"), {}, {}, readOnly, body_);
        accountEdit_ = input->field()->edit();
        layout->addWidget(input);
    } else {
        auto *input = new LoginPhoneInput(util_.region, readOnly, &util_.account, {},
                                          [this](const QString &region) { util_.onRegion(region); }, body_);
        accountEdit_ = input->field()->edit();
        layout->addWidget(input);
    }
    code_ = new LoginCodeInput(&util_.code, &util_.countdown, util_.countingDown, {},
                                [this] { util_.onSendCode(); }, [this] { util_.countDownFinish(); }, body_);
    layout->addWidget(code_);
    confirm_ = loginFilledButton(loginText("generic_sure"), [this] { util_.onSend(); }, body_);
    layout->addWidget(confirm_);
    column_->addWidget(titleBar_);
    column_->addWidget(body_);
    refreshConfirm();
}

void SetBindPage::refreshConfirm()
{
    // The button is absent until the first rebuild. Once verification clears both fields, it stays
    // disabled until a new address and code are entered.
    if (confirm_)
        confirm_->setEnabled(!util_.account.text().isEmpty() && !util_.code.text().isEmpty());
}
