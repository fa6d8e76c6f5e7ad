// The bridge against a print library written from the library's interface alone (interface_only_print_library):
// a job of three pages goes through BOspry although the library stays silent for six seconds after the
// second page's first package, longer than the five seconds a package waits for its answer.
#include "bospry/b_ospry.h"

#include "label_options.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using bospry_labels::label50x30Grouped;

TEST(BOspryWithALibraryOfTheInterfaceOnly, PrintsThreePagesThroughASilence)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(BOspry::instance().printers(), QStringList{QStringLiteral("Interface Printer")});
    EXPECT_EQ(BOspry::instance().defaultPrinter(), std::nullopt);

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
