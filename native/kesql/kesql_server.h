// The loopback JSON-RPC server: framed requests in, registered database connections, streamed replies.
#pragma once

#include "kesql_dsn.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

class QTcpServer;
class QTcpSocket;
struct KesqlSocketPackage;

class KesqlServer : public QObject {
    Q_OBJECT
public:
    // Serves only connections from programs of this process's user: the port is open to every user of
    // the machine, and registered connections hold database passwords.
    explicit KesqlServer(QObject *parent = nullptr);
    ~KesqlServer() override;

    bool listen(const QString &host, quint16 port);
    QString errorString() const;
    QString address() const;

signals:
    void stopRequested();

private:
    using Json = nlohmann::ordered_json;
    struct Registered {
        QString name;
        QString dsnText;
        KesqlDsn dsn;
        QString connectionName; // of QSqlDatabase, unique in the process
    };

    void onNewConnection();
    bool handleMessage(QTcpSocket *socket, const KesqlSocketPackage &message);
    // Handles one request; returns false when the connection must be closed.
    bool handleRequest(QTcpSocket *socket, const Json &request);
    void sendResult(QTcpSocket *socket, const std::string &id, const Json &result, quint32 flag);
    void sendError(QTcpSocket *socket, const std::string &id, int code, const QString &message);
    void send(QTcpSocket *socket, const Json &reply, quint32 flag);

    Json addConnection(const QString &name, const QString &dsnText, QString *error);
    void removeConnection(const QString &name);
    Registered *find(const QString &name);

    QTcpServer *m_server;
    std::vector<Registered> m_connections;
    QString m_address;
    QString m_error;
    int m_connectionCounter = 0;
};
