// The README's development run, step by step: `tagwell-dev api-server` with the README's publisher on a free
// port, the application built as main builds it against that server on a fresh data folder, the sign-in
// the first start offers, done with the code the server printed, and a new label whose editor offers
// publishing.
#include "app/main_window_listener.h"
#include "app/start_up.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/user_util.h"
#include "app/window_app.h"
#include "design/bn_dialog_card.h"
#include "design/overlay_manager.h"
#include "main/screens.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/tabs/canvas_zoom_bar.h"
#include "vevuzevido/views/tabs/vevuzevido.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "views/login/login_page.h"
#include "views/main/main_logic.h"
#include "views/template/new_template/new_template_page.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The account the README starts the server with and signs in as.
constexpr const char *kPublisher = "ann@example.com";
// Instrumented builds start the server and build the screens several times slower.
constexpr int kPatienceMs = 60000;

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

LoginPage *shownLoginPage()
{
    QWidget *view = OverlayManager::instance().topView();
    if (auto *card = qobject_cast<BNDialogCard *>(view))
        view = card->view();
    return qobject_cast<LoginPage *>(view);
}

NewTemplatePage *shownLabelPage()
{
    const QList<TemplateTabPage *> open = MainLogic::getAllTemplates();
    return open.isEmpty() ? nullptr : dynamic_cast<NewTemplatePage *>(open.constLast());
}

} // namespace

TEST(ReadmeDevelopmentRun, ThePublisherSignsInWithThePrintedCodeAndTheEditorOffersPublishing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    // build/bin/tagwell-dev api-server --data DIR --port N --publisher ann@example.com
    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    QProcess server;
    QByteArray printed;
    QByteArray logged;
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&] { printed += server.readAllStandardOutput(); });
    QObject::connect(&server, &QProcess::readyReadStandardError, [&] { logged += server.readAllStandardError(); });
    server.start(QStringLiteral(TAGWELL_DEV_PROGRAM),
                 {QStringLiteral("api-server"), QStringLiteral("--data"), root.filePath(QStringLiteral("server")),
                  QStringLiteral("--port"), QString::number(port), QStringLiteral("--publisher"),
                  QLatin1String(kPublisher)});
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    ASSERT_TRUE(waitUntil([&] { return printed.contains(origin.toUtf8()); }, kPatienceMs))
        << "the server printed " << printed.toStdString() << logged.toStdString();

    // TAGWELL_API=http://127.0.0.1:N build/bin/tagwell --data DIR, as main builds it (the secrets in memory,
    // as tests keep them).
    qputenv("TAGWELL_API", origin.toUtf8());
    const QString data = root.filePath(QStringLiteral("app"));
    QWidget window;
    StartUp::configureWindow(window);
    new MainWindowListener(&window);
    CacheUtil::init(data, std::make_unique<MemoryCredentialStore>());
    StartUp::keepQtSettingsIn(CacheHelper::filePath());
    const ScreenContext context = applicationContext();
    ASSERT_EQ(installScreens(context), QStringList());
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WindowApp(context.overlay, context.services, &window));
    window.show();

    // A start without a signed-in user offers the sign-in; the code goes to the address and the server
    // prints it.
    ASSERT_TRUE(waitUntil([] { return shownLoginPage() != nullptr; }, kPatienceMs)) << "no sign-in offered";
    LoginUtil &login = shownLoginPage()->loginUtil();
    login.onAgree();
    login.account.setText(QLatin1String(kPublisher));
    login.onSendCode();
    const QRegularExpression sent(QStringLiteral("verification code LOGIN_VERIFY_CODE %1 (\\d+)")
                                      .arg(QRegularExpression::escape(QLatin1String(kPublisher))));
    QString code;
    ASSERT_TRUE(waitUntil([&] {
        code = sent.match(QString::fromUtf8(logged)).captured(1);
        return !code.isEmpty();
    }, kPatienceMs)) << "the server printed no code: " << logged.toStdString();
    login.code.setText(code);
    login.onLogin();
    ASSERT_TRUE(waitUntil([] { return UserUtil::isLogin() && UserUtil::currentUser().canPublish; }, kPatienceMs))
        << "signed in: " << UserUtil::isLogin();
    EXPECT_EQ(UserUtil::currentUser().email, QLatin1String(kPublisher)) << "the address shows as bound";
    EXPECT_TRUE(waitUntil([] { return shownLoginPage() == nullptr; }, kPatienceMs)) << "the sign-in stays open";

    // A new label: its editor's zoom bar carries the publish button, usable.
    TemplateBean label;
    label.title = QStringLiteral("Shelf label");
    label.width = 50;
    label.height = 30;
    MainLogic::openTemplate(label);
    ASSERT_TRUE(waitUntil([] { return shownLabelPage() && shownLabelPage()->editor(); }, kPatienceMs));
    VevuzeVido *editor = shownLabelPage()->editor();
    EXPECT_TRUE(editor->showUploadTemplate());
    QWidget *publish = editor->zoomBar() ? editor->zoomBar()->uploadButton() : nullptr;
    ASSERT_NE(publish, nullptr);
    EXPECT_TRUE(waitUntil([&] { return publish->isVisible() && publish->isEnabled(); }));

    window.close();
    server.terminate();
    server.waitForFinished(10000);
    qunsetenv("TAGWELL_API");
}
