// TCP sockets that belong to another user of this machine, to play a stranger on the loopback. A socket
// belongs to the file-system user of the thread that created it, an accepted one to the user of the thread
// that accepted it; only root may take another user for a moment, so elsewhere these give none and the
// test says it cannot run that case.
#pragma once

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

namespace other_user {

// The user the stranger's sockets belong to ("nobody" on Debian).
constexpr uid_t kUid = 65534;

// A fresh TCP socket descriptor owned by kUid, or -1 where this process may not take another user.
inline int socketDescriptor()
{
    const uid_t mine = uid_t(::setfsuid(kUid));
    const bool switched = uid_t(::setfsuid(kUid)) == kUid;
    const int fd = switched ? ::socket(AF_INET, SOCK_STREAM, 0) : -1;
    ::setfsuid(mine);
    return fd;
}

inline sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A listener of the stranger's on 127.0.0.1, which accepts as the stranger too and hands each accepted
// connection to `accepted`.
class Listener {
public:
    ~Listener()
    {
        notifier_.reset();
        if (fd_ >= 0)
            ::close(fd_);
    }
    // None where this process may not take another user.
    static std::unique_ptr<Listener> open(quint16 port = 0)
    {
        const int fd = socketDescriptor();
        if (fd < 0)
            return nullptr;
        auto listener = std::unique_ptr<Listener>(new Listener(fd));
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = loopback(port);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return nullptr;
        listener->port_ = ntohs(address.sin_port);
        listener->notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(listener->notifier_.get(), &QSocketNotifier::activated, [raw = listener.get()] { raw->accept(); });
        return listener;
    }
    quint16 serverPort() const { return port_; }
    std::function<void(QTcpSocket *)> accepted;

private:
    explicit Listener(int fd) : fd_(fd) {}
    void accept()
    {
        const uid_t mine = uid_t(::setfsuid(kUid));
        const int fd = ::accept(fd_, nullptr, nullptr);
        ::setfsuid(mine);
        if (fd < 0)
            return;
        auto *socket = new QTcpSocket;
        socket->setSocketDescriptor(fd);
        sockets_.emplace_back(socket);
        if (accepted)
            accepted(socket);
    }

    int fd_;
    quint16 port_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

inline std::unique_ptr<Listener> listener(quint16 port = 0)
{
    return Listener::open(port);
}

// A connection of the stranger's to 127.0.0.1:port, or none (also when nobody listens there).
inline std::unique_ptr<QTcpSocket> connection(quint16 port)
{
    const int fd = socketDescriptor();
    if (fd < 0)
        return nullptr;
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto socket = std::make_unique<QTcpSocket>();
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        return nullptr;
    }
    return socket;
}

// Whether this process can play the stranger at all.
inline bool available()
{
    const int fd = socketDescriptor();
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace other_user
