// The keys of the dialogs that a click on their mask does not close, opened as the application opens them:
// Escape gives what each one's own close or cancel button gives, Enter its default answer, and a dialog
// that must stay (a forced update) stays.
#include "app/app_test_env.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_helper.h"
#include "views/dialog/deal_images_dialog.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/missing_font_dialog.h"
#include "views/dialog/missing_font_logic.h"
#include "views/login/login_controls.h"
#include "views/login/login_page.h"
#include "views/login/login_views.h"
#include "views/menus/app_menus.h"
#include "views/menus/update_dialog.h"

#include "api_server/api_endpoints.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "support/wait_until.h"
#include "views/dialog/dialog_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

QString described(const QVariant &answer)
{
    if (!answer.isValid())
        return QStringLiteral("no answer");
    if (answer.metaType() == QMetaType::fromType<MissingFontDialogResult>())
        return QStringLiteral("missing font answer %1").arg(int(answer.value<MissingFontDialogResult>()));
    return answer.toString();
}

// What a dialog answered once it closed, read from its future.
std::function<QString()> answerOf(const QFuture<QVariant> &future)
{
    return [future] { return future.isFinished() ? described(future.result()) : QStringLiteral("unanswered"); };
}

} // namespace

class DialogKeyboard : public DialogFixture {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        DialogFixture::SetUp();
        Credentials::install(std::make_unique<MemoryCredentialStore>());
        for (const char *key : {"KEY_HOST", "KEY_HOST_CUSTOM", "KEY_TOKEN_ORIGIN", "KEY_LOGIN_USER", "KEY_LOGIN_TYPE_NAME"})
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(key)));
        ASSERT_TRUE(server.serveApp());
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        installDialogRegistryHooks();
        LoginPage::installPage(appContext());
        MissingFontDialog::installPage(appContext());
        AppMenus::install(appContext());
        UserUtil::resetUser();
        // Keys go to the focused widget of the active window, as they do on screen.
        host->activateWindow();
        QApplication::setActiveWindow(host.get());
        settle();
    }
    void TearDown() override
    {
        while (BNDialogHelper::dismiss())
            settle();
        settle();
        AppOverlay::setToastSink({});
        server.releaseApp();
        UserUtil::resetUser();
        DialogFixture::TearDown();
    }

    // A key pressed where the keyboard is: somewhere in the dialog on top.
    void press(Qt::Key key)
    {
        QWidget *dialog = overlays().topView();
        ASSERT_NE(dialog, nullptr);
        QWidget *focus = QApplication::focusWidget();
        // The dialog's own control, or its layer when it has none.
        ASSERT_TRUE(focus && focus != host.get() && (dialog->isAncestorOf(focus) || focus->isAncestorOf(dialog)))
            << "the dialog holds the keyboard";
        QTest::keyClick(focus, key);
        settle();
    }

    TestApiServer server;
};

// Each dialog a click on the mask leaves open, closed once by its own close or cancel button and once by
// Escape: both close it with the same answer. A downloading or processing dialog's cancel stops its work,
// which the title bar's plain close did not.
TEST_F(DialogKeyboard, EscapeInADialogTheMaskLeavesOpenGivesItsOwnCloseOrCancel)
{
    // A font address that takes the connection and never answers: the download runs until it is cancelled.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString slowFont = QStringLiteral("http://127.0.0.1:%1/Slow.ttf").arg(silent.serverPort());
    const LvFontFamily font(QStringLiteral("Slow"), QStringLiteral("Slow"), QStringLiteral("Slow.ttf"), slowFont);
    const auto missingFontAnswer = [](QFuture<std::optional<MissingFontDialogResult>> future) {
        return answerOf(future.then([](std::optional<MissingFontDialogResult> result) {
            return result ? QVariant::fromValue(*result) : QVariant();
        }));
    };
    const auto alertCancel = [this]() -> QWidget * {
        if (auto *fonts = top<MissingFontDialog>())
            return fonts->alert()->actionBar()->negativeButton();
        if (auto *images = top<DealImagesDialog>())
            return images->alert()->actionBar()->negativeButton();
        return nullptr;
    };

    struct Case {
        const char *name;
        std::function<std::function<QString()>()> open; // opens it, gives what reads its answer
        std::function<QWidget *()> button;               // its own close or cancel button
    };
    const Case cases[] = {
        {"sign-in",
         [] { return answerOf(showLoginDialog()); },
         [this]() -> QWidget * {
             auto *page = top<LoginPage>();
             return page ? qobject_cast<LoginTopBar *>(page->topBar())->closeButton() : nullptr;
         }},
        {"sign-in, password reset view",
         [this] {
             auto answer = answerOf(showLoginDialog());
             settle();
             if (auto *page = top<LoginPage>())
                 page->loginUtil().changeUI(LoginUI::pwd);
             return answer;
         },
         [this]() -> QWidget * {
             auto *page = top<LoginPage>();
             return page ? qobject_cast<LoginTopBar *>(page->topBar())->closeButton() : nullptr;
         }},
        {"missing font", [&] { return missingFontAnswer(showMissingFontDialog({font})); }, alertCancel},
        {"missing font, downloading",
         [&] {
             auto answer = missingFontAnswer(showMissingFontDialog({font}));
             settle();
             if (auto *dialog = top<MissingFontDialog>()) {
                 click(dialog->alert()->actionBar()->positiveButton());
                 EXPECT_TRUE(dialog->logic()->state().downloading);
             }
             return answer;
         },
         alertCancel},
        {"processing images",
         [] {
             auto cancels = std::make_shared<int>(0);
             auto subscription = std::make_shared<EventSubscription>(
                 eventBus().on<DealImagesCancelEvent>([cancels](const DealImagesCancelEvent &) { ++*cancels; }));
             showDealImagesDialog(1, 12);
             return std::function<QString()>([cancels, subscription] {
                 return QStringLiteral("stopped %1 times").arg(*cancels);
             });
         },
         alertCancel},
        {"update offered",
         [] { return answerOf(showUpdateDialog(QStringLiteral("notes"), false, false, {}, QStringLiteral("99.0"))); },
         [this]() -> QWidget * {
             auto *dialog = top<UpdateDialog>();
             return dialog ? dialog->findChild<BNDialogActionBar *>()->negativeButton() : nullptr;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::function<QString()> answer = c.open();
        settle();
        QPointer<QWidget> shown = overlays().topView();
        ASSERT_NE(shown, nullptr);
        QWidget *button = c.button();
        ASSERT_NE(button, nullptr);
        click(button);
        EXPECT_TRUE(waitUntil([&] { return !shown; }, 10000)) << "its button closes it";
        const QString byButton = answer();

        answer = c.open();
        settle();
        shown = overlays().topView();
        ASSERT_NE(shown, nullptr);
        press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !shown; }, 10000)) << "Escape closes it";
        EXPECT_EQ(answer(), byButton);
        EXPECT_NE(byButton, QStringLiteral("unanswered"));
        while (BNDialogHelper::dismiss())
            settle();
    }
    EXPECT_EQ(overlays().openCount(), 0);
}

// A forced update is closed by nothing but its own button: not by Escape, and Enter (its download) leaves
// it open too.
TEST_F(DialogKeyboard, AForcedUpdateStaysThroughEscape)
{
    auto answer = showUpdateDialog(QStringLiteral("notes"), true, false, {}, QStringLiteral("99.0"));
    settle();
    ASSERT_NE(top<UpdateDialog>(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_TRUE(checkUpdateDialog());
    EXPECT_FALSE(answer.isFinished());
}

// Enter in the sign-in dialog presses its view's button: in the code field it signs in.
TEST_F(DialogKeyboard, EnterInTheSignInDialogSignsIn)
{
    server.addUser("13800000000", {{"profile", {{"nickname", "old"}}}});
    auto answer = showLoginDialog();
    settle();
    auto *page = top<LoginPage>();
    ASSERT_NE(page, nullptr);
    page->onTab(0);
    LoginUtil &util = page->loginUtil();
    util.changeType(LoginType::phone);
    settle();
    util.agreed = true;
    util.account.setText(QStringLiteral("13800000000"));
    auto sent = util.onSendCode();
    ASSERT_TRUE(waitUntil([&] { return sent.isFinished(); }));
    const QString code = sentCode(server, "LOGIN_VERIFY_CODE", "13800000000").value_or(QString());
    ASSERT_FALSE(code.isEmpty());
    util.code.setText(code);
    settle();
    QLineEdit *codeField = nullptr;
    for (QLineEdit *field : page->findChildren<QLineEdit *>())
        if (field->isVisible() && field->text() == code)
            codeField = field;
    ASSERT_NE(codeField, nullptr);
    codeField->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return answer.isFinished(); }));
    EXPECT_EQ(answer.result(), QVariant(true));
    EXPECT_TRUE(UserUtil::isLogin());
}
