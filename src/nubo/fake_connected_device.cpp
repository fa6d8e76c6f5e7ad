#include "nubo/fake_connected_device.h"

#include <QDebug>
#include <QTimer>
#include <QFuture>

namespace nubo {

QFuture<void> FakeConnectedDevice::write(const QByteArray &bytes)
{
    QStringList values;
    values.reserve(bytes.size());
    for (char byte : bytes)
        values.append(QString::number(quint8(byte)));
    qDebug().noquote() << QStringLiteral("WRITE: [%1]").arg(values.join(QLatin1String(", ")));
    return QtFuture::makeReadyFuture();
}

std::shared_ptr<ReplyStream> FakeConnectedDevice::read()
{
    auto stream = std::make_shared<ReplyStream>();
    // Delivered from the event loop so that a listener connected after read() still gets it; the
    // stream's owner dropping it cancels the delivery.
    QTimer::singleShot(0, stream.get(), [raw = stream.get()] {
        emit raw->received(QByteArray());
        emit raw->finished();
    });
    return stream;
}

QFuture<void> FakeConnectedDevice::disconnect()
{
    return QtFuture::makeReadyFuture();
}

} // namespace nubo
