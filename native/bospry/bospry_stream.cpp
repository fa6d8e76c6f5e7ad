#include "bospry_stream.h"

#include "framing/kesql_package_assembler.h"
#include "framing/loopback_peer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace bospry {

namespace {

// A job's client connects within moments of the call; one that never comes ends the job.
constexpr int kAcceptWindowMs = 15000;
// The client renders the next page between packages; a silence this long means it is gone.
constexpr int kIdleMs = 60000;
// How long the client may take to close after its last page.
constexpr int kClosingMs = 5000;
// No label page comes near this; a larger one is refused rather than buffered.
constexpr qsizetype kMaxPageBytes = qsizetype(512) * 1024 * 1024;

// Reads until one whole package is buffered; false when the connection ended or stayed silent.
bool readPackage(QTcpSocket &socket, QByteArray &buffer, int waitMs, ParseResult::Parsed &out, QString &failure)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        ParseResult parsed = KesqlPackageAssembler::parsePackages(buffer);
        if (!parsed.fatal.isEmpty()) {
            failure = parsed.fatal;
            return false;
        }
        if (!parsed.packages.empty()) {
            out = std::move(parsed.packages.front());
            buffer.remove(0, KesqlSocketPackage::kHeaderSize + out.package.payload.size());
            return true;
        }
        const int left = waitMs - int(clock.elapsed());
        if (left <= 0) {
            failure = QStringLiteral("the client sent nothing for %1 ms").arg(waitMs);
            return false;
        }
        if (!socket.waitForReadyRead(left)) {
            if (socket.state() != QAbstractSocket::ConnectedState) {
                buffer += socket.readAll();
                if (KesqlPackageAssembler::parsePackages(buffer).packages.empty()) {
                    failure = QStringLiteral("the stream closed before its last page");
                    return false;
                }
            }
            continue;
        }
        buffer += socket.readAll();
    }
}

bool answer(QTcpSocket &socket, const QByteArray &bytes)
{
    return socket.write(bytes) == bytes.size() && socket.waitForBytesWritten(kIdleMs);
}

// The job's client: the first connection from a program of this library's own user. Another user's
// program could reach the port too; its connection is closed unread.
std::unique_ptr<QTcpSocket> acceptClient(QTcpServer &server, QString &failure)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kAcceptWindowMs) {
        if (!server.hasPendingConnections()
            && !server.waitForNewConnection(int(kAcceptWindowMs - clock.elapsed())))
            break;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        if (!socket)
            continue;
        if (LoopbackPeer::isThisUser(*socket))
            return socket;
        socket->abort();
    }
    failure = QStringLiteral("no client of this job connected");
    return nullptr;
}

} // namespace

StreamResult receivePages(quint16 port, const std::function<void(const QByteArray &page)> &arrived)
{
    StreamResult result;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        result.failure = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server.errorString());
        return result;
    }
    QByteArray buffer;
    std::unique_ptr<QTcpSocket> socket = acceptClient(server, result.failure);
    server.close();
    if (!socket)
        return result;

    QByteArray page;
    quint32 expected = 1;
    auto stop = [&](const QString &why) {
        answer(*socket, QByteArray(1, kStop));
        socket->disconnectFromHost();
        result.failure = why;
        return result;
    };
    for (;;) {
        ParseResult::Parsed parsed;
        QString why;
        if (!readPackage(*socket, buffer, kIdleMs, parsed, why)) {
            result.failure = why;
            return result;
        }
        const KesqlSocketPackage &package = parsed.package;
        if (!parsed.intact)
            return stop(QStringLiteral("package %1 does not match its checksum").arg(package.sequence));
        if (package.sequence != expected)
            return stop(QStringLiteral("package %1 came where %2 was due").arg(package.sequence).arg(expected));
        if (package.flag > KesqlSocketPackage::kFlagMoreMessages)
            return stop(QStringLiteral("package flag %1 is unknown").arg(package.flag));
        if (page.size() + package.payload.size() > kMaxPageBytes)
            return stop(QStringLiteral("a page is larger than any label"));
        page += package.payload;
        ++expected;
        // A client that heard nothing for a while sends on and may close right after its last package,
        // before this answer reaches it: the page is whole all the same.
        if (!answer(*socket, QByteArray(1, kGoOn)) && package.flag != KesqlSocketPackage::kFlagLast) {
            result.failure = QStringLiteral("the client went away");
            return result;
        }
        if (package.flag == KesqlSocketPackage::kFlagMore)
            continue;
        if (arrived)
            arrived(page);
        result.pages << page;
        page.clear();
        expected = 1;
        if (package.flag == KesqlSocketPackage::kFlagLast) {
            socket->waitForDisconnected(kClosingMs);
            return result;
        }
    }
}

} // namespace bospry
