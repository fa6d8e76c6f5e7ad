#include "app/utils/single_instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <memory>

namespace {

// A running instance answers at once; a socket file left by a crashed one refuses at once.
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 3000;
// An argument list is a few paths; anything longer is not from a start of this application.
constexpr qsizetype kMaxMessageBytes = 1 << 20;

QString userName()
{
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("user");
}

} // namespace

QString SingleInstanceGuard::serverName(const QString &dataFolder, const QString &identity)
{
    // A socket's path is short: the folder goes in as a few bytes of its hash.
    constexpr qsizetype folderHexDigits = 16;
    const QByteArray folder = QCryptographicHash::hash(QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(folderHexDigits);
    return identity + QLatin1Char('-') + userName() + QLatin1Char('-') + QLatin1String(folder);
}

SingleInstanceGuard::SingleInstanceGuard(QString name, QObject *parent) : QObject(parent), name_(std::move(name))
{
    // Only this user may hand arguments to this user's instance.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::readConnection);
}

bool SingleInstanceGuard::acquire(const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(kConnectMs)) {
        socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
        socket.waitForBytesWritten(kWriteMs);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kWriteMs);
        return false;
    }
    // Nobody answers: whatever socket file is left belongs to an instance that ended without removing it.
    QLocalServer::removeServer(name_);
    if (!server_.listen(name_))
        qWarning("single-instance guard cannot listen on %s: %s", qUtf8Printable(name_),
                 qUtf8Printable(server_.errorString()));
    return true;
}

void SingleInstanceGuard::readConnection()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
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
