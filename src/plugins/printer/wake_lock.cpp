#include "plugins/printer/wake_lock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr const char *kService = "org.freedesktop.ScreenSaver";
constexpr const char *kPath = "/org/freedesktop/ScreenSaver";
constexpr const char *kInterface = "org.freedesktop.ScreenSaver";
// How long the bus may take to answer; nobody waits for it meanwhile.
constexpr int kReplyMs = 5000;

// What the screen saver answered, shared between the hold and the call still under way.
struct Inhibition {
    std::optional<uint> cookie;
    bool released = false;
};

void unInhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

// Asks for the inhibition and returns at once: the answer is taken when it comes, and a hold that ended
// before it came lets the inhibition go as soon as it is granted.
class ScreenSaverHold : public WakeLock::Hold {
public:
    ScreenSaverHold() : state_(std::make_shared<Inhibition>())
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("Tagwell") << QStringLiteral("Printing labels");
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyMs), QCoreApplication::instance());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [state = state_](QDBusPendingCallWatcher *answered) {
                             answered->deleteLater();
                             const QDBusPendingReply<uint> reply = *answered;
                             if (reply.isError()) {
                                 qInfo() << "wake lock not taken:" << reply.error().message();
                                 return;
                             }
                             if (state->released)
                                 unInhibit(reply.value());
                             else
                                 state->cookie = reply.value();
                         });
    }
    ~ScreenSaverHold() override
    {
        state_->released = true;
        if (state_->cookie)
            unInhibit(*state_->cookie);
    }

private:
    std::shared_ptr<Inhibition> state_;
};

class DesktopWakeLock : public WakeLock {
public:
    std::unique_ptr<Hold> hold() override { return std::make_unique<ScreenSaverHold>(); }
};

} // namespace

std::shared_ptr<WakeLock> WakeLock::desktop()
{
    return std::make_shared<DesktopWakeLock>();
}

void WakeLock::connectAhead()
{
    // Never destroyed: the application joins it as it ends, before the bus's own objects go.
    static std::thread *connecting = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        connecting = new std::thread([] { QDBusConnection::sessionBus(); });
        qAddPostRoutine([] {
            if (connecting->joinable())
                connecting->join();
        });
    });
}
