// The bridge against a print library written from the library's interface alone (interface_only_print_library):
// a job of three pages goes through BOspry although the library stays silent for six seconds after the
// second page's first package, longer than the five seconds a package waits for its answer; the stream's
// port is one nobody else holds; the short calls and the one-image print answer through the bridge.
#include "bospry/b_ospry.h"

#include "label_options.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using bospry_labels::label50x30;
using bospry_labels::label50x30Grouped;

namespace {

QByteArray fileIn(const QTemporaryDir &folder, const QString &name)
{
    QFile file(QDir(folder.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A loopback port bound by a socket that never listens, the way a program's outgoing socket holds one.
class BoundOnly {
public:
    BoundOnly() : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~BoundOnly()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    BoundOnly(const BoundOnly &) = delete;
    BoundOnly &operator=(const BoundOnly &) = delete;
    quint16 port() const { return port_; }

private:
    int fd_;
    quint16 port_ = 0;
};

// Prints the three pages through the stream and waits for the library's end of the job.
void printThree(BOspry::Stream &stream, const QList<QByteArray> &pages)
{
    for (qsizetype at = 0; at < pages.size(); ++at) {
        QFuture<void> written = stream.handler->write(pages[at], at + 1 == pages.size());
        ASSERT_TRUE(waitUntil([&] { return written.isFinished(); }));
        written.waitForFinished();
    }
    ASSERT_TRUE(waitUntil([&] { return stream.outcome.isFinished(); }));
    stream.outcome.waitForFinished(); // rethrows the library's failure text, if any
}

} // namespace

TEST(BOspryWithALibraryOfTheInterfaceOnly, PrintsThreePagesThroughASilence)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(BOspry::instance().printers(), QStringList{QStringLiteral("Interface Printer")});
    EXPECT_EQ(BOspry::instance().defaultPrinter(), QStringLiteral("Interface Printer"));

    QFuture<BOspry::Stream> opening = BOspry::instance().printWithSocket(folder.path(), label50x30Grouped(),
                                                                         QStringLiteral("Interface Printer"));
    ASSERT_TRUE(waitUntil([&] { return opening.isFinished(); }));
    BOspry::Stream stream = opening.result();
    const QList<QByteArray> pages = {"first page", "second page", "third page"};
    QElapsedTimer clock;
    clock.start();
    for (qsizetype at = 0; at < pages.size(); ++at) {
        QFuture<void> written = stream.handler->write(pages[at], at + 1 == pages.size());
        ASSERT_TRUE(waitUntil([&] { return written.isFinished(); }));
        written.waitForFinished();
    }
    EXPECT_GE(clock.elapsed(), 5000) << "the second page's package waited for its answer";
    EXPECT_TRUE(stream.handler->isClosed());
    ASSERT_TRUE(waitUntil([&] { return stream.outcome.isFinished(); }));
    stream.outcome.waitForFinished(); // rethrows the library's failure text, if any

    for (qsizetype at = 0; at < pages.size(); ++at) {
        QFile printed(QDir(folder.path()).filePath(QStringLiteral("page-%1.png").arg(at + 1)));
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << printed.fileName().toStdString();
        EXPECT_EQ(printed.readAll(), pages[at]);
    }
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("page-4.png"))));
}

// A port someone else holds, listening or only bound, is passed over before the library is called: the
// library could not listen there, and a listener there would be sent the pages.
TEST(BOspryWithALibraryOfTheInterfaceOnly, PortHeldByAnotherListenerOrSocketLeadsToAFreePort)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QTcpServer held;
    ASSERT_TRUE(held.listen(QHostAddress::LocalHost));
    const BoundOnly bound;
    ASSERT_NE(bound.port(), 0);
    quint16 free = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        free = probe.serverPort();
    }
    const QList<quint16> draws = {held.serverPort(), bound.port(), free};
    int drawn = 0;
    BOspry::instance().setPortSource([&] { return draws[std::min<qsizetype>(drawn++, draws.size() - 1)]; });
    const auto restore = qScopeGuard([] { BOspry::instance().setPortSource(&BOspry::randomPort); });

    QFuture<BOspry::Stream> opening = BOspry::instance().printWithSocket(folder.path(), label50x30Grouped(),
                                                                         QStringLiteral("Interface Printer"));
    ASSERT_TRUE(waitUntil([&] { return opening.isFinished(); }));
    BOspry::Stream stream = opening.result();
    EXPECT_EQ(stream.handler->port(), free);
    EXPECT_EQ(drawn, 3);
    const QList<QByteArray> pages = {"first page", "second page", "third page"};
    printThree(stream, pages);
    for (qsizetype at = 0; at < pages.size(); ++at)
        EXPECT_EQ(fileIn(folder, QStringLiteral("page-%1.png").arg(at + 1)), pages[at]);
    QCoreApplication::processEvents();
    EXPECT_FALSE(held.hasPendingConnections()) << "the other listener was reached";
}

// A range held at every draw ends the job with a word instead of drawing for ever on the interface thread.
TEST(BOspryWithALibraryOfTheInterfaceOnly, PortHeldByAnotherAtEveryDrawFailsTheJob)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    QTcpServer held;
    ASSERT_TRUE(held.listen(QHostAddress::LocalHost));
    int drawn = 0;
    BOspry::instance().setPortSource([&] {
        ++drawn;
        return held.serverPort();
    });
    const auto restore = qScopeGuard([] { BOspry::instance().setPortSource(&BOspry::randomPort); });
    QFuture<BOspry::Stream> opening =
        BOspry::instance().printWithSocket(std::nullopt, label50x30(), QStringLiteral("Interface Printer"));
    ASSERT_TRUE(waitUntil([&] { return opening.isFinished(); }));
    EXPECT_THROW(opening.waitForFinished(), PrintStreamError);
    EXPECT_EQ(drawn, BOspry::portDraws);
    QCoreApplication::processEvents();
    EXPECT_FALSE(held.hasPendingConnections());
}

// A stream the library refuses fails with the library's own words, whatever they are, and is not tried again.
TEST(BOspryWithALibraryOfTheInterfaceOnly, AStreamTheLibraryRefusesFailsWithItsText)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    int drawn = 0;
    BOspry::instance().setPortSource([&] {
        ++drawn;
        return BOspry::randomPort();
    });
    const auto restore = qScopeGuard([] { BOspry::instance().setPortSource(&BOspry::randomPort); });
    QFuture<BOspry::Stream> opening =
        BOspry::instance().printWithSocket(std::nullopt, label50x30(), QStringLiteral("Nobody's Printer"));
    ASSERT_TRUE(waitUntil([&] { return opening.isFinished(); }));
    try {
        opening.waitForFinished();
        ADD_FAILURE() << "a stream opened to a printer the library does not know";
    } catch (const kivlib::KivlibError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("no printer named Nobody's Printer"));
    }
    EXPECT_EQ(drawn, 1);
}

// The default printer, a printer's preferences and one printed image, each as the library decodes the bytes.
TEST(BOspryWithALibraryOfTheInterfaceOnly, DefaultPrinterPreferencesAndOneImageAnswerThroughTheBridge)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(BOspry::instance().defaultPrinter(), QStringLiteral("Interface Printer"));

    BOspry::instance().preference(folder.path(), QStringLiteral("Interface Printer"));
    EXPECT_EQ(fileIn(folder, QStringLiteral("preference.txt")), "Interface Printer");
    try {
        BOspry::instance().preference(folder.path(), QStringLiteral("Drucker Ä"));
        ADD_FAILURE() << "the preferences of an unknown printer opened";
    } catch (const kivlib::KivlibError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("no printer named Drucker Ä"));
    }

    const QByteArray image("\x89PNG one label", 15);
    QFuture<void> printed =
        BOspry::instance().printWithBytes(image, folder.path(), label50x30(), QStringLiteral("Interface Printer"));
    ASSERT_TRUE(waitUntil([&] { return printed.isFinished(); }));
    printed.waitForFinished();
    EXPECT_EQ(fileIn(folder, QStringLiteral("image.png")), image);
    EXPECT_EQ(fileIn(folder, QStringLiteral("options.txt")),
              "copies=1\npageWidth=500\npageHeight=300\n"
              "pageOptions=enable_custom_page_size=true,enable_auto_rotate=false\n"
              "columnCount=1\ncolumnGap=24\ndotsPerMm=12\nextraOptions=debug=false\n");

    QFuture<void> refused = BOspry::instance().printWithBytes(image, folder.path(), std::nullopt,
                                                              QStringLiteral("Nobody's Printer"));
    ASSERT_TRUE(waitUntil([&] { return refused.isFinished(); }));
    EXPECT_THROW(refused.waitForFinished(), kivlib::KivlibError);
}
