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

// How long the process's end waits for a worker still inside a database call.
constexpr unsigned long kExitWaitMs = 5000;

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
    // At the process's end, after the event loop: a thread still running as its objects go would crash.
    stopServer();
    for (const QPointer<QThread> &worker : m_stopping)
        if (worker)
            worker->wait(kExitWaitMs);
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
    auto worker = std::make_unique<KesqlServerThread>(libraryPath(), QStringLiteral("127.0.0.1"), port, QDir::tempPath());
    QObject::connect(worker.get(), &QThread::finished, [] { qCInfo(lcKesqlNanny) << "print done"; });
    worker->start();
    m_worker = std::move(worker);
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

void KesqlNanny::stopServer()
{
    if (!m_worker)
        return;
    // The server leaves its loop at the interruption, or when a database call it is inside returns, which may
    // take long: the thread is not waited for but deletes itself once it has ended, through the event loop of
    // the thread that started it.
    QThread *worker = m_worker.release();
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->requestInterruption();
    if (worker->isFinished())
        worker->deleteLater(); // ended before the connection was made (a second deleteLater is harmless)
    std::erase_if(m_stopping, [](const QPointer<QThread> &gone) { return gone.isNull(); });
    m_stopping.emplace_back(worker);
}
