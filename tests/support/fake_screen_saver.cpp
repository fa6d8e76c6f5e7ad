// A screen saver on the session bus for the keep-awake lock's test. It holds each Inhibit call until a line
// "answer" comes on its standard input, then grants it with the cookies 41, 42, …; it prints "ready" once
// its name is taken, "inhibit" for each call and "release N" for each UnInhibit.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

class ScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    void answerOne()
    {
        if (held_.isEmpty())
            return;
        const QDBusMessage call = held_.takeFirst();
        QDBusConnection::sessionBus().send(call.createReply(QVariant::fromValue(uint(++granted_ + 40))));
    }

public slots:
    uint Inhibit(const QString &, const QString &)
    {
        setDelayedReply(true);
        held_ << message();
        say("inhibit");
        return 0;
    }
    void UnInhibit(uint cookie) { say(QByteArray("release ") + QByteArray::number(cookie)); }

private:
    static void say(const QByteArray &line)
    {
        std::fputs((line + '\n').constData(), stdout);
        std::fflush(stdout);
    }

    QList<QDBusMessage> held_;
    int granted_ = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ScreenSaver saver;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return 1;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&saver, &app] {
        char line[64];
        if (!std::fgets(line, sizeof line, stdin)) {
            app.quit();
            return;
        }
        if (QByteArray(line).trimmed() == "answer")
            saver.answerOne();
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_screen_saver.moc"
