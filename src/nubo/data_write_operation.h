// One write of a finished byte array to a connected device, optionally in 512-byte pieces.
#pragma once

#include "nubo/connected_device.h"

#include <QFuture>
#include <QString>

#include <exception>

namespace nubo {

struct WriteOptions {
    bool split = true;
    int size = 512;

    static WriteOptions def() { return {}; }
};

// The outcome of a write: never an exception, the failure travels here.
struct WroteReporter {
    bool ok = false;
    QString error;
    std::exception_ptr exception;

    static WroteReporter success() { return {true, {}, {}}; }
    static WroteReporter failure(std::exception_ptr exception);
};

class DataWriteOperation {
public:
    DataWriteOperation(const WriteOptions &options, const QByteArray &bytes,
                       std::shared_ptr<ConnectedDevice> device)
        : m_options(options), m_bytes(bytes), m_device(std::move(device))
    {
    }

    // Pieces go out one after the other, each awaited; the first failed piece ends the write.
    QFuture<WroteReporter> write() const;

private:
    WriteOptions m_options;
    QByteArray m_bytes;
    std::shared_ptr<ConnectedDevice> m_device;
};

} // namespace nubo
