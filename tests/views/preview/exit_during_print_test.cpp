// The exit asked while a data-row job prints on the scripted Bluetooth printer: what each answer leaves the
// printer with, when the job ends, and when the window closes.
#include "design/bn_alert_dialog.h"
#include "design/bn_alert_message_widget.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"
#include "views/main/app_channel.h"
#include "views/preview/template/excel/preview_template_excel_page.h"

#include "preview_test_support.h"
#include "scripted_printer.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

using namespace preview_test;

namespace {

// Prints ten rows from the preview page, asks the app to exit while labels are still going out,
// and compares what each answer leads to. The close hook takes the window's place: it counts the
// closes and notes the state of the printer at that moment, which the test reads once the wait is
// over. Jobs, printer connection and hooks are shared by the whole process, so SetUp forgets old
// jobs and TearDown empties the hooks before it takes the page and the printer away.
constexpr int kRows = 10;
// Counted in the received bytes to get the number of labels. It closes a label's data, so a label
// broken off midway is not counted.
const QByteArray kLabelEnd = QByteArrayLiteral("PRINT 1,1\r\n");

class ExitDuringAScriptedPrint : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Walks a copy of the list, so forgetting a job cannot disturb the loop.
        for (const PrintProgress::Job &job : QList<PrintProgress::Job>(PrintProgress::instance().jobs()))
            PrintProgress::instance().forget(job.id);
        PrinterUtil::init();
        PreviewPages::install(AppServices::application());
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        ASSERT_TRUE(printer.connect());
        // A finished future with no value in it lets the exit go on without a server to stop.
        AppChannel::setStopServer([] { return QtFuture::makeReadyFuture(std::optional<QString>()); });
        // What the printer holds, and whether a write is still on its way, at the moment the window closes.
        AppChannel::setCloseWindow([this] {
            ++windowCloses;
            labelsAtClose = printer.received().count(kLabelEnd);
            writingAtClose = printer.fake->pendingOperations() > 0;
        });
    }
    void TearDown() override
    {
        // The close hook reads this fixture's printer, so it goes first; nothing that closes
        // during the clean-up can reach it.
        AppChannel::setCloseWindow({});
        AppChannel::setStopServer({});
        dismissPreviewTemplateExcelDialog();
        settle();
        PrinterManager::instance().disconnect();
        CurrentPrinter::instance().set(DeviceBean());
        DialogFixture::TearDown();
    }

    std::optional<PrintProgress::Job> running() const
    {
        // Gives a copy of the first running job, so a caller waiting for progress has to ask again
        // for a newer count.
        const QList<PrintProgress::Job> jobs = PrintProgress::instance().running();
        return jobs.isEmpty() ? std::nullopt : std::optional(jobs.first());
    }
    BNAlertDialog *alert() { return top<BNAlertDialog>(); }
    QString alertText()
    {
        BNAlertMessageWidget *message = alert() ? alert()->findChild<BNAlertMessageWidget *>() : nullptr;
        return message ? message->text() : QString();
    }
    void press(BNDialogButtonType button)
    {
        BNAlertDialog *shown = alert();
        // A failure here leaves press() only; the test itself carries on after the call.
        ASSERT_NE(shown, nullptr);
        BNDialogActionBar *bar = shown->actionBar();
        click(button == BNDialogButtonType::negative    ? bar->negativeButton()
              : button == BNDialogButtonType::positive2 ? bar->positiveButton2()
                                                        : bar->positiveButton());
    }
    qsizetype labelsSent() const { return printer.received().count(kLabelEnd); }

    ScriptedPrinter printer;
    int windowCloses = 0;
    // -1 stands for no close seen yet, which 0 could not, as a window may close before any label
    // is out.
    qsizetype labelsAtClose = -1;
    bool writingAtClose = false;
};

TEST_F(ExitDuringAScriptedPrint, ExitDuringAJobWaitsForItsEndStopsItAfterAWholeLabelOrLeavesItPrinting)
{
    enum class Answer { wait, stop, cancel };
    struct Case {
        const char *name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"wait for the print", Answer::wait},
        {"stop the print and exit", Answer::stop},
        {"cancel", Answer::cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = labelsSent(); // what the cases before left with the printer
        windowCloses = 0;
        labelsAtClose = -1;
        printer.fake->latencyMs = 300; // every chunk takes a moment on the quick clock, so the job is under way
        showPreviewTemplateExcelDialog(1, teaLabel(), QVariant::fromValue(teaRows(kRows)));
        settle();
        top<PreviewTemplateExcelPage>()->util().onSend();
        // Two labels done out of ten, with the job still running, puts the exit question in the
        // middle of the print.
        ASSERT_TRUE(waitUntil([&] { return running() && running()->done >= 2; }));
        const QString prefix = QStringLiteral("A print is under way: ");

        const QFuture<void> exit = AppChannel::onExitApp();
        settle();
        ASSERT_TRUE(alertText().startsWith(prefix)) << alertText().toStdString();
        switch (c.answer) {
        case Answer::wait:
            press(BNDialogButtonType::positive);
            ASSERT_TRUE(waitUntil([&] { return windowCloses == 1; }));
            // The printer's record grows from case to case, so the labels of the earlier cases are
            // taken off first.
            EXPECT_EQ(labelsAtClose - before, kRows) << "every label reached the printer before the window closed";
            EXPECT_FALSE(writingAtClose);
            EXPECT_TRUE(PrintProgress::instance().jobs().last().outcome->ok());
            break;
        case Answer::stop: {
            press(BNDialogButtonType::positive2);
            ASSERT_TRUE(waitUntil([&] { return windowCloses == 1; }));
            EXPECT_FALSE(writingAtClose) << "the page on its way was finished first";
            // With 10 labels before this case and 14 at the close, the case sent 4: fewer than the
            // ten rows, and ended.done has to be 4 too.
            EXPECT_LT(labelsAtClose - before, kRows);
            const PrintOutcome ended = *PrintProgress::instance().jobs().last().outcome;
            EXPECT_EQ(ended.status, PrintOutcome::Status::cancelled);
            EXPECT_EQ(ended.done, labelsAtClose - before) << "the count is what reached the printer";
            EXPECT_TRUE(printer.received().endsWith(kLabelEnd)) << "no label was cut off";
            break;
        }
        case Answer::cancel:
            press(BNDialogButtonType::negative);
            settle();
            // The exit call is over as soon as the user cancels, although the job still prints;
            // the wait below is for the job.
            EXPECT_TRUE(exit.isFinished());
            ASSERT_TRUE(waitUntil([&] { return !running(); }));
            EXPECT_EQ(labelsSent() - before, kRows) << "the job went on";
            EXPECT_EQ(windowCloses, 0);
            break;
        }
        EXPECT_EQ(alert(), nullptr) << "no further question";
        dismissPreviewTemplateExcelDialog();
        settle();
    }
}

} // namespace
