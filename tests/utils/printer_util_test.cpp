// The print entry points on a system printer: the sheet options, the guards, the printer list, and whole
// jobs through our print library's folder target, whose pages must be the labels as rendered.
#include "utils/printer_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_limit.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/settings.h"
#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "bospry/b_ospry.h"
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "print/pdf_image_util.h"
#include "support/label_bean.h"
#include "label_document/mivora_json.h"

#include "../app/app_test_env.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "support/zxing_read.h"
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "support/wait_for_bus.h"
#include "support/wait_until.h"

namespace printer_util_test {

// The mark fills only the left third of the upper half, so a turned or flipped label differs from
// the upright one. At 480 by 360 it covers x 0 to 159 and y 0 to 179, against the top left corner.
QByteArray labelPng(int width, int height, QColor mark = Qt::black)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 3; ++x)
            image.setPixel(x, y, mark.rgb());
    return PdfImageUtil::covertImage(image);
}

// Waits for the job and tells whether it printed.
bool printed(QFuture<PrintOutcome> job)
{
    // The wait comes first because QFuture::result() blocks the calling thread on an unfinished
    // job. A wait that gives up counts as not printed.
    if (!waitUntil([&] { return job.isFinished(); }))
        return false;
    return job.result().ok();
}

// A file that cannot be opened gives an empty array here, and the trouble shows at the reader:
// nlohmann's parse throws on it, while label() would carry an empty document.
QByteArray fixture(const QString &name)
{
    QFile file(QDir(qEnvironmentVariable("TAGWELL_FIXTURES")).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets two fresh folders, one where the folder printer writes its page pictures and one
// where the library leaves a JSON file for each job. The helpers read both back from disk, so a
// test judges what was really sent and printed. The job count, the current printer and the toast
// sink belong to the whole process, so SetUp sets them again every time.
class SystemPrinter : public ::testing::Test {
protected:
    // Pictures pile up here over all the jobs of a test, so the page numbers of a second job go on
    // where the first one stopped.
    QTemporaryDir folder;
    QTemporaryDir debug;
    // Grows over the whole test. A test that runs several cases clears it between them.
    QStringList toasts;
    // Counts the refresh events that announce a new print record. They come over the event bus, so
    // call settle() before reading this or setting it to zero.
    int records = 0;
    // Declared last and therefore destroyed first, ahead of the counter its handler writes to.
    EventSubscription recordEvents;

    void SetUp() override
    {
        app_test::dataRoot();
        CacheDBUtil::init();
        // Named again for each test, since every QTemporaryDir has a path of its own.
        qputenv("TAGWELL_PRINT_FOLDER", folder.path().toUtf8());
        BOspry::setLibraryPath(QStringLiteral(BOSPRY_LIBRARY));
        PrinterUtil::init();
        qputenv("BOSPRY_DEBUG_DIR", debug.path().toUtf8());
        PrinterUtil::saveLog = true;
        // The guard test leaves this static count at six, which would have the next test in the
        // same process refused.
        PrinterUtil::printingCount = 0;
        // Other tests end with a missing printer or a Bluetooth one as the current printer, so the
        // folder printer has to be chosen anew.
        CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Tagwell Folder"), QStringLiteral("Tagwell Folder")));
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        recordEvents = eventBus().on<PrintRecordRefreshEvent>([this](const PrintRecordRefreshEvent &) { ++records; });
    }
    // The sink captures this fixture. Left in place, it would write a later toast into a list that
    // no longer exists.
    void TearDown() override { AppOverlay::setToastSink({}); }

    QStringList pages() const
    {
        // Listed afresh on each call and sorted by name. The tests take name order for print
        // order.
        return QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
    // An index past the end gives a null image, so the comparison fails and nothing crashes. The
    // conversion matters because QImage's equality also compares the pixel format.
    QImage page(int at) const { return QImage(QDir(folder.path()).filePath(pages().value(at))).convertToFormat(QImage::Format_RGB32); }
    // The extra options each job handed to the library, in the order the jobs ran.
    QList<QJsonObject> jobs() const
    {
        QList<QJsonObject> list;
        for (const QString &name : QDir(debug.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(QDir(debug.path()).filePath(name));
            file.open(QIODevice::ReadOnly);
            // A file that does not parse still adds an empty object, so the length of the list is
            // the number of files the library left.
            list << QJsonDocument::fromJson(file.readAll()).object();
        }
        return list;
    }
    static QString extra(const QJsonObject &job, const QString &key)
    {
        // Each option is an array of key and value, and the first match wins. A key that was not
        // sent gives a null string, which compares equal to "", so the tests that expect "" accept
        // both an absent and an empty option.
        for (const QJsonValue &entry : job.value(QStringLiteral("extraOptions")).toArray())
            if (entry.toArray().at(0).toString() == key)
                return entry.toArray().at(1).toString();
        return {};
    }
    int recordFiles() const
    {
        // Counts plain files only. The folder is not one of this fixture's temporary ones, so the
        // tests for failing jobs compare with a count taken just before the job.
        return int(QDir(CacheDBUtil::templateFileDir(true)).entryList(QDir::Files).size());
    }
    // An ASSERT inside a helper leaves only the helper: the test is marked as failed but runs on.
    void settle() { ASSERT_TRUE(waitForBus()); }

    TemplateBean label() const
    {
        // The label is 40 by 30 mm and its picture 480 by 360 pixels, which is 12 dots per mm both
        // ways. Every call builds an equal bean, so a test may compare a page with a second
        // label().
        TemplateBean bean = labelBean(QStringLiteral("Tea"), 40, 30);
        bean.printData = labelPng(480, 360);
        bean.editJsonString = fixture(QStringLiteral("print/tea_label.json"));
        return bean;
    }
};

} // namespace printer_util_test

using namespace printer_util_test;

// Page sizes come out in tenths of a millimetre and the gap in dots. Two upright 40 mm columns
// with a 2 mm gap are 2 * 40 + 2 = 82 mm, so 820, and the gap is 2 * 12 = 24 dots.
TEST(PrinterUtilOptions, SheetOfTwoColumnsTurnedOrNot)
{
    struct Case {
        int quarterTurns;
        std::uint16_t width, height;
        std::uint32_t gap;
        std::uint16_t dots;
    };
    // An odd number of quarter turns swaps the sides before the columns are laid out: 2 * 60 + 2 =
    // 122 mm gives 1220, and the height becomes 400. Three turns measure the same as one.
    for (const Case &c : {Case{0, 820, 600, 24, 12}, Case{1, 1220, 400, 24, 12}, Case{3, 1220, 400, 24, 12}}) {
        // Only the resolution is worked out from the turned size. sheetOptions gets the label as
        // 40 by 60 in every case and swaps the sides itself.
        const QSizeF sheet = c.quarterTurns % 2 ? QSizeF(60, 40) : QSizeF(40, 60);
        const BindPrintOptions options =
            PrinterUtil::sheetOptions(3, 40, 60, c.quarterTurns, 2, 2, AppLimit::templateImageRatio(sheet));
        EXPECT_EQ(options.copies, 3);
        EXPECT_EQ(options.pageWidth, c.width) << c.quarterTurns;
        EXPECT_EQ(options.pageHeight, c.height) << c.quarterTurns;
        EXPECT_EQ(options.columnCount, 2u);
        EXPECT_EQ(options.columnGap, c.gap);
        EXPECT_EQ(options.dotsPerMm, c.dots);
    }
    // With a single column the gap adds nothing to the width, which stays 500 for 50 mm, but it is
    // still passed on as 2 * 12 = 24 dots. Here the column count and the gap differ, so mixing up
    // the two arguments would show.
    const BindPrintOptions single = PrinterUtil::sheetOptions(1, 50, 30, 0, 1, 2, 12);
    EXPECT_EQ(std::tuple(single.pageWidth, single.pageHeight, single.columnCount, single.columnGap, single.dotsPerMm),
              std::tuple(std::uint16_t(500), std::uint16_t(300), 1u, 24u, std::uint16_t(12)));
}

TEST_F(SystemPrinter, TheGuardRefusesAtSixJobsAndNotAtFive)
{
    // The count is set by hand, so both sides of the limit are tested without starting a job.
    PrinterUtil::printingCount = 5;
    EXPECT_FALSE(PrinterUtil::overPrintingMax());
    EXPECT_TRUE(toasts.isEmpty());
    // The toast comes from the guard itself and only when it refuses, so the list is still empty
    // at five and holds one text at six.
    PrinterUtil::printingCount = 6;
    EXPECT_TRUE(PrinterUtil::overPrintingMax());
    EXPECT_EQ(toasts, QStringList{"Frequent operations, please wait..."});
    EXPECT_TRUE(CurrentPrinter::instance().refusesAnotherJob()) << "the application's guard counts the same jobs";
}

TEST_F(SystemPrinter, OneLabelPrintsAsRenderedWithItsRecord)
{
    TemplateBean bean = label();
    // A bean without a picture is turned down quietly: no page and no toast, unlike a job that
    // fails while printing.
    bean.printData.reset();
    EXPECT_FALSE(printed(PrinterUtil::printTemplate(1, 0, 0, false, bean)));
    EXPECT_TRUE(pages().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());

    ASSERT_TRUE(printed(PrinterUtil::printTemplate(2, 0, 0, false, label())));
    settle();
    ASSERT_EQ(pages().size(), 2) << "the folder printer writes every copy";
    // Both sides are brought to RGB32 and compared pixel by pixel, so any scaling or shift on the
    // way to the printer would show.
    EXPECT_EQ(page(0), QImage::fromData(*label().printData).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(page(1), page(0));
    const QList<QJsonObject> sent = jobs();
    // Two copies are one job with a copies count of two. The call without a picture left no file
    // here, so it never reached the library.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("copies").toInt(), 2);
    // The 40 mm width in tenths of a millimetre.
    EXPECT_EQ(sent[0].value("pageWidth").toInt(), 400);
    EXPECT_EQ(extra(sent[0], "debug"), "true");
    EXPECT_EQ(extra(sent[0], "column_duplicate_mode"), "");
    // One record for the job, whatever its number of copies.
    EXPECT_EQ(records, 1);
    EXPECT_EQ(recordFiles(), 1);
    EXPECT_EQ(PrinterUtil::printingCount, 0);

    // A quarter turn and a left-right flip reach the printer already applied.
    ASSERT_TRUE(printed(PrinterUtil::printTemplate(1, 1, 1, false, label())));
    const QImage source = QImage::fromData(*label().printData).convertToFormat(QImage::Format_RGB32);
    // Page 2 follows the two copies above. The turn comes first and the flip second: the mark goes
    // from top left to top right and back to top left. Flipping first would leave it at the bottom
    // right.
    EXPECT_EQ(page(2), source.transformed(QTransform().rotate(90)).mirrored(true, false));
}

// A data folder that cannot take the print record: the label prints, and the result says after it that its
// record could not be kept, and why. A plain file stands where the record folder belongs, since the tests may
// run with rights that a read-only folder does not stop.
TEST_F(SystemPrinter, APrintWhoseRecordCannotBeKeptSaysSoAfterThePrint)
{
    const QString recordDir = CacheDBUtil::templateFileDir(true);
    // Events still on their way from earlier jobs have to arrive before the counter is set to
    // zero, or they would count as this job's.
    settle();
    records = 0;
    ASSERT_TRUE(QDir(recordDir).removeRecursively());
    QFile blocker(recordDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Waits by hand rather than through printed(), because the test needs the whole outcome and
    // not just whether it went well.
    QFuture<PrintOutcome> job = PrinterUtil::printTemplate(2, 0, 0, false, label());
    ASSERT_TRUE(waitUntil([&] { return job.isFinished(); }));
    const PrintOutcome outcome = job.result();
    settle();
    // A lost record does not turn the print into a failure. ok() stays true and the reason travels
    // separately in recordFailure.
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(pages().size(), 2) << "the label printed";
    // No refresh is announced for a record that was not written.
    EXPECT_EQ(records, 0);
    EXPECT_TRUE(outcome.recordFailure.contains(QDir::toNativeSeparators(recordDir))) << outcome.recordFailure.toStdString();
    // Only the start is compared, since the text goes on with the file and the cause.
    EXPECT_TRUE(PrintProgress::resultText(outcome)
                    .startsWith(QStringLiteral("Printed 2 of 2 copies; the print record could not be kept: its file ")))
        << PrintProgress::resultText(outcome).toStdString();
    EXPECT_EQ(PrintProgress::instance().jobs().last().text, PrintProgress::resultText(outcome));

    // The file has to go first, because mkpath cannot make a folder where a file stands. Later
    // tests in this process need the folder again.
    ASSERT_TRUE(QFile::remove(recordDir));
    ASSERT_TRUE(QDir().mkpath(recordDir));
}

TEST_F(SystemPrinter, AFailedJobShowsItAndKeepsNoRecordAndNoSlot)
{
    // A printer the system does not have: the library is there and answers, and the job fails in it,
    // whichever jobs this process ran before.
    CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Tagwell Missing Printer"), QStringLiteral("Tagwell Missing Printer")));
    // Records of earlier jobs in this process are neither this job's nor its notice.
    settle();
    records = 0;
    // Earlier jobs may have left files, so the check below is for no change rather than for none.
    const int recordsBefore = recordFiles();
    EXPECT_FALSE(printed(PrinterUtil::printTemplate(1, 0, 0, false, label())));
    // Prints the numbers 1 to 2: the last number is the third argument and the first is the
    // seventh. This takes the streaming road, where the call above sends a single picture.
    EXPECT_FALSE(printed(PrinterUtil::printTemplateSerial(true, 1, 2, 0, 0, false, 1, label())));
    settle();
    EXPECT_EQ(PrinterUtil::printingCount, 0);
    // One toast for each failed job, not one for each page of the series.
    EXPECT_EQ(toasts, QStringList({"Print failed", "Print failed"}));
    EXPECT_EQ(records, 0);
    EXPECT_EQ(recordFiles(), recordsBefore);
}

TEST_F(SystemPrinter, APrinterThatFailsTheJobIsNamedInTheUsersLanguage)
{
    // The library's own words ("no printer named …", "cannot create the folder …") go to the log; the user
    // reads which printer did not print, in the language of the window, and no count nobody knows.
    const QString folderPrinter = QStringLiteral("Tagwell Folder");
    const QString missing = QStringLiteral("Tagwell Missing Printer");
    // The jobs are stored as functions so that each starts only after the loop has set the
    // language and the printer it should name.
    const struct {
        const char *job;
        QString printer;
        std::function<QFuture<PrintOutcome>()> print;
    } cases[] = {
        {"one label on a printer the system does not have", missing,
         [&] { return PrinterUtil::printTemplate(1, 0, 0, false, label()); }},
        {"a series whose folder printer went away while its pages streamed", folderPrinter, [&] {
             // The folder is swapped for a file before the print call is made, so the pages of the
             // series find nowhere to go.
             EXPECT_TRUE(QDir(folder.path()).removeRecursively());
             QFile gone(folder.path());
             EXPECT_TRUE(gone.open(QIODevice::WriteOnly)); // a file where the printer's folder was
             return PrinterUtil::printTemplateSerial(true, 1, 3, 0, 0, false, 1, label());
         }},
    };
    // The quotation marks around the printer's name differ by language too, so the whole sentence
    // is compared.
    const struct {
        const char *code;
        QString sentence;
    } languages[] = {
        {"en_US", QStringLiteral("The printer “%1” could not print the job")},
        {"de_DE", QStringLiteral("Der Drucker „%1“ konnte den Auftrag nicht drucken")},
        {"ru_RU", QStringLiteral("Принтер «%1» не смог напечатать задание")},
    };
    for (const auto &language : languages) {
        ASSERT_TRUE(AppSettings::language.set(QLatin1String(language.code)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(language.code) + ": " + c.job);
            // Set for each case, because one case wants the missing printer and the other the
            // folder printer.
            CurrentPrinter::instance().set(DeviceBean(c.printer, c.printer));
            QFuture<PrintOutcome> job = c.print();
            ASSERT_TRUE(waitUntil([&] { return job.isFinished(); }));
            const PrintOutcome outcome = job.result();
            EXPECT_EQ(outcome.status, PrintOutcome::Status::failed);
            EXPECT_EQ(outcome.reason, language.sentence.arg(c.printer)) << outcome.reason.toStdString();
            // For a failed job the result text is the reason alone, with no count of copies in
            // front.
            EXPECT_EQ(PrintProgress::resultText(outcome), outcome.reason);
            // Removes the file the series case left. After the other case this is still a folder,
            // which QFile::remove does not delete, and mkpath is content with a folder that
            // already exists.
            QFile::remove(folder.path());
            ASSERT_TRUE(QDir().mkpath(folder.path()));
        }
    }
    // The same three steps in the same order bring English back, since other tests compare English
    // texts.
    ASSERT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}

TEST_F(SystemPrinter, APageThatCannotBePreparedFailsTheJobVisibly)
{
    TemplateBean broken = label();
    // The bytes are present, so the bean is not turned down as empty. The failure comes when the
    // picture has to be decoded.
    broken.printData = QByteArray("not a picture");
    HomePdfSettingBean settings;
    settings.paperWidth = 40;
    settings.paperHeight = 30;
    const HomePdfDetailBean good(labelPng(480, 360));
    const HomePdfDetailBean bad(QByteArray("not a picture"));
    const auto rows = [] {
        // The first row is sound, so the job meets the bad one only after a good page.
        const auto read = LabelTemplateStorage::read(fixture(QStringLiteral("print/tea_label.json")));
        return QList<LabelTemplateStoragePtr>{read.storage, nullptr}; // the second row does not render
    }();
    const struct {
        const char *job;
        std::function<QFuture<PrintOutcome>()> print;
    } cases[] = {
        {"one label that cannot be turned", [&] { return PrinterUtil::printTemplate(1, 0, 1, false, broken); }},
        {"one label that cannot be mirrored", [&] { return PrinterUtil::printTemplate(1, 1, 0, false, broken); }},
        {"one PDF page", [&] { return PrinterUtil::printPdf(true, 1, {bad}, 0, 0, settings, QStringLiteral("doc")); }},
        {"a stream of PDF pages", [&] {
             // The good page stands first for the same reason: the failure has to stop a job that
             // already has a page.
             return PrinterUtil::printPdf(true, 1, {good, bad}, 0, 0, settings, QStringLiteral("doc"));
         }},
        {"a stream of data rows", [&] { return PrinterUtil::printTemplateExcel(true, 1, 0, 0, false, label(), rows); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.job);
        // Late toasts and events of the previous case must land before the lists are cleared.
        settle();
        toasts.clear();
        records = 0;
        const int recordsBefore = recordFiles();
        EXPECT_FALSE(printed(c.print()));
        settle();
        // Exactly one toast, however far the job got.
        EXPECT_EQ(toasts, QStringList{"Print failed"});
        EXPECT_EQ(records, 0);
        EXPECT_EQ(recordFiles(), recordsBefore);
        // The slot is given back on failure too. Otherwise a few broken jobs would fill the
        // guard's limit.
        EXPECT_EQ(PrinterUtil::printingCount, 0);
    }
}

// The range is given from one with both ends included, and the indexes count from zero: 2 to 4
// gives 1, 2, 3. A start past the end gives an empty list, not an error.
TEST(PrinterUtilSerial, ARangeNumbersItsLabelsFromZero)
{
    const struct {
        int start, end;
        QList<int> indexes;
    } cases[] = {{1, 1, {0}}, {2, 4, {1, 2, 3}}, {1, 3, {0, 1, 2}}, {3, 2, {}}};
    for (const auto &c : cases)
        EXPECT_EQ(PrinterUtil::serialIndexes(c.start, c.end), c.indexes) << c.start << ".." << c.end;
}

TEST_F(SystemPrinter, RowsAndSerialNumbersStreamEveryPageAsRendered)
{
    // Each row's barcode says which row it is, and each page is read back from the printer's picture.
    const auto tea = [](const std::function<void(nlohmann::ordered_json &barcode)> &change) {
        // Parsed anew on each call, so a change made for one row does not show in the next. The
        // ordered type keeps the keys in the file's order.
        auto json = nlohmann::ordered_json::parse(fixture(QStringLiteral("print/tea_label.json")).toStdString());
        for (auto &node : json["templates"])
            if (node["code"] == "barcode")
                change(node);
        return json;
    };
    QList<LabelTemplateStoragePtr> rows;
    for (const char *content : {"TEA-1", "TEA-2", "TEA-3"}) {
        const auto row = LabelTemplateStorage::read(tea([content](auto &barcode) {
            // Both fields get the row's text, so the barcode reads the same from either of them.
            barcode["content"] = content;
            barcode["var_value"] = content;
        }));
        ASSERT_TRUE(row) << row.error.toStdString();
        rows << row.storage;
    }
    // Two copies without collating, so the pages come as 1 1 2 2 3 3. Dividing the page number by
    // two finds the row: pages 2 and 3 give 2 / 2 + 1 = 2.
    ASSERT_TRUE(printed(PrinterUtil::printTemplateExcel(false, 2, 0, 0, false, label(), rows)));
    ASSERT_EQ(pages().size(), 6) << "two copies of each row, each row's together";
    for (int at = 0; at < 6; ++at)
        EXPECT_EQ(barcodeOf(page(at)), "TEA-" + std::to_string(at / 2 + 1)) << at;
    EXPECT_EQ(extra(jobs().value(0), "column_duplicate_mode"), "aabbcc");
    EXPECT_EQ(extra(jobs().value(0), "max_group_count"), "20");

    // Serial numbers 2 to 4 are the labels numbered 1, 2 and 3 from the barcode's start of 1000.
    TemplateBean numbered = label();
    // The barcode is cut loose from its variable and turned into a counter. With a start of 1000
    // and a step of 1, index 1 shows 1001.
    numbered.editJsonString = QByteArray::fromStdString(tea([](auto &barcode) {
                                                         barcode["content_type"] = "number";
                                                         barcode["is_link_variable"] = false;
                                                         barcode["serial"] = "1000";
                                                         barcode["interval"] = 1;
                                                         barcode["serial_type"] = "radix_10";
                                                         barcode["prefix"] = nullptr;
                                                         barcode["suffix"] = nullptr;
                                                     }).dump());
    ASSERT_TRUE(printed(PrinterUtil::printTemplateSerial(true, 1, 4, 0, 0, false, 2, numbered)));
    // Six row pages are already in the folder, so the three serial pages are numbers 6 to 8.
    ASSERT_EQ(pages().size(), 9);
    for (int at = 0; at < 3; ++at)
        EXPECT_EQ(barcodeOf(page(6 + at)), std::to_string(1001 + at)) << at;
    EXPECT_EQ(extra(jobs().value(1), "column_duplicate_mode"), "abcabc");
    // The series reaches the library as one job of three pages, not three jobs.
    EXPECT_EQ(jobs().value(1).value("pages").toInt(), 3);
    settle();
    // One record for each of the two jobs, not for each page.
    EXPECT_EQ(records, 2);
    EXPECT_EQ(PrinterUtil::printingCount, 0);
}

TEST_F(SystemPrinter, OnePdfPageGoesAsAnImageAndSeveralAsAStream)
{
    HomePdfSettingBean settings;
    settings.paperWidth = 40;
    settings.paperHeight = 30;
    const HomePdfDetailBean page(labelPng(480, 360));
    ASSERT_TRUE(printed(PrinterUtil::printPdf(true, 1, {page}, 0, 0, settings, QStringLiteral("doc"))));
    ASSERT_EQ(jobs().size(), 1);
    // A list with one page goes out as a single picture and carries no page order, since there is
    // nothing to collate.
    EXPECT_EQ(jobs()[0].value("pages").toInt(), 1);
    EXPECT_EQ(extra(jobs()[0], "column_duplicate_mode"), "");

    for (const bool collate : {true, false}) {
        ASSERT_TRUE(printed(PrinterUtil::printPdf(collate, 2, {page, page, page}, 0, 0, settings, QStringLiteral("doc"))));
        // The library gets the three pages once and makes the two copies itself, so this is 3 and
        // not 6.
        EXPECT_EQ(jobs().last().value("pages").toInt(), 3);
        EXPECT_EQ(extra(jobs().last(), "column_duplicate_mode"), collate ? "abcabc" : "aabbcc");
    }
    // One page from the first job and 2 * 3 from each of the two streamed jobs: 1 + 6 + 6 = 13.
    EXPECT_EQ(pages().size(), 13);
    EXPECT_EQ(PrinterUtil::printingCount, 0);
}

TEST_F(SystemPrinter, LoadDataListsCatalogueModelsFirstAndSettlesTheCurrentPrinter)
{
    // Makes the folder printer a catalogue model, which is what puts it at the head of the list.
    Catalogues::instance().printer_config_names.set({QStringLiteral("Tagwell Folder")});
    CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Gone"), QStringLiteral("Gone")));
    PrinterUtil::loadData();
    ASSERT_FALSE(PrinterUtil::printers.isEmpty());
    EXPECT_EQ(PrinterUtil::printers.first().name, "Tagwell Folder");
    // The vanished printer gives way to the library's default printer.
    EXPECT_EQ(CurrentPrinter::instance().device().name, BOspry::instance().defaultPrinter().value_or(QString()));
    // Exactly one entry is marked as current, so the vanished printer leaves neither no mark nor
    // two.
    EXPECT_EQ(std::count_if(PrinterUtil::printers.cbegin(), PrinterUtil::printers.cend(),
                            [](const DeviceBean &p) { return p.isCurrent; }),
              1);

    // A Bluetooth current printer is left alone.
    DeviceBean bluetooth(QStringLiteral("P1"), QStringLiteral("AA"));
    bluetooth.bluetooth = true;
    CurrentPrinter::instance().set(bluetooth);
    PrinterUtil::loadData();
    EXPECT_EQ(CurrentPrinter::instance().device().name, "P1");
}

// One copies limit for every road, where the library's sixteen-bit field would wrap the next count to none: the
// most it holds is taken whole, one more is refused by every entry point with the limit named, before anything
// is sent.
TEST_F(SystemPrinter, CopiesLimitBothSidesOfTheSixteenBitField)
{
    // 65535 is 2^16 - 1, the largest value a sixteen-bit field holds.
    EXPECT_FALSE(PrinterManager::beyondCopies(65535));
    EXPECT_EQ(PrinterUtil::sheetOptions(65535, 40, 30, 0, 1, 0, 12).copies, 65535);
    EXPECT_TRUE(toasts.isEmpty());

    HomePdfSettingBean settings;
    settings.paperWidth = 40;
    settings.paperHeight = 30;
    const HomePdfDetailBean page(labelPng(480, 360));
    const auto rows = [] {
        const auto read = LabelTemplateStorage::read(fixture(QStringLiteral("print/tea_label.json")));
        return QList<LabelTemplateStoragePtr>{read.storage, read.storage};
    }();
    const struct {
        const char *job;
        std::function<QFuture<PrintOutcome>(int copies)> print;
    } cases[] = {
        {"one label", [&](int copies) { return PrinterUtil::printTemplate(copies, 0, 0, false, label()); }},
        {"PDF pages", [&](int copies) {
             return PrinterUtil::printPdf(true, copies, {page, page}, 0, 0, settings, QStringLiteral("doc"));
         }},
        {"data rows", [&](int copies) { return PrinterUtil::printTemplateExcel(true, copies, 0, 0, false, label(), rows); }},
        {"serial numbers", [&](int copies) { return PrinterUtil::printTemplateSerial(true, copies, 2, 0, 0, false, 1, label()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.job);
        // Only the toasts need clearing. No case may send or print anything, so the job and page
        // folders must stay empty throughout.
        toasts.clear();
        // 65536 is one past the limit, and its low sixteen bits are all zero.
        QFuture<PrintOutcome> job = c.print(65536);
        ASSERT_TRUE(waitUntil([&] { return job.isFinished(); }));
        EXPECT_EQ(job.result().status, PrintOutcome::Status::failed);
        EXPECT_EQ(job.result().reason, QStringLiteral("At most 65,535 copies can be printed in one job"));
        // The toast gives the limit itself instead of the general "Print failed".
        EXPECT_EQ(toasts, QStringList{job.result().reason});
        settle();
        EXPECT_TRUE(jobs().isEmpty()) << "nothing reached the library";
        EXPECT_TRUE(pages().isEmpty());
        EXPECT_EQ(PrinterUtil::printingCount, 0);
    }
}
