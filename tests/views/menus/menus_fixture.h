// The main window's fixture with the local API server as the application's host, every toast and opened
// address caught, and the menus installed in the dialog registry.
#pragma once

#include "views/main/main_fixture.h"

#include "app/utils/app_overlay.h"
#include "app/utils/launch_util.h"
#include "app/utils/locale_util.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "support/wait_until.h"
#include "views/menus/app_menus.h"


// Puts recorders in place of what the application would show or open outside itself, so that a
// test can read the results from lists. SetUp builds the main window first, then makes the local
// server the host, installs the recorders and the dialogs. TearDown closes what is still open
// before it takes those pieces away again, and ends with the base class. Derived fixtures call
// both functions and add their own state in between.
class MenusFixture : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        // Removed before the server becomes the host, so that values an earlier test left in the
        // cache do not carry over.
        for (const char *key : {"KEY_HOST", "KEY_HOST_CUSTOM", "KEY_TOKEN_ORIGIN"}) {
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(key)));
        }
        // A fatal failure returns from this function alone: a derived SetUp still runs its
        // remaining steps, and googletest then skips the test body.
        ASSERT_TRUE(server.serveApp());
        // The sink and the opener capture this fixture, so TearDown has to replace both before the
        // object goes away.
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        LaunchUtil::setOpener({[](const QUrl &) { return true; }, [this](const QUrl &address) {
                                   opened << address.toString();
                                   return true;
                               }});
        installDialogRegistryHooks();
        AppMenus::install(appContext());
    }
    void TearDown() override
    {
        // Dialogs can lie on top of one another, so this repeats until dismiss() finds none, and
        // settles after each so that its closing is handled.
        while (BNDialogHelper::dismiss())
            settle();
        settle();
        LaunchUtil::resetOpener();
        AppOverlay::setToastSink({});
        server.releaseApp();
        setLanguage(QString());
        MainFixture::TearDown();
    }

    static void setLanguage(const QString &code)
    {
        EXPECT_TRUE(AppSettings::language.set(code));
        LocaleUtil::updateLocal();
    }
    // Waits for the network and the event bus.
    static bool waitUntil(const std::function<bool()> &done, int ms = 60000)
    {
        // The leading :: picks the free function; without it this method would call itself without
        // end.
        const bool met = ::waitUntil(done, ms);
        settle();
        return met;
    }
    QWidget *anchor()
    {
        auto *button = new QWidget(host.get());
        button->setGeometry(900, 10, 40, 40);
        button->show();
        return button;
    }

    TestApiServer server;
    QStringList opened;
};
