// The print progress panel on its own, and long jobs started from the data-row preview that the user
// follows and stops from it: on the scripted Bluetooth printer and on the folder printer.
#include "app/utils/app_services.h"
#include "app/utils/current_printer.h"
#include "views/preview/print_progress_panel.h"
#include "views/preview/template/excel/preview_template_excel_page.h"

#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "bospry/b_ospry.h"
#include "design/bn_button.h"
#include "design/overlay_manager.h"
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"

#include "preview_test_support.h"
#include "print_progress_support.h"
#include "scripted_printer.h"

#include <gtest/gtest.h>
#include "support/wait_for_bus.h"
#include "support/wait_until.h"

#include <QDir>
#include <QTemporaryDir>

using namespace preview_test;

namespace print_progress_test {

class PrintProgressPanelTest : public WithPrintProgressPanel<DialogFixture> {
protected:
    static QList<PrintProgressPanel::Shown> shown()
    {
        PrintProgressPanel *panel = PrintProgressPanel::current();
        return panel && panel->isVisible() ? panel->shown() : QList<PrintProgressPanel::Shown>();
    }
    // The newest job's line as the panel shows it, when the panel shows one.
    static std::optional<PrintProgressPanel::Shown> newest()
    {
        const QList<PrintProgressPanel::Shown> lines = shown();
        return lines.isEmpty() ? std::nullopt : std::optional(lines.last());
    }
    // The page the newest job is at while the panel shows it as "i of count", else 0.
    static int pageShown(int count)
    {
        const std::optional<PrintProgressPanel::Shown> line = newest();
        for (int page = 1; line && page <= count; ++page)
            if (line->count == PrintProgress::countText(page, count) && line->bar == page)
                return page;
        return 0;
    }
    bool resultShown(const char *key) const { return resultShown(en(key)); }
    static bool resultShown(const QString &text)
    {
        const std::optional<PrintProgressPanel::Shown> line = newest();
        return line && line->text == text && line->count.isEmpty() && line->bar < 0 && !line->cancel;
    }
    // Whether the newest line is a result that starts so.
    static bool resultStarts(const QString &start)
    {
        const std::optional<PrintProgressPanel::Shown> line = newest();
        return line && line->text.startsWith(start) && line->count.isEmpty() && line->bar < 0 && !line->cancel;
    }

    // Starts all rows of the data-row preview.
    void printRows(int count)
    {
        showPreviewTemplateExcelDialog(1, teaLabel(), QVariant::fromValue(teaRows(count)));
        settle();
        top<PreviewTemplateExcelPage>()->util().onSend();
    }
    // Waits until the panel shows the job with at least two of `count` labels acknowledged, then presses its
    // Cancel: the count shown then. The page on its way at that moment still goes out whole.
    int cancelOnceUnderWay(int count)
    {
        int page = 0;
        EXPECT_TRUE(waitUntil([&] { return (page = pageShown(count)) >= 2; }))
            << "the panel shows \"i of " << count << '"';
        BNButton *cancel = newest() ? newest()->cancel : nullptr;
        EXPECT_TRUE(cancel);
        if (!cancel)
            return 0;
        click(cancel);
        EXPECT_TRUE(waitUntil([&] { return resultStarts(QStringLiteral("Cancelled: ")); }));
        return page;
    }
};

} // namespace print_progress_test

using namespace print_progress_test;

TEST_F(PrintProgressPanelTest, FollowsAJobOfSeveralPagesToItsEndAndShowsAJobOfOnePageOnlyByItsResult)
{
    using Unit = PrintOutcome::Unit;
    int stops = 0;
    const int job = progress.begin([&] { ++stops; });
    EXPECT_TRUE(shown().isEmpty()) << "nothing to follow before the first page";
    progress.shape(job, Unit::label, 200, 200);
    // Two labels acknowledged, the third on its way: the count and the bar say what reached the printer.
    progress.step(job, 2, PrintProgress::printingText(Unit::label, 3, 200));
    settle();
    ASSERT_EQ(shown().size(), 1);
    PrintProgressPanel::Shown line = shown().first();
    EXPECT_EQ(line.text, QStringLiteral("Printing label 3 of 200"));
    EXPECT_EQ(line.count, QStringLiteral("2 of 200"));
    EXPECT_EQ(line.bar, 2);
    ASSERT_TRUE(line.cancel);
    EXPECT_FALSE(line.cancel->isDisabled());

    // Cancel asks once and then has nothing more to ask.
    click(line.cancel);
    ASSERT_TRUE(shown().first().cancel) << "Cancel stays in view once asked, disabled";
    click(shown().first().cancel);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(shown().first().cancel->isDisabled());

    PrintOutcome cancelled = PrintOutcome::cancelled();
    cancelled.done = 3;
    cancelled.total = 200;
    progress.end(job, cancelled);
    EXPECT_TRUE(resultShown(QStringLiteral("Cancelled: 3 of 200 labels sent")));
    clock->advance(PrintProgressPanel::kResultMs);
    settle();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(PrintProgressPanel::current()->isVisible());

    // One page: no bar and no Cancel while it prints, only how it ended.
    const int single = progress.begin([&] { ++stops; });
    progress.shape(single, Unit::copy, 2, 1);
    progress.step(single, 0, PrintProgress::printingText(Unit::copy, 1, 2));
    EXPECT_TRUE(shown().isEmpty());
    PrintOutcome printed = PrintOutcome::printed();
    printed.done = printed.total = 2;
    printed.unit = Unit::copy;
    progress.end(single, printed);
    EXPECT_TRUE(resultShown(QStringLiteral("Printed 2 of 2 copies")));

    // Handed over to the printer or the library: Cancel stays where it was, disabled.
    const int handed = progress.begin([&] { ++stops; });
    progress.shape(handed, Unit::label, 4, 4);
    progress.step(handed, 4, PrintProgress::printingText(Unit::label, 4, 4));
    progress.handedOver(handed);
    settle();
    ASSERT_TRUE(newest() && newest()->cancel) << "its Cancel is still in view";
    EXPECT_TRUE(newest()->cancel->isDisabled());
    click(newest()->cancel);
    EXPECT_EQ(stops, 1);
    progress.end(handed, PrintOutcome::printed());

    // A failure says on which page.
    const int failing = progress.begin();
    progress.shape(failing, Unit::label, 4, 4);
    progress.step(failing, 1, PrintProgress::printingText(Unit::label, 2, 4));
    settle();
    EXPECT_FALSE(newest()->cancel) << "a job that cannot be stopped offers no Cancel";
    PrintOutcome failed = PrintOutcome::failed(QStringLiteral("Failed to send command"), true, 2);
    failed.done = 1;
    failed.total = 4;
    progress.end(failing, failed);
    EXPECT_EQ(newest()->text, QStringLiteral("Failed at label 2 of 4: Failed to send command"));
}

TEST_F(PrintProgressPanelTest, AJobThatEndedShrinksToItsResultLine)
{
    // The same result, once after a job of several pages that showed its bar and Cancel, once after a job of
    // one page that never did: the panel is as high for both, without the running job's room left over.
    using Unit = PrintOutcome::Unit;
    PrintOutcome printed = PrintOutcome::printed();
    printed.done = printed.total = 3;
    const auto heightOfResult = [&](int pages) {
        const int job = progress.begin([] {});
        progress.shape(job, Unit::label, 3, pages);
        progress.step(job, 1, PrintProgress::printingText(Unit::label, 2, 3));
        settle();
        progress.end(job, printed);
        settle();
        EXPECT_TRUE(resultShown(QStringLiteral("Printed 3 of 3 labels")));
        const int height = PrintProgressPanel::current()->height();
        clock->advance(PrintProgressPanel::kResultMs);
        settle();
        return height;
    };
    const int afterOnePage = heightOfResult(1);
    EXPECT_EQ(heightOfResult(3), afterOnePage);
}

TEST_F(PrintProgressPanelTest, AFailedJobStaysInViewUntilClosedWhileOtherResultsGoByThemselves)
{
    // A printer that went away while the user was at it is told whenever they look back; a job that printed
    // or was cancelled as asked says so for a moment.
    using Unit = PrintOutcome::Unit;
    PrintOutcome printed = PrintOutcome::printed();
    printed.done = printed.total = 3;
    PrintOutcome failed = PrintOutcome::failed(QStringLiteral("The printer \u201CTagwell Folder\u201D could not print the job"), true);
    failed.total = 3;
    const auto end = [&](const PrintOutcome &outcome) {
        const int job = progress.begin([] {});
        progress.shape(job, Unit::label, 3, 3);
        progress.step(job, 1, PrintProgress::printingText(Unit::label, 2, 3));
        settle();
        progress.end(job, outcome);
        settle();
        return job;
    };

    end(printed);
    ASSERT_TRUE(newest());
    EXPECT_FALSE(newest()->close) << "nothing to close: it goes by itself";
    clock->advance(PrintProgressPanel::kResultMs);
    settle();
    EXPECT_TRUE(shown().isEmpty());

    const int job = end(failed);
    clock->advance(10 * PrintProgressPanel::kResultMs);
    settle();
    ASSERT_TRUE(newest());
    EXPECT_EQ(newest()->id, job);
    EXPECT_EQ(newest()->text, failed.reason);
    ASSERT_TRUE(newest()->close);
    EXPECT_EQ(newest()->close->options().text, QStringLiteral("Close"));
    click(newest()->close);
    settle();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(PrintProgressPanel::current()->isVisible());
    EXPECT_FALSE(progress.job(job)) << "let go";
}

TEST_F(PrintProgressPanelTest, CancelHasRoomAroundItsWordInsideItsBorderInEveryLanguage)
{
    for (const char *code : {"en_US", "de_DE", "ru_RU", "ja_JP"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(AppSettings::language.set(QLatin1String(code)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        const int job = progress.begin([] {});
        progress.shape(job, PrintOutcome::Unit::label, 200, 200);
        progress.step(job, 2, PrintProgress::printingText(PrintOutcome::Unit::label, 3, 200));
        settle();
        const std::optional<PrintProgressPanel::Shown> line = newest();
        ASSERT_TRUE(line && line->cancel);
        const BNButton &cancel = *line->cancel;
        // The room inside its border, where the word is drawn.
        const int text = cancel.fontMetrics().horizontalAdvance(cancel.options().text);
        EXPECT_GE(cancel.contentRect().width(), text + 24) << cancel.options().text.toStdString();
        progress.forget(job);
    }
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}

class BluetoothProgressTest : public PrintProgressPanelTest {
protected:
    ScriptedPrinter printer;
    PrinterManager &manager = PrinterManager::instance();

    void SetUp() override
    {
        PrintProgressPanelTest::SetUp();
        PrinterUtil::init();
        PreviewPages::install(AppServices::application());
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        ASSERT_TRUE(printer.connect());
    }
    void TearDown() override
    {
        AppOverlay::setToastSink({});
        manager.disconnect();
        PrintProgressPanelTest::TearDown();
    }
};

TEST_F(BluetoothProgressTest, ASecondJobWaitsAndCancelStopsA200RowJobAfterAWholeLabel)
{
    printer.fake->latencyMs = 2000; // every chunk takes 40 ms on the quick clock
    printRows(200);
    ASSERT_TRUE(waitUntil([&] { return pageShown(200) >= 1; }));
    // A second job while the first runs is not started: the user is asked to wait.
    printRows(3);
    settle();
    EXPECT_TRUE(toasts.contains(QStringLiteral("Please wait..."))) << toasts.join(" | ").toStdString();
    EXPECT_EQ(shown().size(), 1) << "no second job to follow";
    dismissPreviewTemplateExcelDialog();
    settle();

    const int cancelledAt = cancelOnceUnderWay(200);
    ASSERT_TRUE(waitUntil([&] { return !manager.rendering() && printer.fake->pendingOperations() == 0; }));
    const QByteArray sent = printer.received();
    const qsizetype labels = sent.count("PRINT 1,1\r\n");
    EXPECT_LT(labels, 200);
    EXPECT_GE(labels, cancelledAt) << "the count shown never ran ahead of the printer";
    EXPECT_LE(labels, cancelledAt + 1) << "the page on its way when Cancel was pressed is the last";
    EXPECT_TRUE(resultShown(QStringLiteral("Cancelled: %1 of 200 labels sent").arg(labels))) << newest()->text.toStdString();
    // Every label begun was sent whole, and nothing follows the last one.
    EXPECT_EQ(sent.count("SIZE 40 mm,30 mm\r\n"), labels);
    EXPECT_TRUE(sent.endsWith("PRINT 1,1\r\n"));
}

TEST_F(BluetoothProgressTest, AJobThatRunsToItsEndSaysSo)
{
    printRows(3);
    ASSERT_TRUE(waitUntil([&] { return resultShown(QStringLiteral("Printed 3 of 3 labels")); }))
        << (newest() ? newest()->text.toStdString() : std::string("nothing shown"));
    EXPECT_EQ(printer.received().count("PRINT 1,1\r\n"), 3);
}

class FolderProgressTest : public PrintProgressPanelTest {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        PrintProgressPanelTest::SetUp();
        qputenv("TAGWELL_PRINT_FOLDER", folder.path().toUtf8());
        BOspry::setLibraryPath(QStringLiteral(BOSPRY_LIBRARY));
        PrinterUtil::init();
        PrinterUtil::printingCount = 0;
        PreviewPages::install(AppServices::application());
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Tagwell Folder"), QStringLiteral("Tagwell Folder")));
    }
    void TearDown() override
    {
        ASSERT_TRUE(waitUntil([] { return PrinterUtil::printingCount == 0; }));
        CurrentPrinter::instance().set(DeviceBean());
        PrintProgressPanelTest::TearDown();
    }
    QStringList pages() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
};

// The library prints a stream only once it ends with its last page: the job ends it with the page it made
// last, so what was handed over comes out, and the result names exactly that.
TEST_F(FolderProgressTest, CancelReportsThePagesWritten)
{
    printRows(200);
    const int shownAtCancel = cancelOnceUnderWay(200);
    EXPECT_GE(shownAtCancel, 2);
    ASSERT_TRUE(waitUntil([] { return PrinterUtil::printingCount == 0; }));
    const qsizetype written = pages().size();
    EXPECT_GE(written, shownAtCancel) << "the count shown never ran ahead of the library";
    EXPECT_LT(written, 200);
    EXPECT_TRUE(resultShown(QStringLiteral("Cancelled: %1 of 200 labels sent").arg(written)))
        << newest()->text.toStdString();

    // The printer is ready for the next job.
    printRows(3);
    ASSERT_TRUE(waitUntil([&] { return resultShown(QStringLiteral("Printed 3 of 3 labels")); }));
    EXPECT_EQ(pages().size(), written + 3);
}

TEST_F(FolderProgressTest, AJobThatRunsToItsEndSaysSo)
{
    printRows(3);
    ASSERT_TRUE(waitUntil([&] { return resultShown(QStringLiteral("Printed 3 of 3 labels")); }));
    EXPECT_EQ(pages().size(), 3);
    EXPECT_TRUE(progress.jobs().last().handedOver) << "the library had the whole job before it printed";
}
