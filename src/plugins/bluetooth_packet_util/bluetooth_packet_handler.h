// Joins the notification chunks of one printer reply and hands the reply over after a quiet period.
#pragma once

#include "nubo/ble_clock.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

namespace plugins {

class BluetoothPacketHandler : public QObject {
    Q_OBJECT
public:
    BluetoothPacketHandler(int quietMs, std::function<void(const QByteArray &reply)> callback,
                           std::shared_ptr<nubo::BleClock> clock = nubo::BleClock::system());

    void handlePacket(const QByteArray &chunk);

private:
    int quietMs_;
    std::function<void(const QByteArray &)> callback_;
    std::shared_ptr<nubo::BleClock> clock_;
    QByteArray buffer_;
    quint64 timer_ = 0;  // only the newest timer may deliver
};

} // namespace plugins
