// The starter stops its server thread without waiting for it, even while the server is inside a long call.
#include "kesql/kesql_nanny.h"
#include "kesql_test_support.h"

#include "support/wait_until.h"

#include <QLibrary>

#include <gtest/gtest.h>

using namespace kesql_test;

// Stopping happens on the UI thread (closing the data sources, the exit): it asks the thread to end and goes
// on. The library lets its thread end only once the test is back from stopServer, or gives up after 3 s; a
// stop that waited for the thread would see it give up first.
TEST(KesqlNanny, StopsAServerInsideALongCallWithoutWaitingForIt)
{
    QLibrary library(QStringLiteral(STUCK_LIBRARY));
    const auto started = reinterpret_cast<bool (*)()>(library.resolve("stuck_started"));
    const auto letGo = reinterpret_cast<bool (*)()>(library.resolve("stuck_let_go"));
    const auto ended = reinterpret_cast<bool (*)()>(library.resolve("stuck_ended"));
    ASSERT_TRUE(started && letGo && ended) << library.errorString().toStdString();

    KesqlNanny &nanny = KesqlNanny::instance();
    nanny.setLibraryPath(QStringLiteral(STUCK_LIBRARY));
    nanny.setPreferredPort(ephemeralPort());
    nanny.startServer();
    ASSERT_TRUE(waitUntil([&] { return started(); }));

    nanny.stopServer();
    EXPECT_TRUE(letGo()) << "the stop waited for the thread until the call gave up";
    EXPECT_FALSE(nanny.running());
    EXPECT_TRUE(waitUntil([&] { return ended(); })) << "the thread ends once its call returns";
}
