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
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"

#include "preview_test_support.h"
#include "scripted_printer.h"

#include <gtest/gtest.h>
#include "support/wait_for_bus.h"
#include "support/wait_until.h"

#include <QDir>
#include <QTemporaryDir>

using namespace preview_test;

namespace print_progress_test {

class PrintProgressPanelTest : public DialogFixture {
protected:
    PrintProgress &progress = PrintProgress::instance();

    void SetUp() override
    {
        DialogFixture::SetUp();
        static const bool installed = [] {
            PrintProgressPanel::install();
            return true;
        }();
        (void)installed;
        // What earlier tests left ended is not this test's.
        for (const PrintProgress::Job &job : QList<PrintProgress::Job>(progress.jobs()))
            progress.forget(job.id);
    }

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
    bool resultShown(const char *key) const
    {
        const std::optional<PrintProgressPanel::Shown> line = newest();
        return line && line->text == en(key) && line->count.isEmpty() && line->bar < 0 && !line->cancel;
    }

    // Starts all rows of the data-row preview.
    void printRows(int count)
    {
        showPreviewTemplateExcelDialog(1, teaLabel(), QVariant::fromValue(teaRows(count)));
        settle();
        top<PreviewTemplateExcelPage>()->util().onSend();
    }
    // Waits until the panel shows the job past its first page of `count`, then presses its Cancel: the page
    // shown then, the one on its way to the printer.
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
        EXPECT_TRUE(waitUntil([&] { return resultShown("print_cancelled"); }));
        return page;
    }
};

} // namespace print_progress_test

using namespace print_progress_test;

TEST_F(PrintProgressPanelTest, FollowsAJobOfSeveralPagesToItsEndAndShowsAJobOfOnePageOnlyByItsResult)
{
    int stops = 0;
    const int job = progress.begin([&] { ++stops; });
    EXPECT_TRUE(shown().isEmpty()) << "nothing to follow before the first page";
    progress.step(job, 3, 200, PrintProgress::printingText(3, 200));
    settle();
    ASSERT_EQ(shown().size(), 1);
    PrintProgressPanel::Shown line = shown().first();
    EXPECT_EQ(line.text, QStringLiteral("A total of 200 copies, printing 3 copy"));
    EXPECT_EQ(line.count, QStringLiteral("3 of 200"));
    EXPECT_EQ(line.bar, 3);
    ASSERT_TRUE(line.cancel);
    EXPECT_FALSE(line.cancel->isDisabled());

    // Cancel asks once and then has nothing more to ask.
    click(line.cancel);
    click(shown().first().cancel);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(shown().first().cancel->isDisabled());

    progress.end(job, PrintOutcome::cancelled());
    EXPECT_TRUE(resultShown("print_cancelled"));
    clock->advance(PrintProgressPanel::kResultMs);
    settle();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(PrintProgressPanel::current()->isVisible());

    // One page: no bar and no Cancel while it prints, only how it ended.
    const int single = progress.begin([&] { ++stops; });
    progress.step(single, 1, 1, PrintProgress::printingText(1, 1));
    EXPECT_TRUE(shown().isEmpty());
    progress.end(single, PrintOutcome::printed());
    EXPECT_TRUE(resultShown("success_print"));

    // A failure says on which page.
    const int failing = progress.begin();
    progress.step(failing, 2, 4, PrintProgress::printingText(2, 4));
    settle();
    EXPECT_FALSE(newest()->cancel) << "a job that cannot be stopped offers no Cancel";
    progress.end(failing, PrintOutcome::failed(QStringLiteral("Failed to send command"), true, 2));
    EXPECT_EQ(newest()->text, QStringLiteral("Print failed on page 2 of 4"));
}

TEST_F(PrintProgressPanelTest, CancelHasRoomAroundItsWordInsideItsBorderInEveryLanguage)
{
    for (const char *code : {"en_US", "de_DE", "ru_RU", "ja_JP"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(AppSettings::language.set(QLatin1String(code)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        const int job = progress.begin([] {});
        progress.step(job, 3, 200, PrintProgress::printingText(3, 200));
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
    EXPECT_EQ(labels, cancelledAt) << "the page on its way when Cancel was pressed is the last";
    // Every label begun was sent whole, and nothing follows the last one.
    EXPECT_EQ(sent.count("SIZE 40 mm,30 mm\r\n"), labels);
    EXPECT_TRUE(sent.endsWith("PRINT 1,1\r\n"));
}

TEST_F(BluetoothProgressTest, AJobThatRunsToItsEndSaysSo)
{
    printRows(3);
    ASSERT_TRUE(waitUntil([&] { return resultShown("success_print"); }));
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

TEST_F(FolderProgressTest, CancelStopsA200RowJobBeforeTheLibraryPrintsIt)
{
    printRows(200);
    EXPECT_GE(cancelOnceUnderWay(200), 2);
    ASSERT_TRUE(waitUntil([] { return PrinterUtil::printingCount == 0; }));
    // An unfinished stream is dropped whole by the library: no label, and none cut short.
    EXPECT_TRUE(pages().isEmpty()) << pages().join(", ").toStdString();
}

TEST_F(FolderProgressTest, AJobThatRunsToItsEndSaysSo)
{
    printRows(3);
    ASSERT_TRUE(waitUntil([&] { return resultShown("success_print"); }));
    EXPECT_EQ(pages().size(), 3);
}
