// The sign-in dialog against the local API server: code, password and QR sign-ins, the reset and the
// first password, what each refuses before posting, and what a sign-in leaves behind.
#include "views/login/login_controls.h"
#include "views/login/login_page.h"
#include "views/login/login_views.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/event_bus.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_util.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "views/dialog/dialog_registry.h"

#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "app/app_test_env.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "support/wait_until.h"
#include "views/dialog/dialog_fixture.h"

#include "support/zxing_read.h"

#include <QDir>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace login_dialog_test {

using Json = nlohmann::ordered_json;

// Ticks only when the test says so.
class ManualTimer : public LoginTimer {
public:
    // The timer stays in the fixture's list for as long as it lives, so a test can reach a timer
    // that the dialog's code created and owns. The list is held by reference and has to outlive
    // every timer.
    explicit ManualTimer(QList<ManualTimer *> &all) : all_(all) { all_ << this; }
    ~ManualTimer() override { all_.removeAll(this); }
    void start(int ms, std::function<void()> tick) override
    {
        intervalMs = ms;
        tick_ = std::move(tick);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // A stopped timer ignores the call, so a test can fire it after a stop and check that nothing
    // follows. A tick does not clear the flag: the timer repeats until it is stopped.
    void fire()
    {
        if (active && tick_)
            tick_();
    }

    int intervalMs = 0;
    bool active = false;

private:
    QList<ManualTimer *> &all_;
    std::function<void()> tick_;
};

// Each test starts signed out, with no remembered account and a server of its own. Toasts, server
// messages and sign-in events are gathered in lists, and the dialog's timers are driven by hand
// through timers.
class LoginDialog : public DialogFixture {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        DialogFixture::SetUp();
        // Tokens go to a store in memory for the length of the test.
        Credentials::install(std::make_unique<MemoryCredentialStore>());
        // A host, account or sign-in type written by an earlier test would otherwise carry over
        // into this one.
        for (const char *key : {"KEY_HOST", "KEY_HOST_CUSTOM", "KEY_TOKEN_ORIGIN",
                                "KEY_PHONE_COUNTRY_CODE", "KEY_LOGIN_USER", "KEY_LOGIN_TYPE_NAME"})
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(key)));
        ASSERT_TRUE(server.serveApp([this](const QString &text) { netMessages << text; }));
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        // Set before a dialog opens, so that the timers it asks for are manual ones and no
        // countdown or poll runs in real time.
        LoginTimer::setFactory([this] { return std::make_unique<ManualTimer>(timers); });
        installDialogRegistryHooks();
        LoginPage::installPage(appContext());
        UserUtil::resetUser();
        // Both kinds of event go into one list, so a test can check their order as well as their
        // number.
        userChanges = eventBus().on<UserChangeEvent>([this](const UserChangeEvent &) { events << "user"; });
        logins = eventBus().on<TemplateUtilLoginEvent>([this](const TemplateUtilLoginEvent &) { events << "login"; });
    }
    // The dialog goes first, while the subscriptions, sinks and server it may still use are in
    // place. The hooks that capture this fixture are cleared after that, since they would
    // otherwise outlive it.
    void TearDown() override
    {
        BNDialogHelper::dismiss();
        settle();
        userChanges.cancel();
        logins.cancel();
        LoginTimer::setFactory({});
        AppOverlay::setToastSink({});
        server.releaseApp();
        UserUtil::resetUser();
        DialogFixture::TearDown();
    }

    // Looks the text up in the current locale, so expectations follow the language in force.
    static QString key(const char *name) { return AppTranslation::text(QLatin1String(name), LocaleUtil::currentLocale()); }

    // The returned future stays open until the dialog gives its result. settle() lets the dialog
    // appear before top() looks for it. page is a QPointer and turns null when the dialog is
    // destroyed, so tests that sign in read the answer and not the page afterwards.
    QFuture<QVariant> open()
    {
        auto answer = showLoginDialog();
        settle();
        page = top<LoginPage>();
        EXPECT_NE(page, nullptr);
        return answer;
    }
    // The view showing now, or null when it is not a T, which is how tests tell the views apart.
    // Call it again after a change of view and don't keep the old pointer.
    template <class T>
    T *view() const
    {
        settle();
        return qobject_cast<T *>(page->view());
    }
    // Waits for the network and the event bus.
    static bool waitUntil(const std::function<bool()> &done, int ms = 60000)
    {
        // The leading :: picks the free function; without it this member would call itself.
        const bool met = ::waitUntil(done, ms);
        settle();
        return met;
    }
    // The send countdown and the QR poll share the timers list, and the interval tells them apart.
    // The interval is kept after stop(), so a poll that has stopped is still found; null means
    // that none has been started yet.
    ManualTimer *pollTimer() const
    {
        for (ManualTimer *timer : timers) {
            if (timer->intervalMs == LoginCodeUtil::kPollMs)
                return timer;
        }
        return nullptr;
    }
    qsizetype posted() const { return server.requests().size(); }
    // A request to this path must already have arrived, as constLast() needs a non-empty list.
    Json lastBody(const QString &path) const { return Json::parse(server.requests(path).constLast().body.toStdString()); }
    void fill(BNTextController &input, const QString &text) { input.setText(text); }
    // Signs in through the main view's code form; the code is the one the server sent.
    void signInByCode(const QString &account)
    {
        // The form type is left as it is, so a caller that wants the phone form selects it first.
        // A failed send leaves only this helper, as ASSERT returns from the function it stands in;
        // the test itself goes on.
        LoginUtil &util = page->loginUtil();
        util.agreed = true;
        fill(util.account, account);
        ASSERT_TRUE(waitFor(util.onSendCode()));
        // Read only after the send has finished, when the server has a code to give. A missing
        // code becomes an empty field.
        fill(util.code, sentCode(server, "LOGIN_VERIFY_CODE", account).value_or(QString()));
        waitFor(util.onLogin());
    }
    template <class T>
    static T waitFor(const QFuture<T> &future)
    {
        DialogFixture::waitFor(future);
        return future.result();
    }
    // A future of void has no result to return, so it needs its own overload. The fixture's
    // waitFor has to be named in full, as the ones declared here hide it.
    static void waitFor(const QFuture<void> &future) { DialogFixture::waitFor(future); }

    TestApiServer server;
    QList<ManualTimer *> timers;
    QPointer<LoginPage> page;
    QStringList netMessages;
    QStringList events;
    EventSubscription userChanges;
    EventSubscription logins;
};

// Reads the barcode in a picture and gives its text, or an empty string when none can be read.
QString decode(const QPixmap &pixmap)
{
    // A white ground makes transparent areas count as light; converted directly, they could turn
    // black and swallow the dark modules.
    QImage white(pixmap.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    // The painter is a temporary, so it has finished with the image before the conversion below
    // reads it.
    QPainter(&white).drawPixmap(0, 0, pixmap);
    const QImage gray = white.convertToFormat(QImage::Format_Grayscale8);
    // Rows of a QImage are padded to a multiple of four bytes, so the stride is passed as well: a
    // width of 90 takes 92 bytes a row.
    const auto result = ZXing::ReadBarcode(
        {gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine())});
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

} // namespace login_dialog_test

using namespace login_dialog_test;

TEST_F(LoginDialog, NewAccountByCodeGetsTheFirstPasswordViewAndSkipClosesWithTrue)
{
    auto answer = open();
    signInByCode("new@example.com");
    ASSERT_NE(view<LoginPwdSetPage>(), nullptr) << "a new account is offered a first password";
    EXPECT_TRUE(UserUtil::isLogin());
    // The account is signed in already, but the dialog's caller has to wait until the
    // first-password view is done with or skipped.
    EXPECT_FALSE(answer.isFinished());
    const qsizetype before = posted();
    click(view<LoginPwdSetPage>()->skipButton());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), QVariant(true));
    EXPECT_EQ(posted(), before) << "skipping sends nothing";
    // The events come through the event bus and may arrive after the dialog has closed, so the
    // list is compared only once both are in.
    EXPECT_TRUE(waitUntil([this] { return events.size() >= 2; }));
    EXPECT_EQ(events, (QStringList{"user", "login"}));
    EXPECT_EQ(CacheHelper::getString("KEY_LOGIN_USER"), "new@example.com");
    EXPECT_EQ(CacheHelper::getString("KEY_LOGIN_TYPE_NAME"), "email");

    // The token lives in the credential store only.
    const QString token = CacheUtil::getToken();
    // The search below says something only if there is a token to look for.
    ASSERT_FALSE(token.isEmpty());
    QByteArray stored;
    // The files directly in the cache directory are read as raw bytes, so the token would be found
    // under whatever key it was stored.
    for (const QString &name : QDir(CacheHelper::filePath()).entryList(QDir::Files)) {
        QFile file(QDir(CacheHelper::filePath()).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            stored += file.readAll();
    }
    EXPECT_FALSE(stored.contains(token.toUtf8()));
}

TEST_F(LoginDialog, ExistingAccountSeesSuccessAndTheCallerGetsTrue)
{
    // The account exists before the sign-in, which is why no first-password view comes between the
    // code and the result.
    server.addUser("13800000000", {{"profile", {{"nickname", "old"}}}});
    auto answer = open();
    page->onTab(0);
    page->loginUtil().changeType(LoginType::phone);
    signInByCode("13800000000");
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), QVariant(true));
    EXPECT_TRUE(toasts.contains(key("success_login")));
    EXPECT_EQ(lastBody("/api/v1/auth/code-login")["category"], "PHONE");
    EXPECT_EQ(CacheHelper::getString("KEY_LOGIN_TYPE_NAME"), "phone");
}

// Runs a table of bad inputs through one open dialog. Each case fills the fields, starts one
// action and names the key of the single toast expected, and the server's request count has to
// stay as it was.
TEST_F(LoginDialog, EachRefusalShowsItsToastAndPostsNothing)
{
    struct Case {
        const char *name;
        std::function<void(LoginPage &)> setUp;
        std::function<QFuture<void>(LoginPage &)> act;
        const char *toast;
    };
    const auto signIn = [](LoginPage &p) { return p.loginUtil().onLogin(); };
    // The continuation drops the bool, so that sending, resetting and setting a password fit the
    // same QFuture<void> signature as signing in.
    const auto send = [](LoginPage &p) { return p.loginUtil().onSendCode().then([](bool) {}); };
    const auto reset = [](LoginPage &p) { return p.pwdUtil().onPwd().then([](bool) {}); };
    const auto first = [](LoginPage &p) { return p.pwdUtil().onPwdSet().then([](bool) {}); };
    // The form is chosen before the fields are filled, because switching forms can empty them.
    const auto agreed = [](LoginPage &p, LoginType type, const char *account, const char *code, const char *pwd) {
        p.loginUtil().changeType(type);
        p.loginUtil().agreed = true;
        p.loginUtil().account.setText(account);
        p.loginUtil().code.setText(code);
        p.loginUtil().password.setText(pwd);
    };
    const auto resetting = [](const char *account, const char *code, const char *pwd, const char *again) {
        // Copies the pointers, not references to the parameters: the function runs after
        // resetting() has returned, and the literals they point to are still there.
        return [=](LoginPage &p) {
            p.pwdUtil().account.setText(account);
            p.pwdUtil().code.setText(code);
            p.pwdUtil().password.setText(pwd);
            p.pwdUtil().confirmation.setText(again);
        };
    };
    // Where several fields are wrong, the toast shows which check comes first: without the
    // agreement the empty code goes unmentioned, and with both reset passwords empty the first is
    // named. The password cases lie at the edges: 5 and 13 characters are refused, as are six
    // letters or six digits, while "abc123" passes elsewhere. "abcdefghijkl" has an allowed length
    // of 12, so only the missing digit can refuse it. The first-password cases leave account and
    // code empty, as that step does not ask for them.
    const Case cases[] = {
        {"agreement not ticked", [](LoginPage &p) { p.loginUtil().account.setText("a@b.co"); }, signIn,
         "dialog_login_agree"},
        {"empty account", [&](LoginPage &p) { agreed(p, LoginType::email, "", "1", ""); }, signIn, "hint_login_user"},
        {"bad e-mail on sign-in", [&](LoginPage &p) { agreed(p, LoginType::email, "a@b", "1", ""); }, signIn,
         "dialog_login_email"},
        {"bad e-mail on send", [&](LoginPage &p) { agreed(p, LoginType::email, "a..b@b.co", "", ""); }, send,
         "dialog_login_email"},
        {"10 digits for +86", [&](LoginPage &p) { agreed(p, LoginType::phone, "1380000000", "", ""); }, send,
         "dialog_login_phone"},
        {"empty account on send", [&](LoginPage &p) { agreed(p, LoginType::phone, "", "", ""); }, send,
         "hint_login_user"},
        {"empty code", [&](LoginPage &p) { agreed(p, LoginType::phone, "13800000000", "", ""); }, signIn, "hint_code"},
        {"empty password", [&](LoginPage &p) { agreed(p, LoginType::pwd, "13800000000", "", ""); }, signIn,
         "hint_login_pwd"},
        {"reset: empty account", resetting("", "1", "abc123", "abc123"), reset, "hint_login_user"},
        {"reset: empty code", resetting("a@b.co", "", "abc123", "abc123"), reset, "hint_code"},
        {"reset: empty password", resetting("a@b.co", "1", "", ""), reset, "hint_login_pwd"},
        {"reset: six letters", resetting("a@b.co", "1", "abcdef", "abcdef"), reset, "hint_pwd_hit"},
        {"reset: six digits", resetting("a@b.co", "1", "123456", "123456"), reset, "hint_pwd_hit"},
        {"reset: five characters", resetting("a@b.co", "1", "ab12c", "ab12c"), reset, "hint_pwd_hit"},
        {"reset: thirteen characters", resetting("a@b.co", "1", "abc123abc123a", "abc123abc123a"), reset,
         "hint_pwd_hit"},
        {"reset: empty confirmation", resetting("a@b.co", "1", "abc123", ""), reset, "hint_login_pwd2"},
        {"reset: case differs", resetting("a@b.co", "1", "abc123", "ABC123"), reset, "dialog_login_pwd"},
        {"first: twelve but no digit", resetting("", "", "abcdefghijkl", "abcdefghijkl"), first, "hint_pwd_hit"},
        {"first: differs", resetting("", "", "a1.b2-c3", "a1.b2-c4"), first, "dialog_login_pwd"},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        // The dialog is shared, so a tick left by the case before has to be taken back.
        page->loginUtil().agreed = false;
        c.setUp(*page);
        // Counted after the set-up, so that only the action itself is measured.
        const qsizetype before = posted();
        waitFor(c.act(*page));
        // The whole list is compared, so a second toast fails the case too.
        EXPECT_EQ(toasts, QStringList{key(c.toast)});
        EXPECT_EQ(posted(), before);
    }
}

TEST_F(LoginDialog, CountdownShowsSixtyAtOnceAndFinishesOnceOneTickAfterZero)
{
    // The countdown is tested by itself, without opening the dialog.
    LoginCountdown countdown;
    QList<int> shown;
    int finished = 0;
    QObject::connect(&countdown, &LoginCountdown::changed, [&](int remaining) { shown << remaining; });
    countdown.onFinish = [&] { ++finished; };
    countdown.restart();
    EXPECT_EQ(shown, QList<int>{60});
    // Picked up after restart(), when the countdown's timer is the newest in the list.
    ManualTimer *timer = timers.constLast();
    // The 60 ticks report 59 down to 0; with the 60 reported at the start that makes 61 values.
    // Zero is shown for one full tick, and the 61st tick is the one that finishes.
    for (int i = 0; i < 60; ++i)
        timer->fire();
    EXPECT_EQ(shown.constLast(), 0);
    EXPECT_EQ(shown.size(), 61);
    EXPECT_EQ(finished, 0);
    timer->fire();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(countdown.isRunning());
    // One more tick must not run onFinish again.
    timer->fire();
    EXPECT_EQ(finished, 1);
}

TEST_F(LoginDialog, SendButtonWaitsForTheCountdownAndSwitchingFormsStopsIt)
{
    open();
    LoginUtil &util = page->loginUtil();
    util.changeType(LoginType::phone);
    fill(util.account, "13800000000");
    ASSERT_TRUE(waitFor(util.onSendCode()));
    auto *form = view<QWidget>()->findChild<LoginSendCodeBtn *>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isTappable());
    const qsizetype before = posted();
    // The click goes to the widget itself, so this checks the press and not just the state that
    // isTappable() reports.
    click(form);
    EXPECT_EQ(posted(), before) << "a tap while counting sends nothing";

    // The code is filled as well, so that finding it empty after the switch proves something.
    fill(util.code, "1");
    click(view<QWidget>()->findChild<LoginCodeContent *>()->switchButton());
    EXPECT_EQ(util.type, LoginType::email);
    EXPECT_FALSE(util.countingDown);
    EXPECT_TRUE(util.account.text().isEmpty());
    EXPECT_TRUE(util.code.text().isEmpty());
    // Searched for again, as the switch may have put another button in place of the first.
    EXPECT_TRUE(view<QWidget>()->findChild<LoginSendCodeBtn *>()->isTappable());
}

TEST_F(LoginDialog, TabsAndViewsEmptyTheFieldsButKeepKindTabAndAgreement)
{
    open();
    LoginUtil &util = page->loginUtil();
    const auto type = [&](const char *text) {
        fill(util.account, text);
        fill(util.code, text);
        fill(util.password, text);
    };
    // All three fields are checked together, though no form needs all of them, so a value cannot
    // linger in a field that is out of sight.
    const auto empty = [&] { return util.account.text().isEmpty() && util.code.text().isEmpty() && util.password.text().isEmpty(); };
    util.changeType(LoginType::phone);
    type("1");
    page->onTab(0);
    EXPECT_EQ(util.type, LoginType::phone) << "the selected code tab keeps its form";
    EXPECT_TRUE(empty());
    page->onTab(1);
    // The second press on the password tab is deliberate: it must not make the password form the
    // one that the code tab returns to.
    page->onTab(1);
    EXPECT_EQ(util.type, LoginType::pwd);
    page->onTab(0);
    EXPECT_EQ(util.type, LoginType::phone) << "the last code form, never the password form";

    // Ticks the agreement, which then has to survive the visit to the QR view and back.
    util.onAgree();
    type("2");
    page->onToggle();
    EXPECT_EQ(util.ui, LoginUI::code);
    page->onToggle();
    EXPECT_EQ(util.ui, LoginUI::login);
    EXPECT_TRUE(empty());
    EXPECT_EQ(util.type, LoginType::phone);
    EXPECT_EQ(page->selectedTab(), 0);
    EXPECT_TRUE(util.agreed);

    // The reset view keeps what was typed between visits; switching its kind empties it.
    util.changeUI(LoginUI::pwd);
    fill(page->pwdUtil().account, "13800000000");
    fill(page->pwdUtil().code, "9");
    view<LoginPwdPage>()->findChild<LoginTitleBar *>()->backButton()->click();
    util.changeUI(LoginUI::pwd);
    EXPECT_EQ(page->pwdUtil().account.text(), "13800000000");
    click(view<LoginPwdPage>()->switchButton());
    EXPECT_EQ(page->pwdUtil().type, LoginType::email);
    EXPECT_TRUE(page->pwdUtil().account.text().isEmpty());
    EXPECT_TRUE(page->pwdUtil().code.text().isEmpty());
}

// The top bar's toggle, pressed as a user presses it, leads into the QR view and back out of it, and shows
// its picture in both: the scan picture outside the QR view, the picture that leads back in it.
TEST_F(LoginDialog, TogglePictureShowsInBothViewsAndThePressLeadsThereAndBack)
{
    open();
    // Looked up anew each time, because a change of view may rebuild the bar and leave an old
    // pointer dangling.
    const auto toggle = [this] {
        settle();
        return page->topBar()->findChild<QToolButton *>(QStringLiteral("loginToggle"));
    };
    // Drawn at the button's icon size and converted to the format the file is given below, since
    // QImage's == compares size and format before pixels.
    const auto picture = [](QToolButton *button) {
        return button->icon().pixmap(button->iconSize()).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
    };
    // As a pixmap holds them: a round trip through premultiplied colours changes the faint pixels.
    const auto file = [](const char *name) {
        return QImage(QStringLiteral(":/assets/images/") + QLatin1String(name))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage scan = file("login_scan_n.png");
    const QImage back = file("login_scan_s.png");
    // Two null images compare equal, so a picture that failed to load has to stop the test here.
    ASSERT_FALSE(scan.isNull());
    ASSERT_FALSE(back.isNull());

    ASSERT_NE(toggle(), nullptr);
    EXPECT_TRUE(toggle()->isVisible());
    EXPECT_FALSE(toggle()->icon().isNull());
    EXPECT_EQ(picture(toggle()), scan);
    click(toggle());
    EXPECT_EQ(page->loginUtil().ui, LoginUI::code);
    ASSERT_NE(toggle(), nullptr);
    EXPECT_TRUE(toggle()->isVisible());
    EXPECT_FALSE(toggle()->icon().isNull());
    EXPECT_EQ(picture(toggle()), back);
    click(toggle());
    EXPECT_EQ(page->loginUtil().ui, LoginUI::login);
    EXPECT_EQ(picture(toggle()), scan);
}

TEST_F(LoginDialog, ResetSignsInAndThePasswordThenSignsInWithoutCategoryOrRegion)
{
    auto answer = open();
    page->loginUtil().changeUI(LoginUI::pwd);
    LoginPwdUtil &reset = page->pwdUtil();
    // Switches the reset from phone to e-mail, which the category in the posted body confirms
    // further down.
    reset.changeType();
    fill(reset.account, "bob@example.com");
    ASSERT_TRUE(waitFor(reset.onSendCode()));
    // A reset code is recorded under a purpose of its own, apart from the sign-in codes.
    fill(reset.code, sentCode(server, "RESET_PASSWD_VERIFY_CODE", "bob@example.com").value_or(QString()));
    fill(reset.password, "abc123");
    fill(reset.confirmation, "abc123");
    EXPECT_TRUE(waitFor(reset.onPwd()));
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), QVariant(true));
    EXPECT_EQ(CacheHelper::getString("KEY_LOGIN_USER"), "bob@example.com");
    EXPECT_EQ(lastBody("/api/v1/auth/reset-password")["category"], "EMAIL");

    // The server keeps the account and its new password, so the second half can sign in with them
    // from a signed-out start.
    waitFor(UserUtil::signOut());
    answer = open();
    page->onTab(1);
    LoginUtil &util = page->loginUtil();
    util.agreed = true;
    // Set on purpose: only with a region chosen does its absence from the body prove that a
    // password sign-in leaves it out.
    util.region = "+49";
    fill(util.account, "bob@example.com");
    // One digit off. The same dialog then has to accept the right password, so a refusal must
    // leave it usable.
    fill(util.password, "abc124");
    waitFor(util.onLogin());
    EXPECT_FALSE(answer.isFinished()) << "a wrong password is refused";
    fill(util.password, "abc123");
    waitFor(util.onLogin());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), QVariant(true));
    // Two sign-ins were posted; this is the body of the second, accepted one.
    const Json body = lastBody("/api/v1/auth/login");
    EXPECT_FALSE(body.contains("category"));
    EXPECT_FALSE(body.contains("region"));
    EXPECT_EQ(CacheHelper::getString("KEY_LOGIN_TYPE_NAME"), "pwd");
}

TEST_F(LoginDialog, FirstPasswordIsSetOrARefusalStaysWithoutAMessage)
{
    auto answer = open();
    signInByCode("first@example.com");
    ASSERT_NE(view<LoginPwdSetPage>(), nullptr);
    LoginPwdUtil &util = page->pwdUtil();
    fill(util.password, "abc123");
    fill(util.confirmation, "abc123");
    // The refusal stays in force until clearScript(), so the same call can be tried under both
    // conditions.
    server.script("/api/v1/user/set-password", ApiScript{0, 1, "REFUSED", "REFUSED"});
    // Signing in may have shown toasts already, and the checks below compare the whole list.
    toasts.clear();
    EXPECT_FALSE(waitFor(util.onPwdSet()));
    EXPECT_FALSE(answer.isFinished());
    EXPECT_NE(view<LoginPwdSetPage>(), nullptr);
    EXPECT_TRUE(toasts.isEmpty());
    server.clearScript("/api/v1/user/set-password");
    // Sent again without refilling, so this also shows that a refusal leaves both password fields
    // as they were.
    EXPECT_TRUE(waitFor(util.onPwdSet()));
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), QVariant(true));
    EXPECT_EQ(toasts, QStringList{key("success_set")});
}

TEST_F(LoginDialog, CloseButtonGivesNoResultAndASecondOpeningYieldsNothing)
{
    // Opened through checkLogin() and not open(), because the point is what a caller that needs a
    // signed-in user gets back.
    auto checked = UserUtil::checkLogin();
    settle();
    page = top<LoginPage>();
    ASSERT_NE(page, nullptr);
    // With a dialog already up the second call finishes at once with an invalid QVariant, so its
    // caller is not left waiting.
    auto second = showLoginDialog();
    settle();
    EXPECT_TRUE(second.isFinished());
    EXPECT_FALSE(second.result().isValid());
    EXPECT_EQ(top<LoginPage>(), page.data()) << "the open dialog stays";
    click(qobject_cast<LoginTopBar *>(page->topBar())->closeButton());
    // The answer passes from the dialog on to checkLogin(), so it is waited for and not read
    // straight after the click.
    EXPECT_TRUE(waitUntil([&] { return checked.isFinished(); }));
    EXPECT_FALSE(checked.result());
    EXPECT_EQ(top<LoginPage>(), nullptr);
}

TEST_F(LoginDialog, ConfirmedQrTicketSignsInOnceAndCloses)
{
    auto answer = open();
    page->onToggle();
    // The ticket comes from the server, so there is no picture to decode before it has arrived.
    ASSERT_TRUE(waitUntil([this] { return !page->codeUtil().ticket.isEmpty(); }));
    auto *qr = view<LoginCodePage>();
    ASSERT_NE(qr, nullptr);
    const QString ticket = page->codeUtil().ticket;
    EXPECT_EQ(decode(qr->qrBox()->pixmap()), ticket);
    // The pointer is tested first, as there is no poll timer until polling has started.
    ASSERT_TRUE(pollTimer() && pollTimer()->active);

    // A confirmation without a token is still waiting.
    const auto waiting = server.document("qrcode:" + ticket);
    ASSERT_TRUE(waiting.has_value());
    server.setDocument("qrcode:" + ticket, {{"state", "CONFIRMED"}, {"login_info", {{"token", ""}}}});
    pollTimer()->fire();
    // Waiting for the request shows that the poll really asked; otherwise the unchanged state
    // below could merely mean that nothing had happened yet.
    EXPECT_TRUE(waitUntil([this] { return server.requests("/api/v1/auth/qrcode/check").size() == 1; }));
    settle();
    EXPECT_TRUE(pollTimer()->active);
    EXPECT_FALSE(answer.isFinished());
    server.setDocument("qrcode:" + ticket, *waiting);

    ASSERT_TRUE(confirmQrTicket(server, ticket, "qr-user"));
    // Two ticks with no wait between them, so two checks can be under way when the confirmation is
    // answered. The sign-in must still happen once.
    pollTimer()->fire();
    pollTimer()->fire();
    EXPECT_TRUE(waitUntil([&] { return answer.isFinished(); }));
    EXPECT_EQ(answer.result(), QVariant(true));
    EXPECT_TRUE(UserUtil::isLogin());
    ASSERT_TRUE(waitUntil([this] { return events.size() >= 2; }));
    // Lets work in the background finish, so that a duplicate event would be in the list by the
    // time it is compared.
    waitForWorkers();
    EXPECT_EQ(events, (QStringList{"user", "login"})) << "each event once";
    // A QR sign-in stores no sign-in type; the key was removed in SetUp(), so a value here would
    // come from this test.
    EXPECT_FALSE(CacheHelper::getString("KEY_LOGIN_TYPE_NAME").has_value());
}

TEST_F(LoginDialog, ExpiredTicketIsCoveredAndPollingStops)
{
    open();
    page->onToggle();
    ASSERT_TRUE(waitUntil([this] { return !page->codeUtil().ticket.isEmpty(); }));
    // Only the server knows of the expiry at this point; the dialog learns of it from the next
    // poll.
    ASSERT_TRUE(expireQrTicket(server, page->codeUtil().ticket));
    pollTimer()->fire();
    EXPECT_TRUE(waitUntil([this] { return page->codeUtil().expired; }));
    // isVisibleTo() asks whether the cover would show within its view, whatever the state of the
    // window around them.
    EXPECT_TRUE(view<LoginCodePage>()->cover()->isVisibleTo(view<LoginCodePage>()));
    EXPECT_FALSE(pollTimer()->active);
    const qsizetype checks = server.requests("/api/v1/auth/qrcode/check").size();
    // The timer is fired after its stop, and the count of checks must stay the same.
    pollTimer()->fire();
    settle();
    EXPECT_EQ(server.requests("/api/v1/auth/qrcode/check").size(), checks);

    // The refresh button with the server refusing keeps the cover.
    server.script("/api/v1/auth/qrcode/generate", ApiScript{0, {}, {}, {}, 0, true});
    // Called directly and waited for, so the refused request is over before the flag is read.
    waitFor(page->codeUtil().loadData());
    EXPECT_TRUE(page->codeUtil().expired);
}

TEST_F(LoginDialog, TogglingRequestsATicketPerVisitAndPollsOnlyWhileShown)
{
    open();
    page->onToggle();
    ASSERT_TRUE(waitUntil([this] { return pollTimer() && pollTimer()->active; }));
    page->onToggle();
    settle();
    // The timer can still be found here because it keeps its interval after the stop.
    EXPECT_FALSE(pollTimer()->active) << "the main view does not poll";
    page->onToggle();
    // One ticket request for each of the two visits; coming back does not reuse the first ticket.
    EXPECT_TRUE(waitUntil([this] { return server.requests("/api/v1/auth/qrcode/generate").size() == 2; }));
    EXPECT_TRUE(waitUntil([this] { return pollTimer()->active; }));
}

// Sets up a race: a check for the old ticket is held back at the server while a new ticket is
// loaded, so the answer that the old one has expired comes in last. It has to be dropped, not
// applied to the ticket now on show.
TEST_F(LoginDialog, AnOldTicketsLateExpiryLeavesTheNewTicketLive)
{
    open();
    page->onToggle();
    ASSERT_TRUE(waitUntil([this] { return !page->codeUtil().ticket.isEmpty(); }));
    LoginCodeUtil &qr = page->codeUtil();
    const QString old = qr.ticket;
    ASSERT_TRUE(expireQrTicket(server, old));
    server.script("/api/v1/auth/qrcode/check", ApiScript{0, {}, {}, {}, 400});
    const qsizetype checksBefore = server.requests("/api/v1/auth/qrcode/check").size();
    auto late = qr.checkData();
    // The script holds for the check that is on its way once the server has it.
    ASSERT_TRUE(waitUntil([&] { return server.requests("/api/v1/auth/qrcode/check").size() > checksBefore; }));
    server.clearScript("/api/v1/auth/qrcode/check");
    waitFor(qr.loadData());
    // With the same ticket again there would be no race to test.
    ASSERT_NE(qr.ticket, old);
    // The old answer must have arrived before the checks below; read sooner, they would pass
    // without testing anything.
    waitFor(late);
    EXPECT_FALSE(qr.expired);
    EXPECT_TRUE(pollTimer()->active);
}

// The welcome panel's heading speaks the language in force with that language's own exclamation mark.
TEST_F(LoginDialog, TheWelcomeHeadingSpeaksTheLanguage)
{
    // Builds a page of its own for each language, outside the dialog, so its labels are created
    // after the language has changed.
    const auto headings = [] {
        LoginPage page(eventBus(), ScreenSettings::application());
        QStringList texts;
        for (const QLabel *label : page.findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    const std::pair<const char *, const char *> cases[] = {
        {"en_US", "Welcome!"}, {"de_DE", "Willkommen!"}, {"ja_JP", "ようこそ！"}};
    // The kit's texts in the language in force, as the application installs them.
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), LocaleUtil::getLocaleCode(), key);
    });
    for (const auto &[code, heading] : cases) {
        // Storing the setting is followed by updateLocal(), and the page is built only after both.
        EXPECT_TRUE(AppSettings::language.set(QString::fromLatin1(code)));
        LocaleUtil::updateLocal();
        EXPECT_TRUE(headings().contains(QString::fromUtf8(heading))) << code;
    }
    // The language setting is shared by the whole process, so the choice made in the loop is taken
    // back for the tests that follow.
    EXPECT_TRUE(AppSettings::language.set(QString()));
    LocaleUtil::updateLocal();
}
