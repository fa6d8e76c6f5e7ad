/*
 * Plays the Bluetooth side from memory: peripherals, links and received chunks are plain
 * containers, and requests are answered by callbacks put on the clock. Services and successful
 * writes need a link made by an earlier connect, and the link is checked when the answer falls
 * due, so one dropped in between turns a write into an error. Chunks are recorded at once, while
 * their answers wait for the latency or, under holdWrites, for releaseWrites. Answers on the clock
 * and answers held are counted together to tell when the printer is quiet.
 */
#include "fake_peripheral/fake_ble_central.h"

#include "nubo/scanned_device.h"

namespace fakeble {

using nubo::BleCharacteristic;
using nubo::BleCharacteristicRef;
using nubo::BleService;

FakePeripheral labelPrinter(const QString &id, const QString &name)
{
    FakePeripheral printer;
    printer.id = id;
    printer.name = name;
    printer.mtu = 183;
    printer.services = {
        BleService{QStringLiteral("0000180a-0000-1000-8000-00805f9b34fb"),
                   {BleCharacteristic{QStringLiteral("00002a29-0000-1000-8000-00805f9b34fb"), false, false}}},
        BleService{QStringLiteral("49535343-fe7d-4ae5-8fa9-9fafd205e455"),
                   {BleCharacteristic{QString::fromLatin1(nubo::ServiceCharacteristicPair::writeUuid), true, false},
                    BleCharacteristic{QString::fromLatin1(nubo::ServiceCharacteristicPair::notifyUuid), false, true}}},
    };
    return printer;
}

FakeBleCentral::FakeBleCentral(std::shared_ptr<nubo::BleClock> clock, QObject *parent)
    : BleCentral(parent), clock_(std::move(clock))
{
}

void FakeBleCentral::addPeripheral(const FakePeripheral &peripheral)
{
    // An id added again replaces the peripheral but keeps its first place; the hash has no order
    // of its own, so scans follow this list.
    if (!peripherals_.contains(peripheral.id))
        order_.append(peripheral.id);
    peripherals_.insert(peripheral.id, peripheral);
}

void FakeBleCentral::later(std::function<void()> fn)
{
    ++pending_;
    clock_->after(latencyMs, this, [this, fn = std::move(fn)] {
        // Lowered before the callback runs, so code asking for pendingOperations from inside it
        // does not count the answer being given.
        --pending_;
        fn();
    });
}

void FakeBleCentral::startScan()
{
    if (!poweredOn_) {
        later([this] { emit scanFailed(QStringLiteral("[bluetooth-windows] the Bluetooth adapter is off")); });
        return;
    }
    later([this] {
        for (const QString &id : std::as_const(order_)) {
            const FakePeripheral &p = peripherals_[id];
            emit discovered(nubo::BleAdvertisement{p.id, p.name, p.rssi});
        }
    });
}

void FakeBleCentral::connectPeripheral(const QString &peripheralId, Done done)
{
    log.append(QStringLiteral("connect ") + peripheralId);
    // Nothing is queued, so done is never called and pendingOperations does not rise for a hanging
    // connect.
    if (connectHangs)
        return;
    later([this, peripheralId, done] {
        // The cues are read when the answer is due, so one changed during the latency still
        // counts. Being off wins over connectError, and that over an unknown id.
        if (!poweredOn_)
            return done(QStringLiteral("[bluetooth-windows] the Bluetooth adapter is off"));
        if (!connectError.isEmpty())
            return done(connectError);
        if (!peripherals_.contains(peripheralId))
            return done(QStringLiteral("[bluetooth-windows] no printer %1 in range").arg(peripheralId));
        // Linked before anyone is told, so listeners and done already find isLinked true and mtu
        // above its unlinked 0.
        linked_.insert(peripheralId);
        emit connectionStateChanged(peripheralId, true);
        done(QString());
    });
}

void FakeBleCentral::disconnectPeripheral(const QString &peripheralId, Done done)
{
    log.append(QStringLiteral("disconnect ") + peripheralId);
    later([this, peripheralId, done] {
        // Disconnecting a printer that is not linked still succeeds, but signals no change of
        // state.
        if (linked_.remove(peripheralId))
            emit connectionStateChanged(peripheralId, false);
        done(QString());
    });
}

void FakeBleCentral::dropLink(const QString &peripheralId)
{
    if (linked_.remove(peripheralId))
        emit connectionStateChanged(peripheralId, false);
}

void FakeBleCentral::discoverServices(const QString &peripheralId, ServicesDone done)
{
    log.append(QStringLiteral("services ") + peripheralId);
    later([this, peripheralId, done] {
        if (!linked_.contains(peripheralId))
            return done({}, QStringLiteral("[bluetooth-windows] printer %1 is not connected").arg(peripheralId));
        done(peripherals_[peripheralId].services, QString());
    });
}

void FakeBleCentral::enableNotifications(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                         Done done)
{
    log.append(QStringLiteral("notify %1 %2").arg(peripheralId, characteristic.uuid));
    later([done] { done(QString()); });
}

int FakeBleCentral::mtu(const QString &peripheralId) const
{
    return linked_.contains(peripheralId) ? peripherals_.value(peripheralId).mtu : 0;
}

void FakeBleCentral::answer(std::function<void()> answer, int latencyMs)
{
    // The latency passed in is not kept with a held answer; releaseWrites gives it a new one.
    if (holdWrites) {
        held_.append(std::move(answer));
        return;
    }
    ++pending_;
    clock_->after(latencyMs, this, [this, answer = std::move(answer)] {
        --pending_;
        answer();
    });
}

void FakeBleCentral::writeWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                       const QByteArray &value, Done done)
{
    // The write's place, counted from 0, is what failWriteAt is compared with, so its default of
    // -1 refuses none. With keepChunks off, unkept_ does the counting.
    const qsizetype index = keepChunks ? chunks.size() : unkept_++;
    if (keepChunks)
        chunks.append(Chunk{peripheralId, characteristic, value});
    took(value);
    answer(
        [this, peripheralId, index, done = std::move(done)] {
            if (!linked_.contains(peripheralId))
                return done(QStringLiteral("[bluetooth-windows] printer %1 is gone").arg(peripheralId));
            if (index == failWriteAt)
                return done(writeError);
            done(QString());
        },
        latencyMs);
}

void FakeBleCentral::writeRunWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                          QList<QByteArray> run, Done done)
{
    // The chunks up to the first one the printer refuses are taken, as one by one; nothing after it.
    const qsizetype first = keepChunks ? chunks.size() : unkept_;
    qsizetype taken = 0;
    for (const QByteArray &chunk : std::as_const(run)) {
        if (keepChunks)
            chunks.append(Chunk{peripheralId, characteristic, chunk});
        else
            ++unkept_;
        took(chunk);
        // The refused chunk counts as taken. With failWriteAt 5 and three chunks before this run,
        // a run of four stops at its third: taken ends at 3 and the fourth is not recorded.
        if (first + taken++ == failWriteAt)
            break;
    }
    answer(
        [this, peripheralId, first, taken, done = std::move(done)] {
            if (!linked_.contains(peripheralId))
                return done(QStringLiteral("[bluetooth-windows] printer %1 is gone").arg(peripheralId));
            // In that example the run covers places 3 to 5, so 5 lies inside and the whole run
            // gets one error, after three latencies.
            if (failWriteAt >= first && failWriteAt < first + taken)
                return done(writeError);
            done(QString());
        },
        latencyMs * int(taken));
}

void FakeBleCentral::releaseWrites()
{
    // Cleared first, or answer would put each one back in the held list. A held run also waits a
    // single latencyMs from here, not one per chunk.
    holdWrites = false;
    for (std::function<void()> &held : std::exchange(held_, {}))
        answer(std::move(held), latencyMs);
}

void FakeBleCentral::inject(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                            const QByteArray &value)
{
    emit notified(peripheralId, characteristic, value);
}

QByteArray FakeBleCentral::received(const QString &peripheralId) const
{
    QByteArray bytes;
    for (const Chunk &chunk : chunks) {
        if (chunk.peripheralId == peripheralId)
            bytes += chunk.bytes;
    }
    return bytes;
}

} // namespace fakeble
