// The bridge against a print library written from the library's interface alone (interface_only_print_library):
// a job of three pages goes through BOspry although the library stays silent for six seconds after the
// second page's first package, longer than the five seconds a package waits for its answer.
#include "bospry/b_ospry.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

BindPrintOptions labelOptions()
{
    BindPrintOptions options;
    options.copies = 1;
    options.pageWidth = 500;
    options.pageHeight = 300;
    options.pageOptions = {{QStringLiteral("enable_custom_page_size"), QStringLiteral("true")},
                           {QStringLiteral("enable_auto_rotate"), QStringLiteral("false")}};
    options.columnCount = 1;
    options.columnGap = 24;
    options.dotsPerMm = 12;
    options.extraOptions = {{QStringLiteral("debug"), QStringLiteral("false")},
                            {QStringLiteral("max_group_count"), QStringLiteral("20")},
                            {QStringLiteral("column_duplicate_mode"), QStringLiteral("aabbcc")}};
    return options;
}

} // namespace

TEST(BOspryWithALibraryOfTheInterfaceOnly, PrintsThreePagesThroughASilence)
{
    BOspry::setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(BOspry::instance().printers(), QStringList{QStringLiteral("Interface Printer")});
    EXPECT_EQ(BOspry::instance().defaultPrinter(), std::nullopt);

    QFuture<BOspry::Stream> opening = BOspry::instance().printWithSocket(folder.path(), labelOptions(),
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
