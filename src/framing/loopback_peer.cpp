#include "framing/loopback_peer.h"

#include <QAbstractSocket>
#include <QFile>
#include <QList>

#include <arpa/inet.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

// One address as the table prints it: each 32-bit word of the address in this machine's byte order, as
// eight hex digits.
QByteArray tableAddress(const QHostAddress &address, bool ipv6)
{
    const auto word = [](const quint8 *bytes) {
        quint32 value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return QByteArray::number(value, 16).toUpper().rightJustified(8, '0');
    };
    if (!ipv6) {
        bool isV4 = false;
        const quint32 host = address.toIPv4Address(&isV4);
        if (!isV4)
            return {};
        const quint32 network = htonl(host);
        return word(reinterpret_cast<const quint8 *>(&network));
    }
    // A v4 peer of a v6 socket appears in tcp6 as its mapped form.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    const Q_IPV6ADDR v6 = isV4 ? QHostAddress(QStringLiteral("::ffff:") + QHostAddress(v4).toString()).toIPv6Address()
                               : address.toIPv6Address();
    QByteArray text;
    for (int at = 0; at < 16; at += 4)
        text += word(&v6.c[at]);
    return text;
}

QByteArray endpoint(const QHostAddress &address, quint16 port, bool ipv6)
{
    const QByteArray host = tableAddress(address, ipv6);
    if (host.isEmpty())
        return {};
    return host + ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
}

QByteArray readTable(const char *path)
{
    // procfs files report no size; read until the end.
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

std::optional<uint> LoopbackPeer::ownerIn(const QByteArray &table, bool ipv6, const QHostAddress &local,
                                          quint16 localPort, const QHostAddress &remote, quint16 remotePort)
{
    const QByteArray wantedLocal = endpoint(local, localPort, ipv6);
    const QByteArray wantedRemote = endpoint(remote, remotePort, ipv6);
    if (wantedLocal.isEmpty() || wantedRemote.isEmpty())
        return std::nullopt;
    const QList<QByteArray> lines = table.split('\n');
    // The first line names the columns: sl, local_address, rem_address, st, tx:rx, tr:when, retrnsmt, uid.
    for (qsizetype at = 1; at < lines.size(); ++at) {
        const QList<QByteArray> fields = lines[at].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        if (fields[1].toUpper() != wantedLocal || fields[2].toUpper() != wantedRemote)
            continue;
        bool ok = false;
        const uint uid = fields[7].toUInt(&ok, 10);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> LoopbackPeer::owner(const QAbstractSocket &socket)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return std::nullopt;
    const QHostAddress peer = socket.peerAddress(), self = socket.localAddress();
    if (!peer.isLoopback())
        return std::nullopt;
    // The other end's socket is bound where this one connects to, and connected to where this one is bound.
    const std::array<std::pair<const char *, bool>, 2> tables = {{{"/proc/net/tcp", false}, {"/proc/net/tcp6", true}}};
    for (const auto &[path, ipv6] : tables)
        if (auto uid = ownerIn(readTable(path), ipv6, peer, socket.peerPort(), self, socket.localPort()))
            return uid;
    return std::nullopt;
}

bool LoopbackPeer::isThisUser(const QAbstractSocket &socket)
{
    const std::optional<uint> uid = owner(socket);
    return uid && *uid == uint(::geteuid());
}

QString LoopbackPeer::strangerText(const QAbstractSocket &socket)
{
    const std::optional<uint> uid = owner(socket);
    const QString address = socket.peerAddress().toString() + u':' + QString::number(socket.peerPort());
    return uid ? QStringLiteral("the other end of %1 belongs to user %2, not to this user").arg(address).arg(*uid)
               : QStringLiteral("the owner of the other end of %1 cannot be found").arg(address);
}
