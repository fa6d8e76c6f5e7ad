// The main window with fake label pages, the local API server, a signed-in user and the account dialogs'
// pages installed; the login dialog is a stand-in that only shows it was opened.
#pragma once

#include "views/main/main_fixture.h"

#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_services.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "design/bn_alert_message_widget.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "support/wait_until.h"
#include "views/mine/mine_pages.h"

#include <QLabel>

#include <nlohmann/json.hpp>

// Turns what the account dialogs cause into things a test can read: toasts, network messages and
// user changes are gathered in string lists, and request bodies are taken back from the test
// server. SetUp puts its hooks on top of the base fixture's, and TearDown closes what is still
// open, removes the hooks and signs out before it releases the server and lets the base go. The
// wait helpers settle the screen or hand over a future's result, so a test can look at the pages
// straight after them.
class AccountFixture : public MainFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        MainFixture::SetUp();
        ASSERT_TRUE(server.serveApp([this](const QString &text) { netMessages << text; }));
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        installDialogRegistryHooks();
        MinePages::install(appContext());
        // Assigned after MinePages::install(), so that this page is the one in force; loginShown()
        // knows it by its object name.
        dialogPages().login = [] {
            auto *stand = new QLabel(QStringLiteral("login"));
            stand->setObjectName(QStringLiteral("loginStandIn"));
            return stand;
        };
        userChanges = eventBus().on<UserChangeEvent>([this](const UserChangeEvent &) { events << "user"; });
    }
    void TearDown() override
    {
        // Closing one dialog may bring another to the top, so this goes on until dismiss() finds
        // nothing left.
        while (BNDialogHelper::dismiss())
            settle();
        settle();
        userChanges.cancel();
        dialogPages().login = {};
        // The sink writes to a list through this fixture, so it is emptied before the fixture
        // goes.
        AppOverlay::setToastSink({});
        UserUtil::signOut();
        EXPECT_TRUE(AppSettings::guestId.set(QString()));
        server.releaseApp();
        MainFixture::TearDown();
    }

    static QString key(const char *name) { return en(name); }

    // Signs the user in as the server knows it.
    void signIn(const QString &userId, const Json &record = Json::object()) { waitFor(server.signIn(userId, record)); }
    // The text of the alert on top, or empty.
    QString alertMessage()
    {
        BNAlertDialog *shown = alert();
        // Content of another type casts to null, so such an alert reads as empty, just as no alert
        // does.
        auto *message = shown ? qobject_cast<BNAlertMessageWidget *>(shown->content()) : nullptr;
        return message ? message->text() : QString();
    }
    bool loginShown() { return overlays().topView() && top<QLabel>() && top<QLabel>()->objectName() == "loginStandIn"; }

    template <class T>
    static T waitFor(const QFuture<T> &future)
    {
        DialogFixture::waitFor(future);
        return future.result();
    }
    static void waitFor(const QFuture<void> &future) { DialogFixture::waitFor(future); }
    static bool waitUntil(const std::function<bool()> &done, int ms = 60000)
    {
        // The result is taken before settling, so a timeout is still reported as one.
        const bool met = ::waitUntil(done, ms);
        settle();
        return met;
    }
    Json lastBody(const QString &path) const
    {
        // With no request recorded this gives a null Json; a body that is not JSON makes parse()
        // throw.
        const auto recorded = server.requests(path);
        return recorded.isEmpty() ? Json() : Json::parse(recorded.constLast().body.toStdString());
    }

    TestApiServer server;
    QStringList netMessages;
    QStringList events;
    EventSubscription userChanges;
};
