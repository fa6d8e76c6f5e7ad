#include "views/login/login_page.h"

#include "app/utils/locale_text_util.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_pages.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPanelWidth = 300;

QWidget *welcomePanel(QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QStringLiteral("loginPanel"));
    panel->setFixedWidth(kPanelWidth);
    panel->setScaledContents(true);
    panel->setPixmap(QPixmap(QStringLiteral(":/assets/images/login_bg.png")));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(30, 60, 30, 30);
    auto *heading = new QLabel(QStringLiteral("Welcome！"), panel);
    heading->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 26pt; font-weight: 600; }"));
    auto *line = new QLabel(loginText("hint_greetings_come") + QLatin1Char(' ') + loginText("app_name"), panel);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 14pt; }"));
    layout->addWidget(heading);
    layout->addWidget(line);
    layout->addStretch(1);
    return panel;
}

} // namespace

LoginPage::LoginPage(const QString &typeName, QWidget *parent)
    : QWidget(parent), m_titles{LocaleTextUtil::text(QStringLiteral("login_code_login")),
                                LocaleTextUtil::text(QStringLiteral("login_pwd_login"))}
{
    setFixedSize(kSize);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LoginPage { background: white; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(welcomePanel(this));
    m_rightPart = new QWidget(this);
    auto *right = m_rightPart;
    m_right = new QVBoxLayout(right);
    m_right->setContentsMargins(0, 0, 0, 0);
    m_right->setSpacing(0);
    row->addWidget(right, 1);

    m_login.rebuildCallback = [this] { rebuild(); };
    m_pwd.rebuildCallback = [this] { rebuild(); };
    m_code.rebuildCallback = [this] {
        if (auto *codePage = qobject_cast<LoginCodePage *>(m_view.data()))
            codePage->refresh();
    };
    if (!typeName.isEmpty())
        m_login.changeType(LoginConfig::changeType(typeName));
    rebuild();
}

LoginPage::~LoginPage()
{
    m_login.rebuildCallback = {};
    m_pwd.rebuildCallback = {};
    m_code.rebuildCallback = {};
    // The views hold references to the controllers, which are members: the views go first.
    delete m_rightPart;
    m_code.close();
}

void LoginPage::installPage()
{
    dialogPages().login = [] { return new LoginPage; };
}

void LoginPage::onTab(int index)
{
    m_tab = index;
    if (index == 1)
        m_login.changeType(LoginType::pwd);
    else if (m_login.type == LoginType::phone || m_login.type == LoginType::email)
        m_login.changeType(m_login.type);
    else
        m_login.changeType(m_login.lastCodeType);
}

void LoginPage::onToggle()
{
    m_login.changeUI(m_login.ui == LoginUI::code ? LoginUI::login : LoginUI::code);
}

QWidget *LoginPage::buildMain()
{
    auto *main = new QWidget;
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(16);
    layout->addWidget(new LoginTitleBar(m_titles, m_tab, [this](int index) { onTab(index); }, {}, main));
    auto *form = new QWidget(main);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(40, 0, 40, 0);
    if (m_login.type == LoginType::phone || m_login.type == LoginType::email)
        formLayout->addWidget(new LoginCodeContent(m_login, form));
    else if (m_login.type == LoginType::pwd)
        formLayout->addWidget(new LoginPwdContent(m_login, form));
    auto *signIn = loginFilledButton(loginText("generic_login"), [this] { m_login.onLogin(); }, form);
    signIn->setObjectName(QStringLiteral("loginSignIn"));
    formLayout->addWidget(signIn);
    layout->addWidget(form, 1);
    layout->addWidget(new LoginAgreement(m_login.agreed, [this] { m_login.onAgree(); }, main));
    return main;
}

void LoginPage::rebuild()
{
    // Rebuilds come from the views' own buttons: the old view goes once its handler has returned.
    for (QPointer<QWidget> *old : {&m_topBar, &m_view}) {
        if (*old) {
            (*old)->hide();
            (*old)->deleteLater();
        }
    }
    if (m_login.ui != LoginUI::pwd && m_shown == LoginUI::pwd)
        m_pwd.countDownStop();
    m_shown = m_login.ui;
    m_topBar = new LoginTopBar(m_login.ui == LoginUI::code, [this] { onToggle(); });
    switch (m_login.ui) {
    case LoginUI::login: m_view = buildMain(); break;
    case LoginUI::code: m_view = new LoginCodePage(m_code); break;
    case LoginUI::pwd: m_view = new LoginPwdPage(m_pwd, [this] { m_login.changeUI(LoginUI::login); }); break;
    case LoginUI::pwd_set: m_view = new LoginPwdSetPage(m_pwd); break;
    }
    m_right->addWidget(m_topBar);
    m_right->addWidget(m_view, 1);
}
