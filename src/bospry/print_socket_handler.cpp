#include "bospry/print_socket_handler.h"

#include "bospry/ospry_socket_package.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPrintSocket, "tagwell.bospry.socket", QtInfoMsg)

namespace {

constexpr int kConnectRetryMs = 50;
constexpr int kConnectAttemptMs = 1000;

} // namespace

PrintSocketHandler::PrintSocketHandler(QString host, quint16 port) : host_(std::move(host)), port_(port)
{
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        latestReply_ = latestReply_.value_or(QByteArray()) + socket_.readAll();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        // Refusals while the library starts listening are expected; only a live stream's errors count.
        if (connected_ && !closed_ && socket_.error() != QAbstractSocket::RemoteHostClosedError)
            qCInfo(lcPrintSocket).noquote() << "failed to receive response " + socket_.errorString();
    });
}

QString PrintSocketHandler::address() const
{
    return host_ + QLatin1Char(':') + QString::number(port_);
}

void PrintSocketHandler::close()
{
    if (closed_)
        return;
    closed_ = true;
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
    qCInfo(lcPrintSocket).noquote() << "connection closed " + address();
}

void PrintSocketHandler::fail(const QString &text)
{
    close();
    throw PrintStreamError(text);
}

bool PrintSocketHandler::awaitReply(qsizetype bytes, int timeoutMs)
{
    auto held = [&] { return latestReply_ && latestReply_->size() >= bytes; };
    if (held())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::readyRead, &loop, [&] {
        if (held())
            loop.quit();
    });
    connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (socket_.state() == QAbstractSocket::ConnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return held();
}

void PrintSocketHandler::connectToLibrary(const kivlib::StreamSecrets &secrets, const std::function<bool()> &gaveUp,
                                          int connectWindowMs)
{
    QElapsedTimer clock;
    clock.start();
    // The library listens only once its worker has started; until then the port refuses.
    for (;;) {
        socket_.connectToHost(host_, port_);
        if (socket_.waitForConnected(kConnectAttemptMs))
            break;
        socket_.abort();
        if ((gaveUp && gaveUp()) || clock.elapsed() >= connectWindowMs)
            fail(QStringLiteral("cannot connect to the print library at ") + address());
        QThread::msleep(kConnectRetryMs);
    }
    connected_ = true;
    qCInfo(lcPrintSocket).noquote() << "Connected to: " + address();
    socket_.write(OsprySocketPackage::opening(secrets.client).toBytes());
    socket_.flush();
    const QByteArray expected = QByteArray(1, 1) + secrets.proof;
    if (!awaitReply(expected.size(), replyTimeoutMs_) || latestReply_->left(expected.size()) != expected)
        fail(QStringLiteral("the listener at %1 is not the print library").arg(address()));
    latestReply_.reset();
}

void PrintSocketHandler::write(const QByteArray &page, bool isLastPage)
{
    if (closed_ || socket_.state() != QAbstractSocket::ConnectedState)
        fail(QStringLiteral("socket disconnected: ") + address());
    for (const OsprySocketPackage &package : OsprySocketPackage::createPackages(page, isLastPage)) {
        if (socket_.state() != QAbstractSocket::ConnectedState)
            fail(QStringLiteral("socket disconnected: ") + address());
        socket_.write(package.toBytes());
        socket_.flush();
        if (!awaitReply(1, replyTimeoutMs_)) {
            if (socket_.state() != QAbstractSocket::ConnectedState)
                fail(QStringLiteral("socket disconnected: ") + address());
            qCInfo(lcPrintSocket) << "no response received within 5 seconds, exiting...";
            fail(QStringLiteral("no response from the print library within %1 ms").arg(replyTimeoutMs_));
        }
        if (latestReply_->at(0) != 1) {
            qCInfo(lcPrintSocket) << "server responsed stop connected";
            fail(QStringLiteral("the print library stopped the stream"));
        }
        latestReply_->remove(0, 1);
        if (latestReply_->isEmpty())
            latestReply_.reset();
    }
    if (isLastPage)
        close();
}
