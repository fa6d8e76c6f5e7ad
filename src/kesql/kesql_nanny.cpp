#include "kesql/kesql_nanny.h"

#include "kesql/kesql_types.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>

Q_LOGGING_CATEGORY(lcKesqlNanny, "tagwell.kesql.nanny", QtInfoMsg)

namespace {

constexpr int kStopWaitMs = 5000;

using StartServerFn = char *(*)(const char *, qint32, const char *);
using FreePointerFn = void (*)(qint64 *);

// The server worker: opens the library and runs StartServer for as long as the server runs.
class KesqlServerThread : public QThread {
public:
    KesqlServerThread(QString library, QString host, int port, QString workDir)
        : m_library(std::move(library)), m_host(std::move(host)), m_port(port), m_workDir(std::move(workDir))
    {
    }

protected:
    void run() override
    {
        QLibrary look(m_library);
        auto start = reinterpret_cast<StartServerFn>(look.resolve("StartServer"));
        auto release = reinterpret_cast<FreePointerFn>(look.resolve("FreePointer"));
        if (!start || !release) {
            qCWarning(lcKesqlNanny).noquote() << "Error in isolate: " + look.errorString();
            return;
        }
        const QByteArray host = m_host.toUtf8(), folder = m_workDir.toUtf8();
        char *text = start(host.constData(), m_port, folder.constData());
        const QString result = text ? QString::fromUtf8(text) : QString();
        if (text)
            release(reinterpret_cast<qint64 *>(text));
        qCInfo(lcKesqlNanny).noquote() << "start server result:" + result;
    }

private:
    QString m_library, m_host;
    int m_port;
    QString m_workDir;
};

bool portIsFree(quint16 port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

} // namespace

KesqlNanny &KesqlNanny::instance()
{
    static KesqlNanny nanny;
    return nanny;
}

KesqlNanny::~KesqlNanny()
{
    stopServer();
}

quint16 KesqlNanny::pickServerPort(const std::function<quint16()> &randomPort, quint16 preferred)
{
    quint16 candidate = preferred;
    for (int attempt = 0; attempt < kMaxPortAttempts; ++attempt) {
        if (portIsFree(candidate))
            return candidate;
        candidate = randomPort ? randomPort()
                               : quint16(kFallbackPortFirst
                                         + QRandomGenerator::global()->bounded(kFallbackPortLast - kFallbackPortFirst + 1));
    }
    throw KesqlException(QStringLiteral("no free port for the SQL server"));
}

QString KesqlNanny::libraryPath() const
{
    if (!m_libraryPath.isEmpty())
        return m_libraryPath;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libkesql.so"));
    return QFileInfo::exists(beside) ? beside : QStringLiteral("kesql");
}

bool KesqlNanny::running() const
{
    return m_worker != nullptr;
}

QString KesqlNanny::startServer()
{
    const quint16 port = pickServerPort({}, m_preferredPort);
    auto *worker = new KesqlServerThread(libraryPath(), QStringLiteral("127.0.0.1"), port, QDir::tempPath());
    QObject::connect(worker, &QThread::finished, [] { qCInfo(lcKesqlNanny) << "print done"; });
    worker->start();
    m_worker = worker;
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

void KesqlNanny::stopServer()
{
    if (!m_worker)
        return;
    QThread *worker = std::exchange(m_worker, nullptr);
    worker->requestInterruption();
    if (worker->wait(kStopWaitMs)) {
        delete worker;
    } else {
        // Still inside a database call: let it finish on its own rather than block the UI.
        qCWarning(lcKesqlNanny) << "SQL server worker still busy; it ends when its call returns";
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    }
}
