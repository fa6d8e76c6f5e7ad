// The Bluetooth LE transport on the scripted printer: pairing, chunked and queued writes, replies,
// adapter state, connecting, time-outs and other printers' events.
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/manual_ble_clock.h"
#include "nubo/qt_ble_central.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth_packet_util/bluetooth_packet_handler.h"

#include <QBluetoothLocalDevice>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace nubo;
using fakeble::FakeBleCentral;
using fakeble::ManualBleClock;

namespace {

const QString writeUuid = QString::fromLatin1(ServiceCharacteristicPair::writeUuid);
const QString notifyUuid = QString::fromLatin1(ServiceCharacteristicPair::notifyUuid);

template <typename T>
QString failureOf(QFuture<T> future)
{
    if (!future.isFinished())
        return QStringLiteral("<still running>");
    try {
        future.waitForFinished();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

class BleTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualBleClock> clock = std::make_shared<ManualBleClock>();
    std::shared_ptr<FakeBleCentral> fake = std::make_shared<FakeBleCentral>(clock);
    WindowsBluetooth central{fake, clock};

    void SetUp() override
    {
        fake->addPeripheral(fakeble::labelPrinter("AA", "P1"));
        fake->addPeripheral(fakeble::labelPrinter("BB", "P2"));
    }
    WindowsBluetoothDevice scanned(const QString &id) { return WindowsBluetoothDevice({id, id, -40}); }
    std::shared_ptr<WindowsConnectedDevice> connectTo(const QString &id)
    {
        auto future = central.connect(scanned(id));
        clock->advance(WindowsBluetooth::settleMs * 3);
        EXPECT_EQ(failureOf(future), QString());
        return future.isFinished() && future.resultCount() ? future.result() : nullptr;
    }
    QList<qsizetype> chunkSizes() const
    {
        QList<qsizetype> sizes;
        for (const auto &chunk : fake->chunks)
            sizes.append(chunk.bytes.size());
        return sizes;
    }
};

static BleCharacteristic c(const QString &uuid, bool write, bool notify)
{
    return BleCharacteristic{uuid, write, notify};
}

TEST(BlePairChoice, PassesInOrder)
{
    const QString both = QStringLiteral("0000ff01-0000-1000-8000-00805f9b34fb");
    const QString w = QStringLiteral("0000ff02-0000-1000-8000-00805f9b34fb");
    const QString n = QStringLiteral("0000ff03-0000-1000-8000-00805f9b34fb");
    const struct {
        const char *name;
        QList<BleService> services;
        std::optional<std::pair<QString, QString>> expected;  // (service/write, service/notify)
    } cases[] = {
        {"fixed pair wins over earlier services, any letter case",
         {{"s1", {c(both, true, true)}}, {"s2", {c(w, true, false), c(notifyUuid.toLower(), false, true), c(writeUuid.toLower(), false, false)}}},
         std::pair{"s2/" + writeUuid.toLower(), "s2/" + notifyUuid.toLower()}},
        {"fixed UUIDs split over two services fall to pass 2",
         {{"s1", {c(writeUuid, true, false)}}, {"s2", {c(notifyUuid, false, true)}}, {"s3", {c(w, true, false), c(both, true, true)}}},
         std::pair{"s3/" + both, "s3/" + both}},
        {"pass 3: first writer and first notifier of one service",
         {{"s1", {c(w, true, false)}}, {"s2", {c(n, false, true), c(w, true, false), c(both, false, true)}}},
         std::pair{"s2/" + w, "s2/" + n}},
        {"nothing to notify on", {{"s1", {c(w, true, false)}}, {"s2", {c(both, true, false)}}}, std::nullopt},
    };
    for (const auto &k : cases) {
        const auto pair = ServiceCharacteristicPair::choose(k.services);
        ASSERT_EQ(pair.has_value(), k.expected.has_value()) << k.name;
        if (!pair)
            continue;
        EXPECT_EQ(pair->write.serviceUuid + "/" + pair->write.uuid, k.expected->first) << k.name;
        EXPECT_EQ(pair->notify.serviceUuid + "/" + pair->notify.uuid, k.expected->second) << k.name;
        EXPECT_FALSE(pair->flowControl.has_value());
    }
}

TEST_F(BleTest, WritesInChunksOfTheMaximumWriteLength)
{
    const struct {
        int mtu;
        qsizetype length;
        QList<qsizetype> chunks;
    } cases[] = {
        {183, 1000, {180, 180, 180, 180, 180, 100}},
        {183, 0, {}},
        {10, 45, {20, 20, 5}},         // never below 20
        {600, 1100, {512, 512, 76}},   // never above 512
    };
    for (const auto &k : cases) {
        auto printer = fakeble::labelPrinter("CC", "P3");
        printer.mtu = k.mtu;
        fake->addPeripheral(printer);
        fake->chunks.clear();
        auto device = connectTo("CC");
        ASSERT_TRUE(device);
        QByteArray bytes(k.length, '\0');
        for (qsizetype i = 0; i < k.length; ++i)
            bytes[i] = char(i * 7);
        auto written = device->write(bytes);
        clock->advance(0);
        EXPECT_EQ(failureOf(written), QString()) << k.mtu;
        EXPECT_EQ(chunkSizes(), k.chunks) << k.mtu;
        EXPECT_EQ(fake->received("CC"), bytes);
        for (const auto &chunk : fake->chunks)
            EXPECT_EQ(chunk.characteristic.uuid, writeUuid);
    }
}

TEST_F(BleTest, WritesQueueBehindEachOtherAndAFailureEndsOnlyItsOwn)
{
    auto device = connectTo("AA");
    fake->latencyMs = 10;
    fake->failWriteAt = 1;
    auto first = device->write(QByteArray(400, 'a'));   // 180 + 180 + 40, the second chunk fails
    auto second = device->write(QByteArray(200, 'b'));  // 180 + 20
    clock->advance(200);
    EXPECT_EQ(failureOf(first), fake->writeError);
    EXPECT_EQ(failureOf(second), QString());
    EXPECT_EQ(chunkSizes(), (QList<qsizetype>{180, 180, 180, 20}));
    EXPECT_EQ(fake->received("AA"), QByteArray(360, 'a') + QByteArray(200, 'b'));
}

TEST_F(BleTest, WriteAfterDisconnectFails)
{
    auto device = connectTo("AA");
    auto gone = device->disconnect();
    clock->advance(0);
    EXPECT_EQ(failureOf(gone), QString());
    EXPECT_EQ(device->state(), ConnectionState::disconnected);
    EXPECT_FALSE(central.isConnected());
    EXPECT_FALSE(fake->isLinked("AA"));
    EXPECT_EQ(failureOf(device->write("SIZE 40 mm,30 mm\r\n")),
              "[bluetooth-ble] failed to get characteristic, may not connect printer?");
    EXPECT_TRUE(fake->chunks.isEmpty());
    EXPECT_EQ(failureOf(device->disconnect()), QString());  // a second call does nothing
}

TEST_F(BleTest, RepliesComeFromTheNotifyCharacteristicOfThisPrinterOnly)
{
    auto device = connectTo("AA");
    QSignalSpy replies(device->read().get(), &ReplyStream::received);
    const BleCharacteristicRef notify = device->pair()->notify;
    fake->inject("AA", notify, "OK");
    fake->inject("BB", notify, "other printer");
    fake->inject("AA", device->pair()->write, "wrong characteristic");
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.at(0).at(0).toByteArray(), QByteArray("OK"));
    EXPECT_TRUE(fake->log.contains("notify AA " + notifyUuid));

    // Another printer going away says nothing about this one.
    emit fake->connectionStateChanged("BB", false);
    EXPECT_EQ(device->state(), ConnectionState::connected);
    fake->dropLink("AA");
    EXPECT_EQ(device->state(), ConnectionState::disconnected);
    EXPECT_EQ(connectionStateText(device->state()), "ConnectionState.disconnected");
}

TEST_F(BleTest, ASecondConnectDropsTheFirstAndWaitsASecond)
{
    auto first = connectTo("AA");
    fake->log.clear();
    auto second = central.connect(scanned("BB"));
    clock->advance(WindowsBluetooth::settleMs - 1);
    EXPECT_EQ(fake->log, QStringList{"disconnect AA"});
    clock->advance(1);
    EXPECT_EQ(fake->log, (QStringList{"disconnect AA", "connect BB"}));
    clock->advance(WindowsBluetooth::settleMs);
    ASSERT_EQ(failureOf(second), QString());
    EXPECT_EQ(first->state(), ConnectionState::disconnected);
    EXPECT_EQ(central.connectedDevice(), second.result());
    EXPECT_EQ(second.result()->device()->mac(), "BB");
    EXPECT_TRUE(central.isConnected());
}

TEST_F(BleTest, ConnectFailures)
{
    fakeble::FakePeripheral mute{"MM", "Mute", -60, 23, {{"s1", {c(writeUuid, true, false)}}}};
    fake->addPeripheral(mute);
    auto unpaired = central.connect(scanned("MM"));
    clock->advance(WindowsBluetooth::settleMs * 2);
    EXPECT_EQ(failureOf(unpaired), "[bluetooth-windows] failed to get connect info");
    EXPECT_FALSE(fake->isLinked("MM"));  // let go, not left connected
    EXPECT_FALSE(central.connectedDevice());

    fake->connectHangs = true;
    auto hanging = central.connect(scanned("AA"));
    clock->advance(WindowsBluetooth::connectTimeoutMs - 1);
    EXPECT_EQ(failureOf(hanging), "<still running>");
    clock->advance(1);
    EXPECT_EQ(failureOf(hanging), "[bluetooth-windows] connect timed out");
    EXPECT_EQ(fake->log.last(), "disconnect AA");

    fake->connectHangs = false;
    fake->connectError = "[bluetooth-windows] the printer is busy";
    auto refused = central.connect(scanned("AA"));
    clock->advance(0);
    EXPECT_EQ(failureOf(refused), fake->connectError);
    clock->advance(WindowsBluetooth::connectTimeoutMs);  // a settled attempt does not time out later
}

TEST_F(BleTest, AdapterOffKeepsPublishingAndScansFail)
{
    fake->setPoweredOn(false);
    QSignalSpy enabled(&central, &BluetoothCentral::enabledChanged);
    QSignalSpy connected(&central, &BluetoothCentral::connectedChanged);
    QSignalSpy errors(&central, &WindowsBluetooth::scanError);
    clock->advance(350);
    ASSERT_EQ(enabled.size(), 3);
    for (const auto &value : enabled)
        EXPECT_FALSE(value.at(0).toBool());
    EXPECT_EQ(connected.size(), 3);
    central.startDiscovery();
    clock->advance(0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "[bluetooth-windows] the Bluetooth adapter is off");
    auto attempt = central.connect(scanned("AA"));
    clock->advance(0);
    EXPECT_EQ(failureOf(attempt), "[bluetooth-windows] the Bluetooth adapter is off");

    fake->setPoweredOn(true);
    QSignalSpy results(&central, &WindowsBluetooth::scanResult);
    central.startDiscovery();
    EXPECT_TRUE(central.isDiscovery());
    clock->advance(100);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.at(1).at(0).value<std::shared_ptr<WindowsBluetoothDevice>>()->name(), "P2");
    EXPECT_TRUE(enabled.last().at(0).toBool());
    central.stopDiscovery();
    EXPECT_FALSE(central.isDiscovery());
}

TEST(BluetoothPacketHandler, JoinsChunksUntilTheQuietPeriod)
{
    auto clock = std::make_shared<ManualBleClock>();
    QList<QByteArray> replies;
    plugins::BluetoothPacketHandler handler(200, [&](const QByteArray &reply) { replies.append(reply); }, clock);
    handler.handlePacket("O");
    clock->advance(50);
    handler.handlePacket("K");
    clock->advance(50);
    handler.handlePacket("\r\n");
    clock->advance(199);
    EXPECT_TRUE(replies.isEmpty());
    clock->advance(1);
    EXPECT_EQ(replies, QList<QByteArray>{"OK\r\n"});
    clock->advance(100);  // 300 ms of silence in all
    handler.handlePacket("ERR");
    clock->advance(300);
    EXPECT_EQ(replies, (QList<QByteArray>{"OK\r\n", "ERR"}));
}

TEST(QtBleCentral, WithoutAnAdapterEveryStepSaysSo)
{
    QtBleCentral central;
    if (central.isPoweredOn())
        GTEST_SKIP() << "this machine has a working Bluetooth adapter";
    WindowsBluetooth bluetooth(std::make_shared<QtBleCentral>(), BleClock::system());
    QSignalSpy errors(&bluetooth, &WindowsBluetooth::scanError);
    bluetooth.startDiscovery();
    auto attempt = bluetooth.connect(WindowsBluetoothDevice({"00:11:22:33:44:55", "P1", -40}));
    QTRY_VERIFY_WITH_TIMEOUT(attempt.isFinished(), 2000);
    EXPECT_FALSE(bluetooth.bluetoothIsEnabled());
    EXPECT_TRUE(failureOf(attempt).startsWith("[bluetooth-windows] "));
    if (!QBluetoothLocalDevice().isValid()) {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.at(0).at(0).toString(), QtBleCentral::noAdapterText());
        EXPECT_EQ(failureOf(attempt), QtBleCentral::noAdapterText());
    }
}
