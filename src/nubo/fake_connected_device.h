// A connected device that sends nothing: command sets on it only build byte arrays.
#pragma once

#include "nubo/connected_device.h"

namespace nubo {

class FakeConnectedDevice : public ConnectedDevice {
public:
    // Logs the bytes to the console and completes.
    QFuture<void> write(const QByteArray &bytes) override;
    // A stream that yields one empty byte array and ends.
    std::shared_ptr<ReplyStream> read() override;
    QFuture<void> disconnect() override;
};

} // namespace nubo
