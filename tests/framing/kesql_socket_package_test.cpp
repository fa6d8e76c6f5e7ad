// Package layout, splitting and reassembly, checked against hand-worked bytes and a bitwise CRC-32.
#include "framing/kesql_package_assembler.h"
#include "framing/kesql_socket_package.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace framing_test {

// Bit-at-a-time reflected CRC-32 (IEEE 802.3), independent of zlib.
quint32 referenceCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uchar(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray word(quint32 v)
{
    return QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(8, '0'));
}

struct Collected {
    std::vector<KesqlSocketPackage> messages;
    QStringList dropped;
    KesqlPackageAssembler assembler{{[this](const KesqlSocketPackage &m) {
                                         messages.push_back(m);
                                         return true;
                                     },
                                     [this](const QString &why) { dropped << why; }}};
};

QByteArray rawPackage(const QByteArray &payload, quint32 sequence, quint32 flag, std::optional<quint32> crc = {})
{
    return word(quint32(payload.size())) + word(sequence) + word(crc.value_or(referenceCrc(payload))) + word(flag)
           + payload;
}

} // namespace framing_test

using namespace framing_test;

TEST(KesqlSocketPackage, CrcMatchesTheStandardCheckValue)
{
    EXPECT_EQ(KesqlSocketPackage::crc32(QByteArray("123456789")), 0xCBF43926u);
    const QByteArray bytes = QByteArray::fromHex("00ff10e3c4") + QByteArray(1000, 'x');
    EXPECT_EQ(KesqlSocketPackage::crc32(bytes), referenceCrc(bytes));
}

TEST(KesqlSocketPackage, ThreeBytePayloadIsNineteenBytes)
{
    const auto packages = KesqlSocketPackage::create("abc");
    ASSERT_EQ(packages.size(), 1u);
    const QByteArray wire = packages[0].toBytes();
    ASSERT_EQ(wire.size(), 19);
    EXPECT_EQ(wire.left(4), QByteArray::fromHex("00000003"));
    EXPECT_EQ(wire, QByteArray::fromHex("00000003") + QByteArray::fromHex("00000001") + word(referenceCrc("abc"))
                        + QByteArray::fromHex("00000000") + "abc");
    EXPECT_EQ(packages[0].headerBytes(), wire.left(16));
}

TEST(KesqlSocketPackage, ListConnectionsRequestIsOnePackage)
{
    const QByteArray request = R"([{"jsonrpc":"2.0","id":"7","method":"kesql_listConnections","params":{}}])";
    ASSERT_EQ(request.size(), 73);
    const QByteArray wire = KesqlSocketPackage::messageBytes(request);
    ASSERT_EQ(wire.size(), 89);
    EXPECT_EQ(wire.left(16).toHex(), (QByteArray::fromHex("0000004900000001") + word(referenceCrc(request))
                                      + QByteArray::fromHex("00000000"))
                                         .toHex());
    EXPECT_EQ(wire.mid(16), request);
}

TEST(KesqlSocketPackage, SplitsAtTheMaximumPayload)
{
    struct Case {
        qsizetype size;
        std::vector<std::pair<qsizetype, quint32>> packages; // payload size, flag
    } cases[] = {
        {0, {}},
        {1048560, {{1048560, 0}}},
        {1048561, {{1048560, 1}, {1, 0}}},
        {2 * 1048560 + 5, {{1048560, 1}, {1048560, 1}, {5, 0}}},
    };
    for (const Case &c : cases) {
        QByteArray message(c.size, '\0');
        for (qsizetype i = 0; i < c.size; ++i)
            message[i] = char(i * 7);
        const auto packages = KesqlSocketPackage::create(message);
        ASSERT_EQ(packages.size(), c.packages.size()) << c.size;
        QByteArray joined;
        for (size_t i = 0; i < packages.size(); ++i) {
            EXPECT_EQ(packages[i].payload.size(), c.packages[i].first);
            EXPECT_EQ(packages[i].length, quint32(c.packages[i].first));
            EXPECT_EQ(packages[i].flag, c.packages[i].second);
            EXPECT_EQ(packages[i].sequence, i + 1);
            EXPECT_EQ(packages[i].checksum, referenceCrc(packages[i].payload));
            joined += packages[i].toBytes();
        }
        EXPECT_EQ(joined, KesqlSocketPackage::messageBytes(message)) << c.size;
    }
    // The server closes streamed replies with flag 2.
    EXPECT_EQ(KesqlSocketPackage::create("x", 2)[0].flag, 2u);
}

TEST(KesqlPackageAssembler, ParsesWholePackagesAndKeepsPartialOnes)
{
    const QByteArray a = rawPackage("first", 1, 0), b = rawPackage("second", 1, 0);
    ParseResult both = KesqlPackageAssembler::parsePackages(a + b);
    ASSERT_EQ(both.packages.size(), 2u);
    EXPECT_EQ(both.consumed, a.size() + b.size());
    EXPECT_EQ(both.packages[1].package.payload, "second");

    for (int cut : {3, 15, 16, 20}) {
        ParseResult partial = KesqlPackageAssembler::parsePackages(a + b.left(cut));
        EXPECT_EQ(partial.packages.size(), 1u) << cut;
        EXPECT_EQ(partial.consumed, a.size()) << cut;
    }

    // A header split across two chunks is read once the rest arrives.
    Collected c;
    c.assembler.feed(a.left(7));
    EXPECT_TRUE(c.messages.empty());
    c.assembler.feed(a.mid(7) + b);
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[0].payload, "first");
    EXPECT_EQ(c.assembler.buffered(), 0);
}

TEST(KesqlPackageAssembler, JoinsOutOfOrderPackagesAndNumbersMessages)
{
    Collected c;
    c.assembler.feed(rawPackage("BB", 2, 1) + rawPackage("A", 1, 1) + rawPackage("CCC", 3, 0));
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].payload, "ABBCCC");
    EXPECT_EQ(c.messages[0].length, 6u);
    EXPECT_EQ(c.messages[0].checksum, referenceCrc("ABBCCC"));
    EXPECT_EQ(c.messages[0].flag, 0u);

    c.messages.clear();
    c.assembler.feed(rawPackage("1", 1, 2) + rawPackage("2", 1, 2) + rawPackage("3", 1, 0) + rawPackage("4", 1, 2));
    ASSERT_EQ(c.messages.size(), 4u);
    std::vector<quint32> numbers, flags;
    for (const auto &m : c.messages) {
        numbers.push_back(m.sequence);
        flags.push_back(m.flag);
    }
    EXPECT_EQ(numbers, (std::vector<quint32>{1, 2, 3, 1}));
    EXPECT_EQ(flags, (std::vector<quint32>{2, 2, 0, 2}));

    // Unknown flags mean "more follows".
    c.messages.clear();
    c.assembler.feed(rawPackage("x", 1, 7) + rawPackage("y", 2, 0));
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].payload, "xy");
}

TEST(KesqlPackageAssembler, ChecksumMismatchDropsTheWholeMessageOnly)
{
    Collected c;
    // Inner package corrupted: the message is dropped rather than joined around the hole, and the
    // good message right behind it in the same chunk is delivered at once.
    c.assembler.feed(rawPackage("A", 1, 1) + rawPackage("B", 2, 1, 0xDEADBEEF) + rawPackage("C", 3, 0)
                     + rawPackage("good", 1, 0));
    EXPECT_EQ(c.dropped.size(), 1);
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].payload, "good");

    // A corrupted closing package does not leak its message's packages into the next one.
    c.messages.clear();
    c.assembler.feed(rawPackage("A", 1, 1) + rawPackage("Z", 2, 0, 1));
    c.assembler.feed(rawPackage("next", 1, 0));
    EXPECT_EQ(c.dropped.size(), 2);
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].payload, "next");
    EXPECT_FALSE(c.assembler.stopped());
}

TEST(KesqlPackageAssembler, CorruptedPackageIsRefusedWhateverItsFlag)
{
    // A last package (0), an inner one (1) and a streamed reply part (2): a bad checksum drops the message
    // it belongs to, and nothing of its payload reaches a message.
    const struct {
        quint32 flag;
        std::vector<QByteArray> delivered;
    } cases[] = {
        {KesqlSocketPackage::kFlagLast, {"tail", "next"}},
        {KesqlSocketPackage::kFlagMore, {"next"}}, // the tail closes the dropped message
        {KesqlSocketPackage::kFlagMoreMessages, {"tail", "next"}},
    };
    for (const auto &c : cases) {
        Collected collected;
        collected.assembler.feed(rawPackage("bad", 1, c.flag, 0xDEADBEEF) + rawPackage("tail", 2, 0)
                                 + rawPackage("next", 1, 0));
        std::vector<QByteArray> payloads;
        for (const auto &m : collected.messages)
            payloads.push_back(m.payload);
        EXPECT_EQ(payloads, c.delivered) << "flag " << c.flag;
        EXPECT_EQ(collected.dropped.size(), 1) << "flag " << c.flag;
    }
}

TEST(KesqlPackageAssembler, LengthOverTheMaximumStopsTheStream)
{
    Collected c;
    const QByteArray header = word(KesqlSocketPackage::kMaxPayload + 1) + word(1) + word(0) + word(0);
    EXPECT_FALSE(c.assembler.feed(rawPackage("ok", 1, 0) + header));
    EXPECT_EQ(c.messages.size(), 1u);
    EXPECT_TRUE(c.assembler.stopped());
    EXPECT_TRUE(c.assembler.error().contains("exceeds"));
    EXPECT_FALSE(c.assembler.feed(rawPackage("late", 1, 0)));
    EXPECT_EQ(c.messages.size(), 1u);
    // The largest allowed length is accepted.
    Collected d;
    EXPECT_TRUE(d.assembler.feed(word(KesqlSocketPackage::kMaxPayload) + word(1) + word(0) + word(0)));
}
