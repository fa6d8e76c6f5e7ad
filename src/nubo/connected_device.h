// A connected printer as the command sets see it: bytes out with a completion, replies in as a stream.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>

#include <memory>

namespace nubo {

// Replies of a printer, one byte array per received packet; any number of listeners.
class ReplyStream : public QObject {
    Q_OBJECT
signals:
    void received(const QByteArray &bytes);
    void finished();
};

class ConnectedDevice {
public:
    virtual ~ConnectedDevice() = default;
    // Completes when every byte is written; a failed write finishes the future with an exception.
    virtual QFuture<void> write(const QByteArray &bytes) = 0;
    virtual std::shared_ptr<ReplyStream> read() = 0;
    virtual QFuture<void> disconnect() = 0;
};

} // namespace nubo
