#include "app/utils/single_instance_guard.h"

#include "private_folder/private_folder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// A running instance answers at once; a socket file left by a crashed one refuses at once.
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 3000;
// How long a start that finds the folder locked keeps looking for the instance that holds it: that one may
// have taken the lock and not be listening yet.
constexpr int kHandOverMs = 5000;
constexpr auto kRetryPause = std::chrono::milliseconds(50);
// An argument list is a few paths; anything longer is not from a start of this application.
constexpr qsizetype kMaxMessageBytes = 1 << 20;
// Where the lock goes on a file system that cannot lock a folder.
constexpr const char *kLockFileName = ".instance.lock";

// A folder no one but this user can create or replace entries in.
bool privateFolder(const QString &path, uid_t user)
{
    return PrivateFolder::isPrivate(path, user);
}

// The user of the process at the other end of a connected local socket.
std::optional<uid_t> peerUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

// Arguments go only between two processes of one user; a peer that cannot be told is no such process.
bool sameUser(const std::optional<uid_t> &peer)
{
    return peer && *peer == ::geteuid();
}

bool fits(const QString &path)
{
    return QFile::encodeName(path).size() <= SingleInstanceGuard::maxSocketPathBytes;
}

// A name without a folder lives in the abstract namespace: no file, so nobody can squat its folder, but
// anybody can connect, so both ends check who the other is.
bool abstractName(const QString &name)
{
    return !QDir::isAbsolutePath(name);
}

} // namespace

QString SingleInstanceGuard::canonicalFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString existing = absolute;
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            break;
        missing.prepend(info.fileName());
        existing = info.path();
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return absolute;
    for (const QString &part : std::as_const(missing))
        canonical = QDir(canonical).filePath(part);
    return canonical;
}

QStringList SingleInstanceGuard::serverNames(const QString &supportFolder, const QString &identity, uid_t user)
{
    // A socket's path is short: the folder goes in as a few bytes of its hash.
    constexpr qsizetype folderHexDigits = 16;
    const QString folder = canonicalFolder(supportFolder);
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(folderHexDigits);
    const QString name = identity + QLatin1Char('-') + QString::number(user) + QLatin1Char('-') + QLatin1String(hash);
    QStringList names;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && privateFolder(runtime, user) && fits(QDir(runtime).filePath(name)))
        names << QDir(runtime).filePath(name);
    const QString beside = QDir(QDir(folder).filePath(QStringLiteral(".instance-%1").arg(user))).filePath(name);
    if (fits(beside))
        names << beside;
    names << name;
    return names;
}

QString SingleInstanceGuard::serverName(const QString &supportFolder, const QString &identity, uid_t user)
{
    return serverNames(supportFolder, identity, user).constFirst();
}

SingleInstanceGuard::SingleInstanceGuard(QString supportFolder, QString identity, QObject *parent)
    : QObject(parent), folder_(std::move(supportFolder)), identity_(std::move(identity))
{
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::readConnection);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    server_.close();
    if (lock_ >= 0)
        ::close(lock_);
}

bool SingleInstanceGuard::acquire(const QStringList &arguments)
{
    refusal_.clear();
    if (lock_ >= 0)
        return true;
    if (!QDir().mkpath(folder_)) {
        refusal_ = QStringLiteral("the support folder %1 cannot be made; this start ends").arg(folder_);
        return false;
    }
    // The lock is on the folder itself, so every path that reaches it (links, "..", a path too long for a
    // socket) meets the same lock, and the system lets it go with the process however that ends.
    const QByteArray path = QFile::encodeName(folder_);
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int locked = fd >= 0 ? ::flock(fd, LOCK_EX | LOCK_NB) : -1;
    int error = errno;
    if (fd >= 0 && locked != 0 && error != EWOULDBLOCK) {
        // A file system that locks only files opened for writing (NFS): a lock file in the folder.
        ::close(fd);
        fd = ::open((path + '/' + kLockFileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        locked = fd >= 0 ? ::flock(fd, LOCK_EX | LOCK_NB) : -1;
        error = errno;
    }
    if (locked == 0) {
        lock_ = fd;
        listen();
        return true;
    }
    if (fd >= 0)
        ::close(fd);
    if (fd >= 0 && error == EWOULDBLOCK) {
        if (handOver(arguments))
            return false;
        refusal_ = QStringLiteral("Tagwell already runs on %1 and does not answer; this start ends without opening it")
                       .arg(folder_);
        return false;
    }
    refusal_ = QStringLiteral("%1 cannot be locked for this start (%2); it ends without opening it")
                   .arg(folder_, QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

void SingleInstanceGuard::listen()
{
    for (const QString &name : serverNames(folder_, identity_)) {
        if (abstractName(name)) {
            server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        } else {
            // The folder is made private when it is ours to make; one that anybody else could write in, or
            // that is someone else's, is never used: a socket there could be anyone's.
            const QString folder = QFileInfo(name).path();
            if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            if (!privateFolder(folder, ::geteuid())) {
                qWarning("single-instance guard: %s is not a folder of this user's that only this user can write",
                         qUtf8Printable(folder));
                continue;
            }
            // This process holds the lock: whatever socket is left there belongs to an instance that ended.
            QLocalServer::removeServer(name);
            // Only this user may hand arguments to this user's instance.
            server_.setSocketOptions(QLocalServer::UserAccessOption);
        }
        if (server_.listen(name)) {
            listening_ = name;
            return;
        }
        qWarning("single-instance guard cannot listen on %s: %s", qUtf8Printable(name),
                 qUtf8Printable(server_.errorString()));
    }
    qWarning("single-instance guard: this instance listens nowhere; a later start on %s says so and ends",
             qUtf8Printable(folder_));
}

bool SingleInstanceGuard::handOver(const QStringList &arguments)
{
    const QStringList names = serverNames(folder_, identity_);
    const QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    const QDeadlineTimer deadline(kHandOverMs);
    QStringList strangers;
    // No window exists yet: this start waits for nothing but the running instance.
    for (;;) {
        for (const QString &name : names) {
            QLocalSocket socket;
            socket.setSocketOptions(abstractName(name) ? QLocalSocket::AbstractNamespaceOption : QLocalSocket::NoOptions);
            socket.connectToServer(name);
            if (!socket.waitForConnected(kConnectMs))
                continue;
            const std::optional<uid_t> peer = peerUser(socket.socketDescriptor());
            if (!sameUser(peer)) {
                if (!strangers.contains(name)) {
                    strangers << name;
                    qWarning("single-instance guard: %s is held by user %s, not this one; nothing is handed to it",
                             qUtf8Printable(name), peer ? qUtf8Printable(QString::number(*peer)) : "unknown");
                }
                socket.abort();
                continue;
            }
            socket.write(message);
            socket.waitForBytesWritten(kWriteMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(kWriteMs);
            return true;
        }
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

void SingleInstanceGuard::readConnection()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        if (!sameUser(peerUser(socket->socketDescriptor()))) {
            qWarning("single-instance guard: a start of another user was turned away");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Held by the connections below, which go with the socket.
        auto buffer = std::make_shared<QByteArray>();
        const auto take = [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, socket, take);
        // The sender closes after writing, so the list is whole once the connection ends.
        const auto finish = [this, buffer, take] {
            take();
            const QJsonDocument document = QJsonDocument::fromJson(*buffer);
            buffer->clear();
            if (!document.isArray())
                return;
            QStringList arguments;
            for (const QJsonValue &value : document.array())
                arguments.append(value.toString());
            emit secondStart(arguments);
        };
        connect(socket, &QLocalSocket::disconnected, this, finish);
        take();
        if (socket->state() == QLocalSocket::UnconnectedState) {
            finish();
            socket->deleteLater();
        }
    }
}
