// A local API server on loopback with the network client pointed at it, its toasts, clock and login
// dialog caught, for the tests of everything that talks to the API.
#pragma once

#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_util.h"
#include "app/utils/cache/settings.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_util.h"
#include "app/utils/user_util.h"
#include "app_test_env.h"

#include "support/api_server_fixture.h"

#include <gtest/gtest.h>
#include <QPromise>

#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTimer>

namespace net_test {

using Json = nlohmann::ordered_json;

template <class T>
void waitFor(const QFuture<T> &future)
{
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!future.isFinished())
        loop.exec();
    QCoreApplication::processEvents();
}

template <class T>
T await(const QFuture<T> &future)
{
    waitFor(future);
    return future.result();
}

// A test program's client pointed at a local API server, with its toasts, clock and login dialog caught.
class NetClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        Credentials::install(std::make_unique<MemoryCredentialStore>());
        for (const char *key : {"KEY_HOST", "KEY_HOST_CUSTOM", "KEY_NET_DEVICE",
                                "KEY_TOKEN_ORIGIN", "KEY_LANGUAGE"})
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(key)));
        LocaleUtil::updateLocal();
        ASSERT_TRUE(server.serveApp([this](const QString &text) { toasts << text; }));
        netClient().setClock([this] { return now; });
        UserUtil::setLoginHook([this] {
            ++loginDialogs;
            QPromise<QVariant> promise;
            promise.start();
            promise.finish();
            return promise.future();
        });
    }
    void TearDown() override
    {
        server.releaseApp();
        UserUtil::setLoginHook({});
        UserUtil::resetUser();
    }

    void answer(const QString &path, const QByteArray &body, int status = 200)
    {
        server.route(QStringLiteral("GET"), path, [=](ApiServer &, const ApiRequest &) {
            return ApiReply::bytes(status, body, "application/json");
        });
    }

    // For the test's own files.
    QTemporaryDir dir;
    TestApiServer server;
    QStringList toasts;
    qint64 now = 1'000'000;
    int loginDialogs = 0;
};

} // namespace net_test
