// Who holds the other end of a loopback connection: the kernel's socket tables (/proc/net/tcp and tcp6) name
// the owner of every socket, so either end of a connection on this machine can tell whether the other end
// belongs to the same user before it sends or reads anything, without a word added to the conversation.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

class QAbstractSocket;

class LoopbackPeer {
public:
    // The user id owning the socket at the other end of `socket`, none when the tables do not list it
    // (not connected, not on this machine, or the tables cannot be read).
    static std::optional<uint> owner(const QAbstractSocket &socket);
    // True only when the other end is listed and belongs to this process's user.
    static bool isThisUser(const QAbstractSocket &socket);
    // The failure text for a connection whose other end is not this user's, naming its owner when known.
    static QString strangerText(const QAbstractSocket &socket);

    // The owner of the socket bound at `local` and connected to `remote`, found in the text of one socket
    // table (the format of /proc/net/tcp, or of /proc/net/tcp6 when `ipv6`).
    static std::optional<uint> ownerIn(const QByteArray &table, bool ipv6, const QHostAddress &local,
                                       quint16 localPort, const QHostAddress &remote, quint16 remotePort);
};
