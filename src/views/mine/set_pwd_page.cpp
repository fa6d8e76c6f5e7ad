#include "views/mine/set_pwd_page.h"

#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/mine/mine_widgets.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QMargins kPadding{40, 24, 40, 24};

void addPasswords(QVBoxLayout *layout, SetPwdUtil &util, QWidget *parent)
{
    layout->addWidget(new LoginInput(&util.password, loginText("hint_pwd_hit"), true, {}, false, parent));
    layout->addWidget(new LoginInput(&util.confirmation, loginText("hint_pwd_sure"), true, {}, false, parent));
}

} // namespace

SetPwdPage::SetPwdPage(bool hasEmail, bool hasPhone, QWidget *parent)
    : QWidget(parent), m_hasEmail(hasEmail), m_hasPhone(hasPhone)
{
    setObjectName(QStringLiteral("setPwdPage"));
    m_column = mineDialogBody(this, loginText("login_pwd_change"), kWidth, 0, kPadding);
    m_util.rebuildCallback = [this] { rebuild(); };
    if (!hasPhone)
        m_util.type = LoginType::email;
    rebuild();
}

SetPwdPage::~SetPwdPage()
{
    m_util.rebuildCallback = {};
}

void SetPwdPage::rebuild()
{
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    if (m_util.type == LoginType::phone)
        layout->addWidget(new LoginPhoneInput(m_util.region, false, &m_util.account, {},
                                              [this](const QString &region) { m_util.onRegion(region); }, m_body));
    else
        layout->addWidget(new LoginInput(&m_util.account, loginText("hint_email"), {}, {}, false, m_body));
    layout->addWidget(new LoginCodeInput(&m_util.code, &m_util.countdown, m_util.countingDown, {},
                                         [this] { m_util.onSendCode(); }, [this] { m_util.countDownFinish(); },
                                         m_body));
    addPasswords(layout, m_util, m_body);
    m_confirm = loginFilledButton(loginText("generic_sure"), [this] { m_util.onPwd(); }, m_body);
    layout->addWidget(m_confirm);
    m_switch = nullptr;
    if (m_hasEmail && m_hasPhone) {
        m_switch = loginTextButton(loginText(m_util.type == LoginType::phone ? "login_pwd_rest_email"
                                                                            : "login_pwd_rest_phone"),
                                   [this] { m_util.changeType(); }, m_body);
        layout->addWidget(m_switch, 0, Qt::AlignLeft);
    }
    m_column->addWidget(m_body);
}

SetPwdSetPage::SetPwdSetPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("setPwdSetPage"));
    QVBoxLayout *column = mineDialogBody(this, loginText("login_pwd_set"), kWidth, 0, kPadding);
    column->setSpacing(16);
    addPasswords(column, m_util, this);
    m_confirm = loginFilledButton(loginText("generic_sure"), [this] { m_util.onPwdSet(); }, this);
    column->addWidget(m_confirm);
}
