/*
 * Collects chunks in one buffer and restarts the quiet period with each, so the callback gets the
 * joined bytes once they stop arriving.
 */
#include "plugins/bluetooth_packet_util/bluetooth_packet_handler.h"

namespace plugins {

BluetoothPacketHandler::BluetoothPacketHandler(int quietMs, std::function<void(const QByteArray &)> callback,
                                               std::shared_ptr<nubo::BleClock> clock)
    : quietMs_(quietMs), callback_(std::move(callback)), clock_(std::move(clock))
{
}

void BluetoothPacketHandler::handlePacket(const QByteArray &chunk)
{
    buffer_ = buffer_ + chunk;
    const quint64 timer = ++timer_;
    clock_->after(quietMs_, this, [this, timer] {
        // A later chunk has raised timer_, so this older timer must not deliver.
        if (timer != timer_ || buffer_.isEmpty())
            return;
        const QByteArray reply = buffer_;
        // Emptied before the callback, so chunks arriving during it start a new reply.
        buffer_ = QByteArray();
        callback_(reply);
    });
}

} // namespace plugins
