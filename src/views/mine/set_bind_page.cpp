#include "views/mine/set_bind_page.h"

#include "design/bn_dialog_title_bar.h"
#include "design/bn_text_controller.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SetBindPage::SetBindPage(const SetBindArg &arg, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("setBindPage"));
    setFixedWidth(kWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_util.arg = arg;
    m_util.rebuildCallback = [this] { rebuild(); };
    m_util.loadConfig();
    for (BNTextController *input : {&m_util.account, &m_util.code})
        connect(input, &BNTextController::textChanged, this, [this] { refreshConfirm(); });
    rebuild();
}

SetBindPage::~SetBindPage()
{
    m_util.rebuildCallback = {};
}

QString SetBindPage::title() const
{
    return m_titleBar ? m_titleBar->title() : QString();
}

void SetBindPage::rebuild()
{
    // Rebuilds come from the body's own buttons: the old body goes once their handler has returned.
    for (QPointer<QWidget> old : {QPointer<QWidget>(m_titleBar.data()), m_body}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_titleBar = new BNDialogTitleBar(m_util.arg.title(), {}, this);
    m_body = new QWidget(this);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setSpacing(16);
    const bool readOnly = m_util.arg.verifying();
    if (m_util.arg.isEmail) {
        auto *input = new LoginInput(&m_util.account, loginText("hint_email"), {}, {}, readOnly, m_body);
        m_accountEdit = input->field()->edit();
        layout->addWidget(input);
    } else {
        auto *input = new LoginPhoneInput(m_util.region, readOnly, &m_util.account, {},
                                          [this](const QString &region) { m_util.onRegion(region); }, m_body);
        m_accountEdit = input->field()->edit();
        layout->addWidget(input);
    }
    m_code = new LoginCodeInput(&m_util.code, &m_util.countdown, m_util.countingDown, {},
                                [this] { m_util.onSendCode(); }, [this] { m_util.countDownFinish(); }, m_body);
    layout->addWidget(m_code);
    m_confirm = loginFilledButton(loginText("generic_sure"), [this] { m_util.onSend(); }, m_body);
    layout->addWidget(m_confirm);
    m_column->addWidget(m_titleBar);
    m_column->addWidget(m_body);
    refreshConfirm();
}

void SetBindPage::refreshConfirm()
{
    if (m_confirm)
        m_confirm->setEnabled(!m_util.account.text().isEmpty() && !m_util.code.text().isEmpty());
}
