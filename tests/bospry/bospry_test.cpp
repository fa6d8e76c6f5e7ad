// The print library bridge: argument bytes and page-stream packages against hand-worked values, the
// stream's answers from a scripted listener, and whole jobs through our library's folder target.
#include "bospry/b_ospry.h"
#include "bospry/kivlib.h"
#include "bospry/kivlib_api_impl.h"
#include "bospry/ospry_socket_package.h"
#include "bospry/print_socket_handler.h"
#include "framing/kesql_package_assembler.h"

#include "label_options.h"
#include "support/other_user_socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <zlib.h>

namespace bospry_test {

using bospry_labels::label50x30;

// A stream step once it ended, its failure rethrown: every step goes on from the event loop.
template <class T>
T settled(QFuture<T> step)
{
    EXPECT_TRUE(waitUntil([&] { return step.isFinished(); }));
    // A QFuture<void> has no result to fetch, so waitForFinished is the call that rethrows its
    // exception; result() does the same for the other types.
    if constexpr (std::is_void_v<T>)
        step.waitForFinished();
    else
        return step.result();
}

QByteArray le16(quint16 v)
{
    // Each byte is written as two hex digits, low byte first, so the expected values do not depend
    // on the writer under test: 500 = 0x01F4 gives f4 01. Without the padding a byte below 16
    // would be one digit and shift the rest.
    return QByteArray::fromHex(QByteArray::number(v & 0xFF, 16).rightJustified(2, '0')
                               + QByteArray::number(v >> 8, 16).rightJustified(2, '0'));
}

QByteArray le32(quint32 v)
{
    // The low half goes first, so 12345 = 0x3039 becomes 39 30 00 00.
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

QByteArray text(const char *value)
{
    // The length counts bytes rather than characters, and no terminating zero is written.
    return le32(quint32(qstrlen(value))) + QByteArray(value);
}

QByteArray png(int width, int height, bool noise = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Random pixels hardly compress, which makes a page larger than one package: 700 x 700 pixels
    // of three bytes are about 1.47 million bytes.
    if (noise)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG written out by hand: an 8-bit image of the colour type whose IDAT inflates to `rows` (each with
// its filter byte), every chunk with its CRC; `breakCrc` spoils the IDAT's.
QByteArray handPng(int width, int height, char colourType, const QByteArray &rows, bool breakCrc = false,
                   const QByteArray &palette = {})
{
    // A PNG chunk is its data length, a four-letter type, the data and a CRC. The CRC covers type
    // and data but not the length. Hex text puts the high digits first, which gives the big-endian
    // numbers PNG needs.
    const auto chunk = [](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type, 4) + data;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
        return QByteArray::fromHex(QByteArray::number(quint32(data.size()), 16).rightJustified(8, '0')) + body
               + QByteArray::fromHex(QByteArray::number(crc, 16).rightJustified(8, '0'));
    };
    // The 13 header bytes are width and height in four bytes each, bit depth 8, the colour type,
    // and zeros for compression, filter method and interlacing.
    const QByteArray header = QByteArray::fromHex(QByteArray::number(width, 16).rightJustified(8, '0')
                                                  + QByteArray::number(height, 16).rightJustified(8, '0'))
                              + QByteArray(1, 8) + QByteArray(1, colourType) + QByteArray(3, 0);
    // compressBound gives the largest size the output can need. compress2 then sets length to the
    // size really used, and the buffer is cut to it below.
    uLongf length = compressBound(uLong(rows.size()));
    QByteArray deflated(qsizetype(length), 0);
    compress2(reinterpret_cast<Bytef *>(deflated.data()), &length, reinterpret_cast<const Bytef *>(rows.constData()),
              uLong(rows.size()), 1);
    deflated.truncate(qsizetype(length));
    QByteArray data = chunk("IDAT", deflated);
    // Flips one bit in the last byte, which belongs to the CRC, so the compressed data itself
    // stays intact.
    if (breakCrc)
        data[data.size() - 1] = char(data.back() ^ 1);
    // The palette has to stand before the image data that uses it.
    if (!palette.isEmpty())
        data.prepend(chunk("PLTE", palette));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + data + chunk("IEND", {});
}

// The library under test, its folder target in a folder of the test's own.
struct LibraryFixture : ::testing::Test {
    QTemporaryDir folder;
    void SetUp() override
    {
        // gtest builds a new fixture for each test, so each starts with an empty folder and can
        // count files from zero.
        qputenv("TAGWELL_PRINT_FOLDER", folder.path().toUtf8());
        BOspry::setLibraryPath(QStringLiteral(BOSPRY_LIBRARY));
    }
    QStringList written() const
    {
        // Sorted by name, which the tests read as the order of printing. Hidden files are left
        // out, so tests that look for leftovers list the folder themselves.
        return QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
    QByteArray page(const QString &name) const
    {
        QFile file(QDir(folder.path()).filePath(name));
        // A file that cannot be opened reads as empty, which differs from every page compared
        // here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Stands where the library listens and answers each package as a test scripts it.
struct ScriptedListener {
    QTcpServer server;
    // Owned by the server, which deletes its connections along with itself.
    QTcpSocket *client = nullptr;
    QByteArray received;
    std::function<QByteArray(const KesqlSocketPackage &)> answer; // empty: stay silent
    int packages = 0;

    // Port 0 lets the system choose a free one. The listener has no thread of its own: it accepts
    // and answers while the test waits in the event loop.
    explicit ScriptedListener(quint16 port = 0)
    {
        server.listen(QHostAddress::LocalHost, port);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, [this] { onData(); });
        });
    }
    void onData()
    {
        // One readyRead may bring part of a package or several at once. Whole packages are taken
        // off the front, and the remainder waits for more bytes.
        received += client->readAll();
        ParseResult parsed = KesqlPackageAssembler::parsePackages(received);
        received.remove(0, parsed.consumed);
        for (const auto &one : parsed.packages) {
            ++packages;
            // Calling an empty std::function would throw, so a listener without a script is
            // checked for and stays silent.
            const QByteArray reply = answer ? answer(one.package) : QByteArray();
            if (!reply.isEmpty())
                client->write(reply);
        }
    }
    std::unique_ptr<PrintSocketHandler> connect()
    {
        auto handler = std::make_unique<PrintSocketHandler>(QStringLiteral("127.0.0.1"), server.serverPort());
        // With an empty predicate there is no library call to watch. A failed connection is
        // rethrown here, so a returned handler is connected.
        settled(handler->connectToLibrary({}));
        return handler;
    }
};

} // namespace bospry_test

using namespace bospry_test;

TEST(BindPrintOptionsWire, FiftyByThirtyLabelMatchesTheHandWorkedBytes)
{
    // An optional value is 01 followed by the value, or a lone 00 when absent, so a missing field
    // still takes one byte. Lists begin with a four-byte count, and each entry is a key text and a
    // value text.
    const QByteArray expected = QByteArray::fromHex("01" "00" "01") + le16(1) + QByteArray::fromHex("01") + le16(500)
                                + QByteArray::fromHex("01") + le16(300) + QByteArray::fromHex("00" "01") + le32(2)
                                + text("enable_custom_page_size") + text("true") + text("enable_auto_rotate")
                                + text("false") + QByteArray::fromHex("01") + le32(1) + QByteArray::fromHex("01")
                                + le32(24) + QByteArray::fromHex("01") + le16(12)
                                + QByteArray::fromHex("00" "00" "01") + le32(1) + text("debug") + text("false");
    kivlib::WireWriter writer;
    writer.options(label50x30());
    EXPECT_EQ(writer.data().toHex(), expected.toHex());
    // 500 = 0x01F4 and 300 = 0x012C, low byte first.
    EXPECT_EQ(expected.mid(5, 6).toHex(), QByteArray("01f401012c01"));

    kivlib::WireReader reader(expected);
    EXPECT_EQ(reader.options(), label50x30());
    // Equal options alone would not show bytes left unread; the end check proves that the reader
    // used up the whole buffer.
    EXPECT_TRUE(reader.atEnd());
}

TEST(BindPrintOptionsWire, CallArgumentsAndRepliesKeepTheirOrder)
{
    // Printer, folder, port, options: nothing before, between or after them.
    const QByteArray args = kivlib::KivlibApiImpl::printWithSocketArgs(QStringLiteral("P"), std::nullopt, 12345,
                                                                       std::nullopt);
    // The port takes four bytes although its value fits in two, and the two absent arguments
    // shrink to a 00 each.
    EXPECT_EQ(args.toHex(), (text("P") + QByteArray::fromHex("00") + le32(12345) + QByteArray::fromHex("00")).toHex());
    // The accented letter is two bytes in UTF-8, so its length is 2. Image bytes carry the same
    // length prefix as text.
    EXPECT_EQ(kivlib::KivlibApiImpl::printWithBytesArgs(QStringLiteral("é"), QStringLiteral("d"), "xy", std::nullopt)
                  .toHex(),
              (le32(2) + QByteArray("\xc3\xa9") + QByteArray::fromHex("01") + text("d") + text("xy")
               + QByteArray::fromHex("00")).toHex());

    // Status 00 means success, and the reader that comes back stands just behind it, at the list's
    // count.
    EXPECT_EQ(kivlib::KivlibApiImpl::result(QByteArray::fromHex("00") + le32(2) + text("a") + text("b")).texts(),
              QStringList({"a", "b"}));
    // Both of these statuses are failures, and the text behind them becomes the error's text.
    for (const char status : {'\x01', '\x03'}) {
        try {
            kivlib::KivlibApiImpl::result(QByteArray(1, status) + text("no paper"));
            ADD_FAILURE() << "a failure reply passed";
        } catch (const kivlib::KivlibError &error) {
            EXPECT_EQ(error.text(), QStringLiteral("no paper"));
        }
    }
    // The length promises 10 bytes and 3 follow, so the reader must throw instead of reading past
    // the end.
    kivlib::WireReader shortBuffer(le32(10) + "abc");
    EXPECT_THROW(shortBuffer.text(), kivlib::WireError);
}

TEST(OsprySocketPackage, PagesAreCutAsTheStreamExpects)
{
    struct Case {
        qsizetype size;
        bool last;
        std::vector<std::tuple<qsizetype, quint32, quint32>> packages; // length, sequence, flag
    };
    // A full payload is 1,048,560 bytes, which with the 16-byte header makes exactly 1 MiB. So
    // 2,500,000 is two full payloads and 402,880 more. Flag 1 means that more of the page follows,
    // 2 ends a page with others to come, and 0 ends the last page. An empty page gives no package,
    // even as the last one.
    const std::vector<Case> cases = {
        {2'500'000, false, {{1'048'560, 1, 1}, {1'048'560, 2, 1}, {402'880, 3, 2}}},
        {2'500'000, true, {{1'048'560, 1, 1}, {1'048'560, 2, 1}, {402'880, 3, 0}}},
        {1'048'560, false, {{1'048'560, 1, 2}}},
        {1'048'561, false, {{1'048'560, 1, 1}, {1, 2, 2}}},
        {0, true, {}},
    };
    for (const Case &c : cases) {
        QByteArray page(c.size, Qt::Uninitialized);
        // The pattern repeats every 256 bytes, but a full payload is 4095 * 256 + 240 bytes, so
        // the next one starts at another point of the pattern and a wrongly placed cut shows in
        // the CRC.
        for (qsizetype at = 0; at < page.size(); ++at)
            page[at] = char(at * 7);
        const auto packages = OsprySocketPackage::createPackages(page, c.last);
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // actual count.
        ASSERT_EQ(packages.size(), c.packages.size()) << c.size;
        qsizetype offset = 0;
        for (size_t i = 0; i < packages.size(); ++i) {
            const auto &[length, sequence, flag] = c.packages[i];
            const OsprySocketPackage &package = packages[i];
            EXPECT_EQ(package.payload.size(), length);
            EXPECT_EQ(package.sequence, sequence);
            EXPECT_EQ(package.flag, flag);
            // Computed from the page at the running offset, so it also proves that the payloads
            // join up without gap or overlap. It covers the payload without the header.
            const quint32 crc = quint32(::crc32(0, reinterpret_cast<const Bytef *>(page.constData() + offset), uInt(length)));
            const QByteArray header = package.headerBytes();
            // The header's numbers are big-endian, unlike the little-endian call arguments:
            // length, sequence, CRC, flag.
            EXPECT_EQ(header.toHex(), QByteArray::number(quint32(length), 16).rightJustified(8, '0')
                                          + QByteArray::number(sequence, 16).rightJustified(8, '0')
                                          + QByteArray::number(crc, 16).rightJustified(8, '0')
                                          + QByteArray::number(flag, 16).rightJustified(8, '0'));
            offset += length;
        }
    }
}

TEST(PrintSocketHandler, PagesGoOutOnePackageAtATimeAndTheLastPageCloses)
{
    ScriptedListener listener;
    QList<std::tuple<quint32, quint32, qsizetype>> seen;
    listener.answer = [&](const KesqlSocketPackage &package) {
        seen.append({package.sequence, package.flag, package.payload.size()});
        // An answer of one byte 01 lets the stream go on.
        return QByteArray(1, 1);
    };
    auto handler = listener.connect();
    // One byte more than a full payload, so this page needs two packages.
    settled(handler->write(QByteArray(1'048'561, 'a'), false));
    settled(handler->write(QByteArray(10, 'b'), true));
    // The sequence starts again at 1 for the second page, and flag 0 marks the end of the job.
    EXPECT_EQ(seen, (QList<std::tuple<quint32, quint32, qsizetype>>{{1, 1, 1'048'560}, {2, 2, 1}, {1, 0, 10}}));
    EXPECT_TRUE(handler->isClosed());
    EXPECT_THROW(settled(handler->write("more", true)), PrintStreamError);
}

TEST(PrintSocketHandler, AnEmptyLastPageSendsNothingAndCloses)
{
    ScriptedListener listener;
    listener.answer = [](const KesqlSocketPackage &) { return QByteArray(1, 1); };
    auto handler = listener.connect();
    settled(handler->write(QByteArray(), true));
    // An empty page has no package to carry the closing flag, so the handler closes without one.
    EXPECT_EQ(listener.packages, 0);
    EXPECT_TRUE(handler->isClosed());
}

TEST(PrintSocketHandler, AStopEndsTheStream)
{
    ScriptedListener listener;
    // An answer of one byte 00 is the library's stop.
    listener.answer = [](const KesqlSocketPackage &) { return QByteArray(1, 0); };
    auto handler = listener.connect();
    // A stop is answered, so it must end the stream without any time-out.
    handler->setReplyTimeout(60000);
    try {
        // The page needs two packages and the stop answers the first, so the count below shows
        // whether the second was held back.
        settled(handler->write(QByteArray(1'048'561, 'a'), false));
        ADD_FAILURE() << "the stream went on after a stop";
    } catch (const PrintStreamError &error) {
        EXPECT_STREQ(error.what(), "the print library stopped the stream");
    }
    EXPECT_EQ(listener.packages, 1) << "nothing is sent after a stop";
    EXPECT_TRUE(handler->isClosed());
    // A later write fails with another message than the stop did: it reports the closed connection
    // and its address.
    try {
        settled(handler->write(QByteArray(5, 'b'), true));
        ADD_FAILURE() << "a closed stream took a page";
    } catch (const PrintStreamError &error) {
        EXPECT_STREQ(error.what(), QStringLiteral("socket disconnected: 127.0.0.1:%1")
                                       .arg(listener.server.serverPort()).toUtf8().constData());
    }
    EXPECT_EQ(listener.packages, 1);
}

// A library busy printing may leave a package unanswered; once the wait is over the next one goes all the
// same, and the page ends as if it had been answered.
TEST(PrintSocketHandler, AnUnansweredPackageIsFollowedByTheNext)
{
    ScriptedListener listener;
    QList<quint32> seen;
    listener.answer = [&](const KesqlSocketPackage &package) {
        seen.append(package.sequence);
        // The package is recorded first, so the size is 1 for the very first one, and that one
        // alone stays unanswered.
        return seen.size() == 1 ? QByteArray() : QByteArray(1, 1);
    };
    auto handler = listener.connect();
    // Keeps the one silent wait short.
    handler->setReplyTimeout(300);
    settled(handler->write(QByteArray(1'048'561, 'a'), false));
    settled(handler->write(QByteArray(3, 'b'), true));
    // The page's second package follows the unanswered first, and the next page starts again at 1.
    EXPECT_EQ(seen, (QList<quint32>{1, 2, 1}));
    EXPECT_TRUE(handler->isClosed());
}

// The library listens some time after its call started: the handler returns at once and keeps trying from
// the event loop until the listener is there, or until the library's call has ended.
TEST(PrintSocketHandler, ARefusedPortIsTriedAgainUntilTheLibraryListensOrGivesUp)
{
    // The probe closes when the lambda returns, which leaves a port number where nobody listens.
    const quint16 port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }();
    ASSERT_NE(port, 0);

    PrintSocketHandler gone(QStringLiteral("127.0.0.1"), port);
    try {
        // The predicate says that the library's call has ended, so the handler must give up on it
        // rather than use the 60000 it was allowed.
        settled(gone.connectToLibrary([] { return true; }, 60000));
        ADD_FAILURE() << "a library that ended was waited for";
    } catch (const PrintStreamError &error) {
        EXPECT_STREQ(error.what(), QStringLiteral("cannot connect to the print library at 127.0.0.1:%1")
                                       .arg(port).toUtf8().constData());
    }
    EXPECT_TRUE(gone.isClosed());

    PrintSocketHandler handler(QStringLiteral("127.0.0.1"), port);
    // Here the predicate says that the library is still running, so a refusal leads to another
    // try.
    QFuture<void> connecting = handler.connectToLibrary([] { return false; }, 60000);
    EXPECT_FALSE(connecting.isFinished()) << "nobody listens yet";
    // Opens the very port the handler is already trying; the retries run in the event loop inside
    // settled.
    ScriptedListener listener(port);
    ASSERT_TRUE(listener.server.isListening());
    settled(connecting);
    EXPECT_FALSE(handler.isClosed());
}

// Any user may listen on a loopback port: a page goes only to a listener of this user's.
TEST(PrintSocketHandler, AnotherUsersListenerGetsNoPage)
{
    std::unique_ptr<other_user::Listener> theirs = other_user::listener();
    if (!theirs)
        GTEST_SKIP() << "only root can open a socket as another user here";
    QByteArray heard;
    // Collects whatever arrives, so that a single byte sent to the wrong listener would show.
    theirs->accepted = [&heard](QTcpSocket *peer) {
        QObject::connect(peer, &QTcpSocket::readyRead, [&heard, peer] { heard += peer->readAll(); });
    };
    PrintSocketHandler handler(QStringLiteral("127.0.0.1"), theirs->serverPort());
    try {
        settled(handler.connectToLibrary({}));
        ADD_FAILURE() << "another user's listener was taken for the library";
    } catch (const PrintStreamError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).endsWith(QStringLiteral("belongs to user 65534, not to this user")))
            << error.what();
    }
    EXPECT_TRUE(handler.isClosed());
    // The refusal closed the handler, so a page offered afterwards fails as well.
    EXPECT_THROW(settled(handler.write(png(10, 10), true)), PrintStreamError);
    // Delivers anything already on its way before the listener is judged to have heard nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(LibraryFixture, StreamedPagesArriveWholeInTheFolderTarget)
{
    EXPECT_TRUE(BOspry::instance().printers().contains(QStringLiteral("Tagwell Folder")));
    const QList<QByteArray> pages = {png(700, 700, true), png(40, 30), png(30, 40)};
    // If the page fitted into one package, the test would not show that pages are put together
    // again.
    ASSERT_GT(pages[0].size(), OsprySocketPackage::kMaxPayload) << "the first page needs several packages";
    BOspry::Stream stream = settled(
        BOspry::instance().printWithSocket(QDir::tempPath(), std::nullopt, QStringLiteral("Tagwell Folder")));
    EXPECT_GE(stream.handler->port(), BOspry::portFirst);
    EXPECT_LE(stream.handler->port(), BOspry::portLast);
    for (qsizetype at = 0; at < pages.size(); ++at)
        settled(stream.handler->write(pages[at], at + 1 == pages.size()));
    // The files are read after the outcome, which marks the end of the whole job; a settled write
    // covers its page's sending alone.
    settled(stream.outcome);
    const QStringList files = written();
    ASSERT_EQ(files.size(), 3);
    for (qsizetype at = 0; at < pages.size(); ++at)
        EXPECT_EQ(page(files[at]), pages[at]) << files[at].toStdString();
}

// Pages are checked while the stream goes on; one that no decoder reads whole still stops the whole job.
TEST_F(LibraryFixture, AStreamWithABrokenPagePrintsNone)
{
    const QByteArray whole = png(40, 30);
    // Cutting 20 bytes takes the 12-byte IEND chunk and eight bytes before it.
    const QList<QByteArray> pages = {whole, whole.left(whole.size() - 20), whole};
    BOspry::Stream stream = settled(
        BOspry::instance().printWithSocket(QDir::tempPath(), std::nullopt, QStringLiteral("Tagwell Folder")));
    for (qsizetype at = 0; at < pages.size(); ++at)
        settled(stream.handler->write(pages[at], at + 1 == pages.size()));
    // The writes all settle normally, broken page included; the failure is reported by the
    // outcome.
    EXPECT_THROW(settled(stream.outcome), kivlib::KivlibError);
    // Hidden files are listed too, so a part file left behind would be noticed.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(LibraryFixture, TheFolderTargetWritesEveryCopyInTheJobsOrder)
{
    const QList<QByteArray> pages = {png(40, 30), png(30, 40)};
    // The order holds indexes into pages. Two pages in three copies make six files: aabbcc repeats
    // each page in turn, abcabc repeats the whole run.
    const struct {
        const char *mode;
        QList<int> order;
    } cases[] = {{"aabbcc", {0, 0, 0, 1, 1, 1}}, {"abcabc", {0, 1, 0, 1, 0, 1}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // Both modes print into the same folder, so the files already there are counted and
        // skipped. This relies on a later job's names sorting behind the earlier ones.
        const qsizetype before = written().size();
        BindPrintOptions options = label50x30();
        options.copies = 3;
        options.extraOptions.append({QStringLiteral("column_duplicate_mode"), QString::fromLatin1(c.mode)});
        BOspry::Stream stream =
            settled(BOspry::instance().printWithSocket(QDir::tempPath(), options, QStringLiteral("Tagwell Folder")));
        for (qsizetype at = 0; at < pages.size(); ++at)
            settled(stream.handler->write(pages[at], at + 1 == pages.size()));
        settled(stream.outcome);
        const QStringList files = written().mid(before);
        ASSERT_EQ(files.size(), c.order.size());
        for (qsizetype at = 0; at < files.size(); ++at)
            EXPECT_EQ(page(files[at]), pages[c.order[at]]) << at;
    }
    // One image of three copies: three pages.
    BindPrintOptions three = label50x30();
    three.copies = 3;
    const qsizetype before = written().size();
    settled(BOspry::instance().printWithBytes(png(50, 30), std::nullopt, three, QStringLiteral("Tagwell Folder")));
    EXPECT_EQ(written().size() - before, 3);
}

TEST_F(LibraryFixture, OneImagePrintsAndAFailureReachesTheCaller)
{
    const QByteArray image = png(50, 30);
    settled(BOspry::instance().printWithBytes(image, std::nullopt, label50x30(), QStringLiteral("Tagwell Folder")));
    ASSERT_EQ(written().size(), 1);
    EXPECT_EQ(page(written().first()), image);

    QFuture<void> broken = BOspry::instance().printWithBytes("not an image", std::nullopt, label50x30(),
                                                             QStringLiteral("Tagwell Folder"));
    // The failure comes through the future, and the count below shows that the refused image added
    // no file.
    EXPECT_THROW(settled(broken), kivlib::KivlibError);
    EXPECT_EQ(written().size(), 1);
}

// The library checks each page without decoding it, and must still refuse every page a decoder would not read.
TEST_F(LibraryFixture, APageADecoderWouldNotReadWholeIsRefused)
{
    // Two grey rows of three pixels, each behind filter 0 (none) or 2 (up).
    const QByteArray rows = QByteArray::fromHex("00102030" "02010101");
    // A row is its filter byte and three grey bytes. The second row uses filter 2, which adds the
    // byte above: its last pixel is 0x30 + 0x01 = 0x31, as checked next.
    const QByteArray whole = handPng(3, 2, 0, rows);
    ASSERT_EQ(QImage::fromData(whole, "PNG").pixel(2, 1), qRgb(0x31, 0x31, 0x31)) << "the hand-made page decodes";
    // The same size in three colours of a palette: each pixel is an index into it.
    const QByteArray indices = QByteArray::fromHex("00000102" "00020100");
    const QByteArray palette = QByteArray::fromHex("ff0000" "00ff00" "0000ff");
    const QByteArray paletted = handPng(3, 2, 3, indices, false, palette);
    // The second row is filter 0 and then the indexes 2, 1, 0, so its first pixel takes the third
    // palette entry, 0000ff.
    ASSERT_EQ(QImage::fromData(paletted, "PNG").pixel(0, 1), qRgb(0, 0, 0xff)) << "the hand-made palette page decodes";
    // Rows are 4 bytes, so 4 of 8 bytes lose a row and 7 lose a pixel. Filters run from 0 to 4,
    // which makes 5 unknown. The header chunk ends at byte 33, after 8 bytes of signature and 25
    // of chunk. RGB rows would need 10 bytes each. 8200 x 8200 pixels of four bytes are
    // 268,960,000, just over 256 MB (268,435,456).
    const struct {
        const char *what;
        QByteArray page;
    } broken[] = {
        {"a row short", handPng(3, 2, 0, rows.left(4))},
        {"a row cut", handPng(3, 2, 0, rows.left(7))},
        {"an unknown filter", handPng(3, 2, 0, QByteArray::fromHex("00102030" "05010101"))},
        {"a spoilt CRC", handPng(3, 2, 0, rows, true)},
        {"cut inside its data", whole.left(whole.indexOf("IEND") - 10)},
        {"no header", whole.mid(0, 8) + whole.mid(33)},
        {"an RGB header for grey rows", handPng(3, 2, 2, rows)},
        {"a palette page without its palette", handPng(3, 2, 3, indices)},
        // Whole, but a decoder refuses to allocate more than 256 MB of 32-bit pixels.
        {"more pixels than a decoder takes", handPng(8200, 8200, 0, QByteArray(8201 * 8200, '\0'))},
    };
    for (const auto &c : broken) {
        SCOPED_TRACE(c.what);
        // Confirms that Qt's decoder rejects the page too, so the library is not asked to refuse
        // anything a decoder would read.
        EXPECT_TRUE(QImage::fromData(c.page, "PNG").isNull());
        QFuture<void> job = BOspry::instance().printWithBytes(c.page, std::nullopt, label50x30(),
                                                              QStringLiteral("Tagwell Folder"));
        EXPECT_THROW(settled(job), kivlib::KivlibError);
    }
    EXPECT_TRUE(written().isEmpty());

    // The good page still prints after all the refusals, so they came from the pages and not from
    // a target that had stopped working.
    settled(BOspry::instance().printWithBytes(whole, std::nullopt, label50x30(), QStringLiteral("Tagwell Folder")));
    ASSERT_EQ(written().size(), 1);
    EXPECT_EQ(page(written().first()), whole);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no part file is left";
    settled(BOspry::instance().printWithBytes(paletted, std::nullopt, label50x30(), QStringLiteral("Tagwell Folder")));
    ASSERT_EQ(written().size(), 2) << "a palette page with its palette prints";
}

// Another user's program that reaches the port first is closed unread; the job's own client still prints.
TEST_F(LibraryFixture, AnotherUsersConnectionIsClosedAndTheJobsClientStillPrints)
{
    if (!other_user::available())
        GTEST_SKIP() << "only root can open a socket as another user here";
    // The test picks the port itself because the stranger and the job's own client both have to
    // know it.
    const quint16 port = BOspry::randomPort();
    // Called straight through the library's interface on a worker thread, leaving this thread's
    // event loop free for the two connections.
    QFuture<void> job = QtConcurrent::run([port] {
        kivlib::Kivlib::current().init(BOspry::libraryPath());
        kivlib::Kivlib::current().api().printWithSocket(QStringLiteral("Tagwell Folder"), std::nullopt, port,
                                                        std::nullopt);
    });
    std::unique_ptr<QTcpSocket> stranger;
    // The library listens once its worker runs; until then the port refuses.
    ASSERT_TRUE(waitUntil([&] {
        // Once connected, the same socket is kept, so later polls do not open a second one.
        if (!stranger)
            stranger = other_user::connection(port);
        return stranger != nullptr;
    }));
    // A complete and valid last page in one package: if the library read it, it would count as a
    // finished job.
    stranger->write(OsprySocketPackage::createPackages(png(10, 10), true).front().toBytes());
    stranger->flush();
    EXPECT_TRUE(waitUntil([&] { return stranger->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(stranger->readAll().isEmpty()) << "the stranger got an answer";

    PrintSocketHandler handler(QStringLiteral("127.0.0.1"), port);
    // The predicate ends the retries if the library's call is already over, for example because
    // the stranger's connection had ended it.
    settled(handler.connectToLibrary([job] { return job.isFinished(); }));
    const QByteArray mine = png(20, 20);
    settled(handler.write(mine, true));
    // Waits for the library's call to return and rethrows its failure, so the folder is read after
    // the job.
    job.waitForFinished();
    // Exactly one file, and it is this client's page, so nothing of the stranger's was printed.
    ASSERT_EQ(written().size(), 1);
    EXPECT_EQ(page(written().first()), mine);
}

TEST(Kivlib, AMissingLibraryLeavesTheBridgeUninitialised)
{
    // A bridge of the test's own, so the failed start does not touch the shared one from
    // Kivlib::current().
    kivlib::Kivlib bridge;
    EXPECT_THROW(bridge.init(QStringLiteral("/nonexistent/libbosprylib.so")), kivlib::KivlibError);
    EXPECT_FALSE(bridge.initialized());
    // After a failed init, asking for the interface throws instead of handing out something
    // unusable.
    EXPECT_THROW(bridge.api(), kivlib::KivlibError);
}
