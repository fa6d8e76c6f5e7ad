/*
 * Puts the picture panel at the left and swaps the right half between the sign-in, QR, reset and
 * first-password views. The three controllers are members and hold the state; the views are
 * throwaway widgets built from it. A tap calls a controller, which changes its fields and asks for
 * a rebuild, and rebuild() then reads login_.ui to choose the next view. The QR controller is the
 * exception: its page is refreshed in place. Callbacks are set before the first change of kind and
 * cleared before the views are destroyed.
 */
#include "views/login/login_page.h"

#include "app/utils/locale_text_util.h"
#include "design/design_translation.h"
#include "views/dialog/dialog_pages.h"
#include "views/login/login_controls.h"
#include "views/login/login_views.h"
#include "views/screen_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Leaves 480 of the dialog's 780 pixels to the right part; with the form's margins of 40 at both
// sides the inputs get 400.
constexpr int kPanelWidth = 300;

QWidget *welcomePanel(QWidget *parent)
{
    // The label is both picture and container: its pixmap stretches to the panel's size and the
    // texts lie above it in the label's own layout.
    auto *panel = new QLabel(parent);
    panel->setObjectName(QStringLiteral("loginPanel"));
    panel->setFixedWidth(kPanelWidth);
    panel->setScaledContents(true);
    panel->setPixmap(QPixmap(QStringLiteral(":/assets/images/login_bg.png")));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(30, 60, 30, 30);
    auto *heading = new QLabel(loginText("hint_welcome"), panel);
    // A language's greeting may be longer than the panel is wide: it goes on a second line.
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 26pt; font-weight: 600; }"));
    auto *line = new QLabel(loginText("hint_greetings_app").arg(loginText("app_name")), panel);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 14pt; }"));
    layout->addWidget(heading);
    layout->addWidget(line);
    layout->addStretch(1);
    return panel;
}

} // namespace

LoginPage::LoginPage(EventBus &bus, const ScreenSettings &settings, const QString &typeName, QWidget *parent)
    : QWidget(parent), login_(bus, settings), pwd_(bus, settings), code_(bus), titles_{LocaleTextUtil::text(QStringLiteral("login_code_login")),
                                LocaleTextUtil::text(QStringLiteral("login_pwd_login"))}
{
    // The size is fixed, so changing views never resizes the dialog.
    setFixedSize(kSize);
    // A QWidget subclass paints its style sheet background only with this attribute set. The
    // LoginPage selector below keeps the white fill and the rounded corners off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LoginPage { background: white; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(welcomePanel(this));
    rightPart_ = new QWidget(this);
    auto *right = rightPart_;
    right_ = new QVBoxLayout(right);
    right_->setContentsMargins(0, 0, 0, 0);
    right_->setSpacing(0);
    row->addWidget(right, 1);

    login_.rebuildCallback = [this] { rebuild(); };
    pwd_.rebuildCallback = [this] { rebuild(); };
    // Redraws the page that is already there. A new page would call loadData() again from its
    // showEvent. When another view is shown the cast gives null and nothing happens.
    code_.rebuildCallback = [this] {
        if (auto *codePage = qobject_cast<LoginCodePage *>(view_.data()))
            codePage->refresh();
    };
    // An empty name keeps the controller's default kind, email; a name that is not recognised
    // gives phone.
    if (!typeName.isEmpty())
        login_.changeType(LoginConfig::changeType(typeName));
    rebuild();
}

LoginPage::~LoginPage()
{
    // Destroying the views can still reach the controllers, as the QR page calls close() from its
    // destructor. With the callbacks empty, none of that can lead back into rebuild() on a
    // half-destroyed page.
    login_.rebuildCallback = {};
    pwd_.rebuildCallback = {};
    code_.rebuildCallback = {};
    // The views hold references to the controllers, which are members: the views go first.
    delete rightPart_;
    code_.close();
}

void LoginPage::installPage(const ScreenContext &context)
{
    // The settings are copied into the opener but the bus is held by reference, so the bus must
    // outlive the registry entry.
    dialogPages().login = [&bus = context.services.bus, settings = context.settings] {
        return new LoginPage(bus, settings);
    };
}

void LoginPage::onTab(int index)
{
    // Set before changeType(), because the rebuild that follows reads tab_ to underline the chosen
    // title. Index 1 is the password tab, in the order of titles_. The code tab returns to the
    // last code kind: leaving phone for the password tab stores phone, and coming back finds it
    // again.
    tab_ = index;
    if (index == 1)
        login_.changeType(LoginType::pwd);
    else if (login_.type == LoginType::phone || login_.type == LoginType::email)
        login_.changeType(login_.type);
    else
        login_.changeType(login_.lastCodeType);
}

void LoginPage::onToggle()
{
    // From any view other than the QR view this goes to the QR view; from there it goes back to
    // the main one.
    login_.changeUI(login_.ui == LoginUI::code ? LoginUI::login : LoginUI::code);
}

QWidget *LoginPage::buildMain()
{
    auto *main = new QWidget;
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(16);
    // The empty callback after onTab means no back arrow.
    layout->addWidget(new LoginTitleBar(titles_, tab_, [this](int index) { onTab(index); }, {}, main));
    auto *form = new QWidget(main);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(40, 0, 40, 0);
    if (login_.type == LoginType::phone || login_.type == LoginType::email)
        formLayout->addWidget(new LoginCodeContent(login_, form));
    else if (login_.type == LoginType::pwd)
        formLayout->addWidget(new LoginPwdContent(login_, form));
    auto *signIn = loginFilledButton(loginText("generic_login"), [this] { login_.onLogin(); }, form);
    signIn->setObjectName(QStringLiteral("loginSignIn"));
    pressedByEnter(signIn);
    formLayout->addWidget(signIn);
    layout->addWidget(form, 1);
    // The line shows agreed as it is now; onAgree() flips it and asks for a rebuild, which draws
    // the other box.
    layout->addWidget(new LoginAgreement(login_.agreed, [this] { login_.onAgree(); }, main));
    return main;
}

void LoginPage::rebuild()
{
    // Rebuilds come from the views' own buttons: the old view goes once its handler has returned.
    for (QPointer<QWidget> *old : {&topBar_, &view_}) {
        // Hiding takes the old view out of the layout at once, although it is deleted later; for
        // the QR page it also ends the polling through hideEvent.
        if (*old) {
            (*old)->hide();
            (*old)->deleteLater();
        }
    }
    // login_.ui already names the next view, so shown_ is what remembers the one being left. A
    // rebuild that stays in the reset view, such as a switch between phone and email, does not
    // stop the countdown here.
    if (login_.ui != LoginUI::pwd && shown_ == LoginUI::pwd)
        pwd_.countDownStop();
    shown_ = login_.ui;
    topBar_ = new LoginTopBar(login_.ui == LoginUI::code, [this] { onToggle(); });
    switch (login_.ui) {
    case LoginUI::login: view_ = buildMain(); break;
    case LoginUI::code: view_ = new LoginCodePage(code_); break;
    case LoginUI::pwd: view_ = new LoginPwdPage(pwd_, [this] { login_.changeUI(LoginUI::login); }); break;
    case LoginUI::pwd_set: view_ = new LoginPwdSetPage(pwd_); break;
    }
    // Both widgets were made without a parent; adding them makes them children of rightPart_, so
    // deleting that in the destructor deletes them too.
    right_->addWidget(topBar_);
    right_->addWidget(view_, 1);
}
