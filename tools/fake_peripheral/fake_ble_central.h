// A Bluetooth LE central with scripted printers instead of radios: what they expose, what they
// received, what they answer, and when they fail or dawdle.
#pragma once

#include "nubo/ble_central.h"
#include "nubo/ble_clock.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>

namespace fakeble {

struct FakePeripheral {
    QString id;
    std::optional<QString> name;
    int rssi = -50;
    int mtu = 23;
    QList<nubo::BleService> services;
};

// The fixed printer service: its write and notify characteristics, an MTU of 183 (chunks of 180).
FakePeripheral labelPrinter(const QString &id, const QString &name);

class FakeBleCentral : public nubo::BleCentral {
    Q_OBJECT
public:
    struct Chunk {
        QString peripheralId;
        nubo::BleCharacteristicRef characteristic;
        QByteArray bytes;
    };

    explicit FakeBleCentral(std::shared_ptr<nubo::BleClock> clock, QObject *parent = nullptr);

    void addPeripheral(const FakePeripheral &peripheral);
    void setPoweredOn(bool on) { poweredOn_ = on; }
    // The peripheral drops the link by itself (out of range, switched off).
    void dropLink(const QString &peripheralId);
    // A reply from the printer on one of its characteristics.
    void inject(const QString &peripheralId, const nubo::BleCharacteristicRef &characteristic, const QByteArray &value);
    bool isLinked(const QString &peripheralId) const { return linked_.contains(peripheralId); }
    // Operations asked for whose answer has not come yet: none left means the printer is quiet.
    int pendingOperations() const { return pending_ + int(held_.size()); }
    QByteArray received(const QString &peripheralId) const;
    // Answers the writes held so far, in order, and holds no more.
    void releaseWrites();

    // Cues.
    int latencyMs = 0;             // every operation completes this long after it was asked
    bool connectHangs = false;     // connects never answer
    QString connectError;          // connects fail with this text
    int failWriteAt = -1;          // index (in chunks, when kept) of the write that fails
    bool keepChunks = true;        // off: writes are answered but not kept, for long runs recorded elsewhere
    bool holdWrites = false;       // writes are kept unanswered until releaseWrites, a printer busy for as long as a test needs
    QString writeError = QStringLiteral("[bluetooth-windows] the printer refused the write");

    QList<Chunk> chunks;
    QStringList log;  // "connect ID", "disconnect ID", "services ID", "notify ID UUID"

    bool isPoweredOn() const override { return poweredOn_; }
    void startScan() override;
    void stopScan() override {}
    void connectPeripheral(const QString &peripheralId, Done done) override;
    void disconnectPeripheral(const QString &peripheralId, Done done) override;
    void discoverServices(const QString &peripheralId, ServicesDone done) override;
    void enableNotifications(const QString &peripheralId, const nubo::BleCharacteristicRef &characteristic,
                             Done done) override;
    int mtu(const QString &peripheralId) const override;
    void writeWithResponse(const QString &peripheralId, const nubo::BleCharacteristicRef &characteristic,
                           const QByteArray &value, Done done) override;
    // The printer takes a run as its stack would: every chunk in order, up to one it refuses, and one
    // answer, as late as the chunks' answers one by one would come.
    void writeRunWithResponse(const QString &peripheralId, const nubo::BleCharacteristicRef &characteristic,
                              QList<QByteArray> chunks, Done done) override;

protected:
    // Every chunk the printer takes, as it takes it.
    virtual void took(const QByteArray &chunk) { Q_UNUSED(chunk); }

private:
    // An answer due latencyMs from now, or held while the printer holds its writes.
    void answer(std::function<void()> answer, int latencyMs);
    void later(std::function<void()> fn);
    std::shared_ptr<nubo::BleClock> clock_;
    QHash<QString, FakePeripheral> peripherals_;
    QStringList order_;
    QSet<QString> linked_;
    bool poweredOn_ = true;
    int pending_ = 0;
    QList<std::function<void()>> held_;
    qsizetype unkept_ = 0;
};

} // namespace fakeble
