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

PrintSocketHandler::PrintSocketHandler(QString host, quint16 port) : m_host(std::move(host)), m_port(port)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        m_latestReply = m_latestReply.value_or(QByteArray()) + m_socket.readAll();
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // Refusals while the library starts listening are expected; only a live stream's errors count.
        if (m_connected && !m_closed && m_socket.error() != QAbstractSocket::RemoteHostClosedError)
            qCInfo(lcPrintSocket).noquote() << "failed to receive response " + m_socket.errorString();
    });
}

QString PrintSocketHandler::address() const
{
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

void PrintSocketHandler::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_socket.disconnectFromHost();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
    qCInfo(lcPrintSocket).noquote() << "connection closed " + address();
}

void PrintSocketHandler::fail(const QString &text)
{
    close();
    throw PrintStreamError(text);
}

bool PrintSocketHandler::awaitReply(qsizetype bytes, int timeoutMs)
{
    auto held = [&] { return m_latestReply && m_latestReply->size() >= bytes; };
    if (held())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&m_socket, &QTcpSocket::readyRead, &loop, [&] {
        if (held())
            loop.quit();
    });
    connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (m_socket.state() == QAbstractSocket::ConnectedState)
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
        m_socket.connectToHost(m_host, m_port);
        if (m_socket.waitForConnected(kConnectAttemptMs))
            break;
        m_socket.abort();
        if ((gaveUp && gaveUp()) || clock.elapsed() >= connectWindowMs)
            fail(QStringLiteral("cannot connect to the print library at ") + address());
        QThread::msleep(kConnectRetryMs);
    }
    m_connected = true;
    qCInfo(lcPrintSocket).noquote() << "Connected to: " + address();
    m_socket.write(OsprySocketPackage::opening(secrets.client).toBytes());
    m_socket.flush();
    const QByteArray expected = QByteArray(1, 1) + secrets.proof;
    if (!awaitReply(expected.size(), m_replyTimeoutMs) || m_latestReply->left(expected.size()) != expected)
        fail(QStringLiteral("the listener at %1 is not the print library").arg(address()));
    m_latestReply.reset();
}

void PrintSocketHandler::write(const QByteArray &page, bool isLastPage)
{
    if (m_closed || m_socket.state() != QAbstractSocket::ConnectedState)
        fail(QStringLiteral("socket disconnected: ") + address());
    for (const OsprySocketPackage &package : OsprySocketPackage::createPackages(page, isLastPage)) {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            fail(QStringLiteral("socket disconnected: ") + address());
        m_socket.write(package.toBytes());
        m_socket.flush();
        if (!awaitReply(1, m_replyTimeoutMs)) {
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                fail(QStringLiteral("socket disconnected: ") + address());
            qCInfo(lcPrintSocket) << "no response received within 5 seconds, exiting...";
            fail(QStringLiteral("no response from the print library within %1 ms").arg(m_replyTimeoutMs));
        }
        if (m_latestReply->at(0) != 1) {
            qCInfo(lcPrintSocket) << "server responsed stop connected";
            fail(QStringLiteral("the print library stopped the stream"));
        }
        m_latestReply->remove(0, 1);
        if (m_latestReply->isEmpty())
            m_latestReply.reset();
    }
    if (isLastPage)
        close();
}
