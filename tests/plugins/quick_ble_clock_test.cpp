// The quick clock the scripted printer runs on keeps the order of a real clock when the machine is busy: a
// step whose answer is due runs before a time-out that falls due after it, however late the process runs.
#include "fake_peripheral/quick_ble_clock.h"

#include "support/wait_until.h"

#include <QStringList>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

TEST(QuickBleClock, AnAnswerAlreadyDueRunsBeforeALaterTimeOutOnABusyMachine)
{
    fakeble::QuickBleClock clock; // the 15 s connect time-out is 300 ms of real time
    QObject context;
    QStringList events;
    clock.after(15000, &context, [&] { events << "timed out"; });
    clock.after(0, &context, [&] {
        events << "connected";
        // The machine is busy: this callback, and then the event loop, keep the processor far past the
        // time-out's 300 ms before the next step is asked for and run.
        QThread::msleep(400);
        QMetaObject::invokeMethod(&context, [] { QThread::msleep(400); }, Qt::QueuedConnection);
        clock.after(1000, &context, [&] {
            events << "settled";
            clock.after(0, &context, [&] { events << "services found"; });
        });
    });
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (QStringList{"connected", "settled", "services found", "timed out"}));
}

TEST(QuickBleClock, ACallbackWhoseContextIsGoneIsSkipped)
{
    fakeble::QuickBleClock clock;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    QStringList events;
    clock.after(10, gone.get(), [&] { events << "gone"; });
    clock.after(20, &kept, [&] { events << "kept"; });
    gone.reset();
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{"kept"});
}
