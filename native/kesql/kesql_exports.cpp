// StartServer and FreePointer: the library's only entry points.
#include "kesql.h"
#include "kesql_server.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcKesqlServer)

namespace {

constexpr int kInterruptPollMs = 100;

char *ownedText(const QString &text)
{
    return strdup(text.toUtf8().constData());
}

} // namespace

extern "C" char *StartServer(const char *host, int32_t port, const char *workDir)
{
    const QString hostText = QString::fromUtf8(host ? host : "");
    if (port < 1 || port > 65535)
        return ownedText(QStringLiteral("error: invalid port %1").arg(port));

    // The server keeps no files; the folder is taken as the interface gives it.
    Q_UNUSED(workDir);

    QEventLoop loop; // before the server, so its sockets get this thread's event dispatcher
    KesqlServer server;
    if (!server.listen(hostText, quint16(port)))
        return ownedText(QStringLiteral("error: cannot listen on %1:%2: %3").arg(hostText).arg(port).arg(server.errorString()));
    QObject::connect(&server, &KesqlServer::stopRequested, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // The host stops a server it no longer reaches by interrupting the thread it runs on.
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &loop, [&loop] {
        if (QThread::currentThread()->isInterruptionRequested())
            loop.quit();
    });
    interruptPoll.start(kInterruptPollMs);
    qCInfo(lcKesqlServer).noquote() << "listening on" << server.address();
    loop.exec();
    return ownedText(QStringLiteral("server %1 stopped").arg(server.address()));
}

extern "C" void FreePointer(int64_t *text)
{
    std::free(text);
}
