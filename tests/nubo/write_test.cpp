// Writing a command set to a device: 512-byte pieces, failures, ordering, clearing and replies.
#include "nubo/fake_connected_device.h"
#include "nubo/generic_cpcl.h"
#include "nubo/generic_esc.h"
#include "nubo/generic_tspl.h"
#include "nubo_test_support.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace nubo;
using nubotest::RecordingDevice;

static QList<qsizetype> pieceSizesOf(const QList<QByteArray> &writes)
{
    QList<qsizetype> sizes;
    for (const QByteArray &bytes : writes)
        sizes.append(bytes.size());
    return sizes;
}

TEST(NuboWrite, SplitsIntoPiecesOf512)
{
    // Without options the set is split at 512 bytes, and an empty set then causes no write at all.
    // With splitting turned off there is exactly one write whatever the length, so the empty set
    // still sends one piece of 0 bytes.
    const struct {
        qsizetype length;
        std::optional<WriteOptions> options;
        QList<qsizetype> pieces;
    } cases[] = {
        {0, std::nullopt, {}},
        {512, std::nullopt, {512}},
        {513, std::nullopt, {512, 1}},
        {1100, std::nullopt, {512, 512, 76}},
        {0, WriteOptions{false, 512}, {0}},
        {1100, WriteOptions{false, 512}, {1100}},
    };
    for (const auto &c : cases) {
        auto device = std::make_shared<RecordingDevice>();
        GenericTSPL tspl = TSPL::genericWithConnectedDevice(device);
        QByteArray stream(c.length, '\0');
        // The pattern repeats every 251 bytes, which does not divide 512, so pieces start at
        // different values: the second begins with 512 % 251 = 10. Swapped or repeated pieces
        // would therefore show in the joined bytes.
        for (qsizetype i = 0; i < c.length; ++i)
            stream[i] = char(i % 251);
        tspl.raw(Raw::binary(stream, false));
        const WroteReporter reporter = tspl.write(c.options).result();
        EXPECT_TRUE(reporter.ok) << c.length;
        EXPECT_EQ(pieceSizesOf(device->writes), c.pieces) << c.length;
        EXPECT_EQ(device->writes.join(), stream);
    }
}

TEST(NuboWrite, FailureStopsThePiecesAndStillClears)
{
    auto device = std::make_shared<RecordingDevice>();
    // 1500 bytes make pieces of 512, 512 and 476. The device records a write before failing it, so
    // two recorded writes mean that the second failed and the third was never tried.
    device->failAtWrite = 1;
    GenericESC esc = ESC::genericWithConnectedDevice(device);
    esc.raw(Raw::binary(QByteArray(1500, 'x'), false));
    const WroteReporter reporter = esc.write().result();
    EXPECT_FALSE(reporter.ok);
    EXPECT_EQ(reporter.error, "link lost");
    EXPECT_TRUE(reporter.exception);
    EXPECT_EQ(device->writes.size(), 2);
    EXPECT_TRUE(esc.command().bytes().isEmpty());

    // Unsplit, the failure comes back the same way.
    device->writes.clear();
    // The device compares this index with the length of its list, so the list had to be emptied
    // for index 0 to mean the next write.
    device->failAtWrite = 0;
    esc.enable();
    EXPECT_FALSE(esc.write(WriteOptions{false, 512}).result().ok);
}

TEST(NuboWrite, EachPieceWaitsForThePreviousOne)
{
    auto device = std::make_shared<RecordingDevice>();
    device->holdWrites = true;
    GenericTSPL tspl = TSPL::genericWithConnectedDevice(device);
    tspl.raw(Raw::binary(QByteArray(1024, 'a'), false));
    // The first piece goes out inside this call, before the future is returned; the second waits
    // until the test completes the first.
    QFuture<WroteReporter> done = tspl.write();
    // Cleared at once: what is pushed while the write runs belongs to the next write.
    tspl.cls();
    EXPECT_EQ(device->writes.size(), 1);
    EXPECT_FALSE(done.isFinished());
    // Finishing the promise runs the continuation on this thread, so the next piece is already
    // recorded when the call returns and no event loop is needed.
    device->completeNext();
    EXPECT_EQ(device->writes.size(), 2);
    EXPECT_FALSE(done.isFinished());
    device->completeNext();
    // This has to be an ASSERT: result() on an unfinished future would block the test for good.
    ASSERT_TRUE(done.isFinished());
    EXPECT_TRUE(done.result().ok);
    EXPECT_EQ(tspl.command().bytes(), QByteArray("CLS\r\n"));
}

TEST(NuboWrite, SetsWithoutADeviceReportFailure)
{
    // A set that only builds bytes has nothing to write to or read from.
    GenericCPCL plain;
    plain.form();
    EXPECT_FALSE(plain.write().result().ok);
    EXPECT_EQ(plain.read(), nullptr);

    // The CPCL set keeps no device even when it is given one: nothing reaches that device.
    auto device = std::make_shared<RecordingDevice>();
    GenericCPCL given = CPCL::genericWithConnectedDevice(device);
    given.form();
    EXPECT_FALSE(given.write().result().ok);
    EXPECT_EQ(given.read(), nullptr);
    EXPECT_TRUE(device->writes.isEmpty());
}

TEST(NuboWrite, RepliesReachReaders)
{
    auto device = std::make_shared<RecordingDevice>();
    GenericTSPL tspl = TSPL::genericWithConnectedDevice(device);
    EXPECT_EQ(tspl.connectedDevice(), device);
    // The device keeps its own reference to the reply stream, so the raw pointer outlives the
    // temporary returned here. The spy must be connected before inject(), since a signal without a
    // listener is lost.
    QSignalSpy spy(tspl.read().get(), &ReplyStream::received);
    device->inject("V1.2");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), QByteArray("V1.2"));

    // The fake device answers once with nothing and ends; it writes nowhere.
    FakeConnectedDevice fake;
    auto stream = fake.read();
    QSignalSpy received(stream.get(), &ReplyStream::received);
    QSignalSpy finished(stream.get(), &ReplyStream::finished);
    // The spies are connected only after read() has returned, so the fake must deliver its answer
    // later, through the event loop that is run here.
    QCoreApplication::processEvents();
    ASSERT_EQ(received.count(), 1);
    EXPECT_TRUE(received.at(0).at(0).toByteArray().isEmpty());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(fake.write("\x10\xFF").isFinished());
}
