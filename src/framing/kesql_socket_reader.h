// Reads framed messages from a connected loopback socket and hands each complete one to a callback.
#pragma once

#include "framing/kesql_package_assembler.h"

#include <QObject>
#include <QPointer>

class QAbstractSocket;

enum class CallMode { peerPackage };
QString callModeName(CallMode mode);

struct ReadSocketOptions {
    CallMode mode = CallMode::peerPackage;
    // Called once per complete message, in arrival order; returning false ends reading.
    std::function<bool(const KesqlSocketPackage &)> callback;
    // A message lost to a checksum mismatch (reading goes on).
    std::function<void(const QString &)> dropped;
    // Reading ended: empty text for a quiet end of stream, else the reason.
    std::function<void(const QString &)> finished;
};

class KesqlSocketReader : public QObject {
    Q_OBJECT
public:
    explicit KesqlSocketReader(QAbstractSocket *socket, QObject *parent = nullptr);

    // Starts reading; returns at once. Bytes already buffered on the socket are read too.
    void read(ReadSocketOptions options);

private:
    void onReadyRead();
    void finish(const QString &reason);

    QPointer<QAbstractSocket> m_socket;
    ReadSocketOptions m_options;
    std::unique_ptr<KesqlPackageAssembler> m_assembler;
    bool m_done = false;
};
