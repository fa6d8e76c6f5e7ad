#include "bospry/b_ospry.h"

#include "async/future_await.h"
#include "async/handed_back.h"
#include "bospry/kivlib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcBOspry, "tagwell.bospry", QtInfoMsg)

namespace {

constexpr const char *kLibraryFile = "libbosprylib.so";
// Prints run as long as the printer takes; each job holds its own worker, as many as the guard lets in.
constexpr int kMaxWorkers = 8;

QString &libraryOverride()
{
    static QString path;
    return path;
}

} // namespace

BOspry &BOspry::instance()
{
    static BOspry bridge;
    return bridge;
}

QString BOspry::libraryPath()
{
    if (!libraryOverride().isEmpty())
        return libraryOverride();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kLibraryFile));
    return QFileInfo::exists(beside) ? beside : QStringLiteral("bosprylib");
}

void BOspry::setLibraryPath(const QString &path)
{
    libraryOverride() = path;
}

quint16 BOspry::randomPort()
{
    return quint16(portFirst + QRandomGenerator::global()->bounded(portLast - portFirst + 1));
}

quint16 BOspry::pickServerPort() const
{
    for (int draw = 0; draw < portDraws; ++draw) {
        const quint16 port = portSource_();
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    throw PrintStreamError(QStringLiteral("no port from %1 to %2 could be taken for the page stream")
                               .arg(portFirst)
                               .arg(portLast));
}

const kivlib::KivlibApiImpl &BOspry::api()
{
    kivlib::Kivlib &bridge = kivlib::Kivlib::current();
    bridge.init(libraryPath());
    return bridge.api();
}

QThreadPool &BOspry::workers()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(kMaxWorkers);
        return threads;
    }();
    return *pool;
}

QStringList BOspry::printers()
{
    return api().printers();
}

std::optional<QString> BOspry::defaultPrinter()
{
    return api().defaultPrinter();
}

void BOspry::preference(const std::optional<QString> &folder, const QString &printer)
{
    api().preference(printer, folder);
}

QFuture<void> BOspry::printWithBytes(const QByteArray &image, const std::optional<QString> &folder,
                                     const std::optional<BindPrintOptions> &options, const QString &printer)
{
    api(); // a missing library fails here, on the caller's thread
    return runHandedBack(&workers(), [image, folder, options, printer] {
        api().printWithBytes(printer, folder, image, options);
        qCInfo(lcBOspry) << "print done";
    });
}

QFuture<BOspry::Stream> BOspry::printWithSocket(std::optional<QString> folder, std::optional<BindPrintOptions> options,
                                                QString printer)
{
    api();
    const quint16 port = pickServerPort();
    QFuture<void> outcome = runHandedBack(&workers(), [folder, options, printer, port] {
        api().printWithSocket(printer, folder, port, options);
        qCInfo(lcBOspry) << "print done";
    });
    auto handler = std::make_shared<PrintSocketHandler>(QStringLiteral("127.0.0.1"), port);
    std::exception_ptr refused;
    try {
        // The call stands apart from the co_await: GCC 12 destroys a lambda temporary of an awaited
        // expression twice, which released the job's future once too often.
        std::function<bool()> gaveUp = [outcome] { return outcome.isFinished(); };
        QFuture<void> connecting = handler->connectToLibrary(std::move(gaveUp));
        co_await connecting;
        co_return Stream{handler, outcome};
    } catch (const PrintStreamError &) {
        if (!outcome.isFinished())
            throw;
        refused = std::current_exception();
    }
    // The library's own reason says more than the refused connection, whatever its words.
    co_await outcome;
    std::rethrow_exception(refused);
}
