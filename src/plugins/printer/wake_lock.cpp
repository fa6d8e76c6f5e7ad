#include "plugins/printer/wake_lock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>

namespace {

constexpr const char *kService = "org.freedesktop.ScreenSaver";
constexpr const char *kPath = "/org/freedesktop/ScreenSaver";
constexpr const char *kInterface = "org.freedesktop.ScreenSaver";

class ScreenSaverHold : public WakeLock::Hold {
public:
    explicit ScreenSaverHold(uint cookie) : cookie_(cookie) {}
    ~ScreenSaverHold() override
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
        call << cookie_;
        QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
    }

private:
    uint cookie_;
};

// Nothing to release: there was no bus or nobody inhibits on it.
class NoHold : public WakeLock::Hold {};

class DesktopWakeLock : public WakeLock {
public:
    std::unique_ptr<Hold> hold() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
            return std::make_unique<NoHold>();
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("Tagwell") << QStringLiteral("Printing labels");
        const QDBusReply<uint> cookie = bus.call(call, QDBus::Block, 1000);
        if (!cookie.isValid()) {
            qWarning() << "wake lock not taken:" << cookie.error().message();
            return std::make_unique<NoHold>();
        }
        return std::make_unique<ScreenSaverHold>(cookie.value());
    }
};

} // namespace

std::shared_ptr<WakeLock> WakeLock::desktop()
{
    return std::make_shared<DesktopWakeLock>();
}
