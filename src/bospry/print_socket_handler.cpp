#include "bospry/print_socket_handler.h"

#include "bospry/ospry_socket_package.h"
#include "framing/loopback_peer.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPromise>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcPrintSocket, "tagwell.bospry.socket", QtInfoMsg)

namespace {

QFuture<void> failedStep(const QString &text)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(PrintStreamError(text)));
    promise.finish();
    return promise.future();
}

} // namespace

PrintSocketHandler::PrintSocketHandler(QString host, quint16 port) : host_(std::move(host)), port_(port)
{
    for (QTimer *timer : {&attemptTimer_, &retryTimer_, &replyTimer_})
        timer->setSingleShot(true);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        latestReply_ = latestReply_.value_or(QByteArray()) + socket_.readAll();
        if (onReply_ && !latestReply_->isEmpty())
            replyEnded(true);
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        attemptTimer_.stop();
        connected_ = true;
        qCInfo(lcPrintSocket).noquote() << "Connected to: " + address();
        checkListener();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        // Refusals while the library starts listening are expected; only a live stream's errors count.
        if (!connected_) {
            connectFailed();
            return;
        }
        if (!closed_ && socket_.error() != QAbstractSocket::RemoteHostClosedError)
            qCInfo(lcPrintSocket).noquote() << "failed to receive response " + socket_.errorString();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (onReply_)
            replyEnded(false);
    });
    connect(&attemptTimer_, &QTimer::timeout, this, &PrintSocketHandler::connectFailed);
    connect(&retryTimer_, &QTimer::timeout, this, &PrintSocketHandler::tryConnect);
    connect(&replyTimer_, &QTimer::timeout, this, [this] {
        if (onReply_)
            replyEnded(false);
    });
}

PrintSocketHandler::~PrintSocketHandler()
{
    if (done_)
        finish(QStringLiteral("the stream to %1 was dropped").arg(address()));
    // The socket outlives the members its slots read; what it says while it goes is nobody's business.
    socket_.disconnect(this);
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
    attemptTimer_.stop();
    retryTimer_.stop();
    replyTimer_.stop();
    onReply_ = {};
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
    qCInfo(lcPrintSocket).noquote() << "connection closed " + address();
}

void PrintSocketHandler::finish(std::optional<QString> failure)
{
    if (failure)
        close();
    if (Done done = std::exchange(done_, {}))
        done(std::move(failure));
}

QFuture<void> PrintSocketHandler::beginStep()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    done_ = [promise](std::optional<QString> failure) {
        if (failure)
            promise->setException(std::make_exception_ptr(PrintStreamError(*failure)));
        promise->finish();
    };
    return promise->future();
}

QFuture<void> PrintSocketHandler::connectToLibrary(std::function<bool()> gaveUp, int connectWindowMs)
{
    if (done_ || connected_ || closed_)
        return failedStep(QStringLiteral("the stream to %1 is already open").arg(address()));
    QFuture<void> step = beginStep();
    gaveUp_ = std::move(gaveUp);
    connectDeadline_ = QDateTime::currentMSecsSinceEpoch() + connectWindowMs;
    tryConnect();
    return step;
}

// The library listens only once its worker has started; until then the port refuses.
void PrintSocketHandler::tryConnect()
{
    socket_.connectToHost(host_, port_);
    attemptTimer_.start(connectAttemptMs);
}

void PrintSocketHandler::connectFailed()
{
    if (connected_ || !done_ || retryTimer_.isActive())
        return;
    attemptTimer_.stop();
    socket_.abort();
    if ((gaveUp_ && gaveUp_()) || QDateTime::currentMSecsSinceEpoch() >= connectDeadline_) {
        finish(QStringLiteral("cannot connect to the print library at ") + address());
        return;
    }
    retryTimer_.start(connectRetryMs);
}

void PrintSocketHandler::checkListener()
{
    if (!LoopbackPeer::isThisUser(socket_)) {
        finish(QStringLiteral("the listener at %1 is not the print library: %2")
                   .arg(address(), LoopbackPeer::strangerText(socket_)));
        return;
    }
    finish(std::nullopt);
}

void PrintSocketHandler::awaitReply(std::function<void(bool held)> then)
{
    if (latestReply_ && !latestReply_->isEmpty()) {
        then(true);
        return;
    }
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        then(false);
        return;
    }
    onReply_ = std::move(then);
    replyTimer_.start(replyTimeoutMs_);
}

void PrintSocketHandler::replyEnded(bool held)
{
    replyTimer_.stop();
    if (auto then = std::exchange(onReply_, {}))
        then(held);
}

QFuture<void> PrintSocketHandler::write(const QByteArray &page, bool isLastPage)
{
    if (done_)
        return failedStep(QStringLiteral("a page is still being sent to ") + address());
    if (closed_ || socket_.state() != QAbstractSocket::ConnectedState) {
        close();
        return failedStep(QStringLiteral("socket disconnected: ") + address());
    }
    QFuture<void> step = beginStep();
    packages_.clear();
    for (const OsprySocketPackage &package : OsprySocketPackage::createPackages(page, isLastPage))
        packages_.append(package.toBytes());
    lastPage_ = isLastPage;
    sendPackage();
    return step;
}

void PrintSocketHandler::sendPackage()
{
    if (packages_.isEmpty()) {
        if (lastPage_)
            close();
        finish(std::nullopt);
        return;
    }
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        finish(QStringLiteral("socket disconnected: ") + address());
        return;
    }
    socket_.write(packages_.takeFirst());
    socket_.flush();
    awaitReply([this](bool held) {
        if (!held) {
            if (socket_.state() != QAbstractSocket::ConnectedState) {
                finish(QStringLiteral("socket disconnected: ") + address());
                return;
            }
            // The library may be busy printing; it reads the next package when it can.
            qCInfo(lcPrintSocket) << "no response received within 5 seconds, exiting...";
            sendPackage();
            return;
        }
        if (latestReply_->at(0) != 1) {
            qCInfo(lcPrintSocket) << "server responsed stop connected";
            finish(QStringLiteral("the print library stopped the stream"));
            return;
        }
        latestReply_->remove(0, 1);
        if (latestReply_->isEmpty())
            latestReply_.reset();
        sendPackage();
    });
}
