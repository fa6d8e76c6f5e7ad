// Each preview's print: the exact entry-point calls for the cases a user meets, the checks before a print,
// the corrections of texts still being typed, page moves that render, and the PDF labels' bitmaps.
#include "support/edit_printer.h"
#include "views/preview/pdf/preview_pdf_page.h"
#include "views/preview/preview_number_cells.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"
#include "views/preview/template/serial/preview_template_serial_page.h"

#include "app/utils/app_limit.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_text_field.h"
#include "views/preview/preview_template_left_bar.h"
#include "views/preview/preview_template_right_bar.h"
#include "views/preview/preview_page_bar.h"
#include "fake_peripheral/scripted_printer.h"
#include "views/main/preview_template_title_bar.h"
#include "label_document/mivora_json.h"

#include "design/overlay_manager.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include "preview_test_support.h"
#include "support/wait_until.h"
#include "support/zxing_read.h"

#include <QPainter>

#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include <QDeadlineTimer>
#include <QPointer>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace preview_test;

namespace preview_pages_test {

// Opens each kind of preview dialog the way the application does and hands the test its page,
// whose util() takes the user's actions as direct calls. A test then compares the recorded
// entry-point calls, so what counts is the arguments a print hands over and not the output of a
// printer.
class Previews : public PreviewFixture {
protected:
    // Settles first, because the dialog has to be on top before it can be looked up by type. The
    // check is an EXPECT since ASSERT needs a function returning void, so a wrong page is reported
    // here and a null pointer goes back.
    template <class Page>
    Page *page()
    {
        settle();
        auto *shown = top<Page>();
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    PreviewTemplatePage *openSingle(const TemplateBean &bean = teaLabel())
    {
        showPreviewTemplateDialog(bean);
        return page<PreviewTemplatePage>();
    }
    // The first argument counts rows from 1: opening with 3 of ten rows shows "3 / 10". The rows
    // travel inside a QVariant holding exactly this list type.
    PreviewTemplateExcelPage *openRows(int first, const QList<LabelTemplateStoragePtr> &rows)
    {
        showPreviewTemplateExcelDialog(first, teaLabel(), QVariant::fromValue(rows));
        return page<PreviewTemplateExcelPage>();
    }
    PreviewTemplateSerialPage *openSerial(const TemplateBean &bean = teaLabel())
    {
        showPreviewTemplateSerialDialog(bean);
        return page<PreviewTemplateSerialPage>();
    }
    // Moves a page and waits for the screen to be rebuilt, which follows the page's render whether it
    // rendered or not.
    static void movePage(PreviewPagedUtil &util, const std::function<void()> &move)
    {
        // The preview's own callback is kept so that it still runs inside the counting one, and is
        // put back at the end: the wrapper refers to local variables that are gone once this
        // function returns.
        const std::function<void()> screen = util.updateUI;
        int rebuilt = 0;
        util.updateUI = [&] {
            ++rebuilt;
            if (screen)
                screen();
        };
        // Runs only after the counter is in place, so a rebuild that comes at once is counted too.
        // The move must be one that is accepted: a move past an end renders nothing, and the tests
        // call those directly instead of waiting here.
        move();
        EXPECT_TRUE(::waitUntil([&] { return rebuilt > 0; }));
        util.updateUI = screen;
    }
    // Sends and waits until the one-label print has been handed on or refused: whether it was. The preview
    // closes on sending, so its controller is gone by then.
    static std::optional<bool> sendOne(PreviewLabelUtil &util)
    {
        util.onSend();
        // The print starts once the check of its label came back, and the preview closes right after it: only
        // the queued calls that bring the check back are delivered here, not the closed preview's deletion,
        // so that the print's future is taken while the preview is still there.
        QPointer<PreviewLabelUtil> alive(&util);
        // A copy of a QFuture shares its state, so the result can still be read from this copy
        // after the preview and its util are deleted.
        QFuture<bool> printing = util.printing;
        const QDeadlineTimer deadline(60000);
        // An empty QFuture counts as cancelled, so the loop goes on until a real print has been
        // stored. The test of alive comes first and keeps a deleted util from being read; the
        // deadline ends the wait after 60 seconds.
        while (alive && (printing = alive->printing).isCanceled() && !deadline.hasExpired()) {
            // Gives the worker threads up to 10 ms to finish before the queued calls they posted
            // are delivered on this thread.
            QThreadPool::globalInstance()->waitForDone(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        waitFor(printing);
        // Three outcomes: true when the print was handed on, false when it was refused, and
        // nullopt when it had not finished by the end of the wait. Callers compare with
        // optional(false), so a print that hangs cannot pass for a refusal.
        return printing.isFinished() ? std::optional(printing.result()) : std::nullopt;
    }
    static QImage decoded(const std::optional<QByteArray> &bytes)
    {
        // One pixel format for each image lets two pictures be compared as a whole whatever format
        // their bytes were stored in. Absent bytes give a null image.
        return bytes ? QImage::fromData(*bytes).convertToFormat(QImage::Format_RGB32) : QImage();
    }
};

} // namespace preview_pages_test

using namespace preview_pages_test;

// The record asks for red in both rounds, so the switch opens on both times. What differs is the
// printed flag, which follows the printer: on a printer without red the switch stays on in the
// util but the call carries false.
TEST_F(Previews, SingleLabelPrintsTheHandedRecordAndTheTwoColourFlagOnlyWhereThePrinterHasIt)
{
    TemplateBean bean = teaLabel();
    bean.hasRed = true;
    for (const bool printerHasRed : {false, true}) {
        SCOPED_TRACE(printerHasRed);
        // Each round expects exactly one call, so the call of the round before has to go.
        calls.clear();
        // Set before the preview opens, so the left bar is built for the printer of this round.
        editPrinter([&](DeviceBean &printer) { printer.attribute.enable_red_black_print = printerHasRed; });
        PreviewTemplatePage *preview = openSingle(bean);
        EXPECT_TRUE(preview->util().redBlack) << "opens with the switch on for red content";
        EXPECT_EQ(preview->leftBar()->showsRedBlack(), printerHasRed);
        preview->util().copies.setText(QStringLiteral("7")); // still being typed: read as it is
        preview->util().onChangeMirror(2);
        preview->util().onChangeDirection(3);
        preview->util().onSend();
        checked();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].entry, "printTemplate");
        EXPECT_EQ(std::tuple(calls[0].copies, calls[0].mirror, calls[0].direction, calls[0].redBlack),
                  std::tuple(7, 2, 3, printerHasRed));
        // Mirror 2 and direction 3 travel beside the record as arguments; the picture handed over
        // is still the unturned one.
        EXPECT_EQ(calls[0].templateBean.printData, bean.printData);
        EXPECT_FALSE(checkPreviewTemplateDialog()) << "closes once the print is handed over";
    }
}

// The tea label is 40 mm wide and 30 mm high; direction 1 is a quarter turn, so the size reads 30
// × 40 afterwards.
TEST_F(Previews, AQuarterTurnSwapsTheSizeInTheInformationLine)
{
    PreviewTemplatePage *preview = openSingle();
    // Taken before the turn, so the last check can show that the line really changed.
    const QString upright = preview->rightBar()->titleBar()->shownText();
    preview->util().onChangeDirection(1);
    settle();
    EXPECT_EQ(preview->util().size(), QSizeF(30, 40));
    EXPECT_EQ(preview->rightBar()->titleBar()->shownText(), PreviewTemplateTitleBar::text("Tea", 1, 30, 40));
    EXPECT_NE(preview->rightBar()->titleBar()->shownText(), upright);
}

TEST_F(Previews, ALabelWiderThanThePrintHeadSaysSoBesideThePrinterWithTheSizeItPrintsAt)
{
    struct Case {
        double width, height;
        int direction;
        int head;
        bool bluetooth;
        const char *notice;
    };
    // The size in the notice is the label scaled to the head with the height rounded down: 100 ×
    // 40 on a 48 mm head gives 40 × 48 / 100 = 19.2, shown as 19, and on 72 mm 28.8, shown as 28.
    // Directions 1 and 3 swap the sides first, so 40 × 100 turned is treated as 100 × 40. An empty
    // text means that no notice is expected.
    const Case cases[] = {
        {100, 40, 0, 48, true, "The print head is 48 mm wide: this label prints at 48 × 19 mm"},
        {100, 40, 2, 72, true, "The print head is 72 mm wide: this label prints at 72 × 28 mm"},
        {100, 40, 1, 48, true, ""}, // turned, its 40 mm run across the head
        {40, 100, 1, 72, true, "The print head is 72 mm wide: this label prints at 72 × 28 mm"},
        {40, 100, 3, 48, true, "The print head is 48 mm wide: this label prints at 48 × 19 mm"},
        {48, 30, 0, 48, true, ""},   // as wide as the head
        {100, 40, 0, 0, true, ""},   // no limit known
        {100, 40, 0, 48, false, ""}, // a system printer lays its own pages out
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " turned " << c.direction << " head "
                                        << c.head << (c.bluetooth ? "" : " system"));
        editPrinter([&](DeviceBean &printer) { printer.bluetooth = c.bluetooth; });
        editPrinter([&](DeviceBean &printer) { printer.attribute.width_print_head_max = c.head; });
        TemplateBean bean = teaLabel();
        bean.width = c.width;
        bean.height = c.height;
        PreviewTemplatePage *preview = openSingle(bean);
        preview->util().onChangeDirection(c.direction);
        settle();
        // The expected texts hold the multiplication sign, which takes more than one byte in
        // UTF-8, so they are decoded as UTF-8 before comparing.
        EXPECT_EQ(preview->leftBar()->headNotice(), QString::fromUtf8(c.notice));
        // Closed in each round, so the next case opens a preview of its own with the next printer
        // and label.
        dismissPreviewTemplateDialog();
        settle();
    }
}

// The development printer the README starts the application with has a real 203-dpi head, so a label
// wider than it meets the notice there too.
TEST_F(Previews, TheDevelopmentPrinterHasAPrintHeadAndAWiderLabelMeetsItsNotice)
{
    // The path is built from the TAGWELL_FIXTURES environment variable, which must point at the
    // fixtures folder for this test to run.
    const fakeble::PrinterConfigRead read =
        fakeble::readPrinterConfig(qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/printer_203.json");
    // Stops the test here when the file cannot be read, because the optional is dereferenced
    // below.
    ASSERT_TRUE(read.config) << read.error.toStdString();
    editPrinter([&](DeviceBean &printer) {
        // Needed for the notice: a system printer lays out its own pages and gets none, even with
        // a head width set.
        printer.bluetooth = true;
        printer.attribute = *read.config;
    });
    TemplateBean bean = teaLabel();
    bean.width = 100;
    bean.height = 40;
    PreviewTemplatePage *preview = openSingle(bean);
    // With a head of 56 mm the height is 40 × 56 / 100 = 22.4, shown as 22.
    EXPECT_EQ(preview->leftBar()->headNotice(),
              QStringLiteral("The print head is 56 mm wide: this label prints at 56 × 22 mm"));
    dismissPreviewTemplateDialog();
    settle();
}

// Two different refusals: without a connection, sending opens the printer dialog over the preview;
// with a connected but busy printer it gives a toast. In both cases nothing is handed on and the
// preview stays open for another try.
TEST_F(Previews, NoUsablePrinterOpensThePrinterDialogAndABusyOneKeepsThePreviewOpen)
{
    editPrinter([&](DeviceBean &printer) { printer.bluetooth = true; }); // and not connected
    PreviewTemplatePage *preview = openSingle();
    EXPECT_FALSE(preview->util().printerUsable);
    preview->util().onSend();
    checked();
    EXPECT_TRUE(checkPrinterDialog());
    EXPECT_TRUE(checkPreviewTemplateDialog());
    EXPECT_TRUE(calls.isEmpty());
    // The user connects and the dialog closes with an answer: the printer settings become usable.
    status.connected = true;
    dismissPrinterDialog();
    settle();
    EXPECT_TRUE(preview->util().printerUsable);

    // The printer is connected by now, so this send gets past the connection check and is stopped
    // by the busy state alone.
    status.busy = true;
    preview->util().onSend();
    checked();
    EXPECT_TRUE(checkPreviewTemplateDialog());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(toasts.isEmpty());
}

TEST_F(Previews, APreviewShowsEachChangeOfItsPrinterAtOnce)
{
    // The page is built on a printer of its own rather than through the dialog, so the test can
    // change that printer directly. It is declared before the page and so destroyed after it,
    // which keeps the page's reference valid.
    CurrentPrinter printer;
    DeviceBean away(QStringLiteral("XY 100"), QStringLiteral("AA"));
    away.bluetooth = true; // and not connected
    printer.set(away);
    PreviewTemplatePage preview(printer, teaLabel());
    settle();
    EXPECT_FALSE(preview.util().printerUsable);
    // The page is never shown in a window here. isVisibleTo asks whether a label would be visible
    // if the page were, so a label that is hidden on purpose does not count.
    const auto shows = [&preview](const QString &text) {
        for (const QLabel *label : preview.findChildren<QLabel *>())
            if (label->text() == text && label->isVisibleTo(&preview))
                return true;
        return false;
    };
    EXPECT_FALSE(shows(QStringLiteral("Laser")));

    // This printer has no bluetooth flag set, so it is expected to become usable without any
    // connection step.
    printer.set(DeviceBean(QStringLiteral("Laser"), QStringLiteral("Laser")));
    waitUntil([&] { return preview.util().printerUsable; });
    EXPECT_TRUE(shows(QStringLiteral("Laser")));
}

// Texts are set and sent with no step in between that could tidy them, so the corrections have to
// happen in the send itself. The four calls are checked together at the end, in the order they
// were sent.
TEST_F(Previews, PrintCorrectsTextsStillBeingTyped)
{
    PreviewTemplatePage *single = openSingle();
    single->util().copies.setText(QStringLiteral("0"));
    single->util().onSend();
    checked();
    PreviewTemplateExcelPage *rows = openRows(1, teaRows(10));
    // Range 2 is the span between from and to; 0, the choice a preview opens with, is everything,
    // and 1 is the page on show.
    rows->util().onChangeRange(2);
    rows->util().from.setText(QStringLiteral("2"));
    rows->util().to.setText(QStringLiteral("25"));
    rows->util().copies.setText(QString());
    rows->util().onSend();
    checked();
    PreviewTemplateSerialPage *serial = openSerial();
    serial->util().serialCount.setText(QStringLiteral("10"));
    // Stands for the edit of the count: the pages and the limits of the range follow it, so it
    // comes before the range is chosen.
    serial->util().onSerialChange();
    serial->util().onChangeRange(2);
    serial->util().from.setText(QStringLiteral("0"));
    serial->util().to.setText(QStringLiteral("4"));
    serial->util().onSend();
    checked();
    // A new preview for the next case, as the page before it has already been sent.
    serial = openSerial();
    serial->util().serialCount.setText(QStringLiteral("12345"));
    serial->util().onSerialChange();
    serial->util().onSend();
    checked();

    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].copies, 1) << "\"0\" copies";
    EXPECT_EQ(calls[1].entry, "printTemplateExcel");
    EXPECT_EQ(calls[1].copies, 1) << "empty copies";
    // The span 2 to 25 ends at the last row, 10, and 10 - 2 + 1 leaves 9 rows.
    EXPECT_EQ(calls[1].rows.size(), 9) << "row 25 of 10 is row 10";
    EXPECT_EQ(std::tuple(calls[2].entry, calls[2].first, calls[2].last),
              std::tuple(QStringLiteral("printTemplateSerial"), 1, 4))
        << "serial 0 is serial 1";
    EXPECT_EQ(std::tuple(calls[3].entry, calls[3].first, calls[3].last),
              std::tuple(QStringLiteral("printTemplateSerial"), 1, 10000))
        << "a serial count above 10000 is 10000";
}

// Three cases take two entry points: a single row goes to printTemplate, with the ready picture if
// it is the only row and with a fresh render if it is picked from several, while more rows go to
// printTemplateExcel.
TEST_F(Previews, DataRowsGoThroughTheRoadTheirRangeAsks)
{
    const QList<LabelTemplateStoragePtr> ten = teaRows(10);
    const TemplateBean bean = teaLabel();

    PreviewTemplateExcelPage *one = openRows(1, teaRows(1));
    // The cell may be missing or merely hidden; either is right when there is nothing to choose
    // from.
    EXPECT_FALSE(one->leftBar()->rangeCell() && one->leftBar()->rangeCell()->isVisibleTo(one));
    EXPECT_FALSE(one->leftBar()->copiesCell()->showsCollate());
    one->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].entry, "printTemplate");
    EXPECT_EQ(calls[0].templateBean.printData, bean.printData) << "one row prints the record as handed over";

    // Rows 2 to 5 with collate and two copies.
    PreviewTemplateExcelPage *rows = openRows(1, ten);
    rows->util().copies.setText(QStringLiteral("2"));
    rows->util().onChangeRange(2);
    // Choosing the span fills in the whole range first, so a user who changes only one end still
    // has a valid other end.
    EXPECT_EQ(std::pair(rows->util().from.text(), rows->util().to.text()), std::pair(QStringLiteral("1"), QStringLiteral("10")));
    rows->util().from.setText(QStringLiteral("2"));
    rows->util().to.setText(QStringLiteral("5"));
    rows->util().onCollate();
    settle();
    EXPECT_TRUE(rows->leftBar()->copiesCell()->showsCollate());
    rows->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].entry, "printTemplateExcel");
    EXPECT_TRUE(calls[1].collate);
    EXPECT_EQ(calls[1].copies, 2);
    // mid counts from 0: offset 1 is row 2, and four entries from there reach row 5.
    EXPECT_EQ(calls[1].rows, ten.mid(1, 4));

    // All ten, whatever from and to hold, in two colours as the switch asks.
    editPrinter([&](DeviceBean &printer) { printer.attribute.enable_red_black_print = true; });
    rows = openRows(1, ten);
    // The range is left at its opening choice of everything, so these two texts must have no
    // effect on the rows that print.
    rows->util().from.setText(QStringLiteral("3"));
    rows->util().to.setText(QStringLiteral("4"));
    rows->util().onRedBlack(true);
    rows->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[2].rows, ten);
    EXPECT_TRUE(calls[2].redBlack);
    // Put back, so the last case runs on a printer without red again.
    editPrinter([&](DeviceBean &printer) { printer.attribute.enable_red_black_print = false; });

    // Rows 4 to 4: row 4 alone, rendered on white, through the single-label road.
    rows = openRows(1, ten);
    rows->util().onChangeRange(2);
    rows->util().from.setText(QStringLiteral("4"));
    rows->util().to.setText(QStringLiteral("4"));
    rows->util().onSend();
    // Row 4 has to be rendered before it can be handed on, so the test waits for the call itself,
    // the fourth after the three above.
    waitUntil([&] { return calls.size() == 4; });
    EXPECT_EQ(calls[3].entry, "printTemplate");
    // Reading the barcode back from the picture proves that row 4 was rendered, and not the ready
    // picture of the record sent again.
    EXPECT_EQ(barcodeOf(decoded(calls[3].templateBean.printData)), "Tea 4");
    EXPECT_EQ(bean.printData, teaLabel().printData) << "the copy carries the row, the record is untouched";
}

TEST_F(Previews, PagingRendersItsRowAndARowThatFailsKeepsThePictureAndPrintsNothing)
{
    QList<LabelTemplateStoragePtr> rows = teaRows(10);
    // Rows are shown from 1 but stored from 0, so entry 4 is the fifth page.
    rows[4] = nullptr; // row 5 cannot be rendered
    PreviewTemplateExcelPage *preview = openRows(3, rows);
    EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "3 / 10");
    EXPECT_EQ(preview->util().shownImage, teaLabel().editCoverData) << "the editor's image first";
    preview->util().onNextPage();
    EXPECT_EQ(preview->util().current, 4) << "the page moves before the render";
    // The picture differs from the editor's image only once row 4 is rendered, which makes the
    // change a usable sign that the render is done.
    waitUntil([&] { return preview->util().shownImage != teaLabel().editCoverData; });
    const auto row4 = preview->util().shownImage;
    EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "4 / 10");

    // Row 5 leaves the picture as it was, so there is no change of picture to wait for; the
    // rebuild of the screen is the sign instead.
    movePage(preview->util(), [&] { preview->util().onNextPage(); });
    EXPECT_EQ(preview->util().current, 5);
    EXPECT_EQ(preview->util().shownImage, row4);

    // Prints only the page on show, which is the row that cannot be rendered.
    preview->util().onChangeRange(1);
    EXPECT_EQ(sendOne(preview->util()), std::optional(false)) << "the render ended and nothing was handed on";
    EXPECT_TRUE(calls.isEmpty());
    // The preview closes on sending even though the render fails and nothing is printed.
    EXPECT_FALSE(checkPreviewTemplateExcelDialog());
}

TEST_F(Previews, PagingStopsAtBothEnds)
{
    PreviewTemplateExcelPage *preview = openRows(3, teaRows(3));
    PreviewTemplateExcelUtil &util = preview->util();
    EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "3 / 3");
    // A move past an end is refused at once: nothing renders and the page stays.
    for (const auto &move : {&PreviewPagedUtil::onNextPage, &PreviewPagedUtil::onLastPage}) {
        (util.*move)();
        // Can be checked straight after the call, with no wait, because a refused move changes
        // nothing later either.
        EXPECT_EQ(util.current, 3);
        EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "3 / 3");
    }
    // Going from page 3 to page 1 is a real move, so its render must be over before the refusals
    // at the front are tried.
    movePage(util, [&] { util.onFirstPage(); });
    for (const auto &move : {&PreviewPagedUtil::onPrePage, &PreviewPagedUtil::onFirstPage}) {
        (util.*move)();
        EXPECT_EQ(util.current, 1);
        EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "1 / 3");
    }
}

// A count of one takes the single-label road with the picture as handed over; a larger count hands
// on the first and last number of the series.
TEST_F(Previews, SerialNumbersPrintOneByOneOrAsASeries)
{
    PreviewTemplateSerialPage *serial = openSerial();
    EXPECT_FALSE(serial->leftBar()->rangeCell() && serial->leftBar()->rangeCell()->isVisibleTo(serial));
    serial->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].entry, "printTemplate") << "one serial value prints the record as handed over";

    serial = openSerial();
    serial->util().serialCount.setText(QStringLiteral("5"));
    serial->util().onSerialChange();
    settle();
    EXPECT_EQ(serial->rightBar()->pageBar()->pageText(), "1 / 5");
    ASSERT_NE(serial->leftBar()->rangeCell(), nullptr);
    EXPECT_TRUE(serial->leftBar()->rangeCell()->isVisibleTo(serial));
    serial->util().onLastPage();
    // Until the fifth value is rendered the picture is still the editor's, so this waits for the
    // real one before it is kept for comparison.
    waitUntil([&] { return serial->util().shownImage != teaLabel().editCoverData; });
    EXPECT_EQ(serial->util().current, 5);
    const auto fifth = serial->util().shownImage;
    // A new count starts the pages again but keeps the picture until the next move.
    serial->util().serialCount.setText(QStringLiteral("8"));
    serial->util().onSerialChange();
    settle();
    EXPECT_EQ(serial->rightBar()->pageBar()->pageText(), "1 / 8");
    EXPECT_EQ(serial->util().shownImage, fifth);

    serial->util().onChangeRange(2);
    // The span is filled from the new count of 8 and not from the 5 used before.
    EXPECT_EQ(std::pair(serial->util().from.text(), serial->util().to.text()), std::pair(QStringLiteral("1"), QStringLiteral("8")));
    serial->util().from.setText(QStringLiteral("2"));
    serial->util().to.setText(QStringLiteral("4"));
    serial->util().copies.setText(QStringLiteral("3"));
    serial->util().onCollate();
    serial->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 2);
    const PrintCall &series = calls[1];
    EXPECT_EQ(series.entry, "printTemplateSerial");
    EXPECT_EQ(std::tuple(series.collate, series.copies, series.last, series.first), std::tuple(true, 3, 4, 2));
}

// A count the job would cap is capped as it is typed and the cell says the limit, so the pages the preview
// counts are the labels that print: 20000 serial numbers showed "1 / 20000" and printed 10000.
TEST_F(Previews, PrintedCountIsCappedWhereItIsTypedAndSaid)
{
    PreviewTemplateSerialPage *serial = openSerial();
    const QString said = LocaleTextUtil::text(QStringLiteral("print_count_at_most")).arg(PreviewNumberRules::maximum);
    // Types with real key events, since the cap has to act on each key and not only on a finished
    // text. Selecting everything first makes the first key replace the old number instead of
    // adding to it.
    const auto type = [&](PreviewNumCell *cell, const char *text) {
        QLineEdit *entry = cell->field()->lineEdit();
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromLatin1(text));
        settle();
    };
    PreviewNumCell *count = serial->leftBar()->serialCell();
    ASSERT_NE(count, nullptr);
    type(count, "20000");
    // The first four keys give 2000, which is within the limit; the fifth makes 20000, which is
    // cut to 10000.
    EXPECT_EQ(serial->util().serialCount.text(), QStringLiteral("10000"));
    EXPECT_TRUE(count->notice()->isVisibleTo(serial));
    EXPECT_EQ(count->notice()->text(), said);
    EXPECT_EQ(serial->rightBar()->pageBar()->pageText(), QStringLiteral("1 / 10000"));
    // The page range follows the capped count whole, with no word of a cap of its own: typed key by key, its
    // last page once stopped at the count typed before ("2000") and said so.
    ASSERT_NE(serial->leftBar()->rangeCell(), nullptr);
    // Equal to the new count, which shows that the end of the range was not left at the 2000 that
    // stood there one key earlier.
    EXPECT_EQ(serial->util().to.text(), QStringLiteral("10000"));
    EXPECT_FALSE(serial->leftBar()->rangeCell()->notice()->isVisibleTo(serial));
    // A count within the limit is taken as typed and the word about the cap goes.
    type(count, "9999");
    EXPECT_FALSE(count->notice()->isVisibleTo(serial));
    EXPECT_EQ(serial->rightBar()->pageBar()->pageText(), QStringLiteral("1 / 9999"));
    // Already over the limit at the fifth digit, so the sixth key meets a capped text and must
    // leave it at 10000 as well.
    type(count, "123456");
    EXPECT_EQ(serial->util().serialCount.text(), QStringLiteral("10000"));
    EXPECT_EQ(serial->rightBar()->pageBar()->pageText(), QStringLiteral("1 / 10000"));

    // Copies the same; a range's last serial value no further than the count.
    PreviewNumCell *copies = serial->leftBar()->copiesCell();
    type(copies, "20000");
    EXPECT_EQ(serial->util().copies.text(), QStringLiteral("10000"));
    EXPECT_EQ(copies->notice()->text(), said);
    serial->util().onChangeRange(2);
    settle();
    PreviewRangeCell *range = serial->leftBar()->rangeCell();
    ASSERT_NE(range, nullptr);
    QLineEdit *to = range->toField()->lineEdit();
    to->setFocus();
    to->selectAll();
    // The count is 10000 at this point, so the end of the range stops there and its cell shows the
    // same words as the other two.
    QTest::keyClicks(to, QStringLiteral("12000"));
    EXPECT_EQ(serial->util().to.text(), QStringLiteral("10000"));
    EXPECT_TRUE(range->notice()->isVisibleTo(serial));
    EXPECT_EQ(range->notice()->text(), said);

    // Back to everything, so the call must run from 1 to the count whatever the range fields hold.
    serial->util().onChangeRange(0);
    serial->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(std::tuple(calls[0].entry, calls[0].first, calls[0].last, calls[0].copies),
              std::tuple(QStringLiteral("printTemplateSerial"), 1, 10000, 10000));
}

TEST_F(Previews, ASerialIndexThatFailsKeepsThePictureAndPrintsNothing)
{
    TemplateBean broken = teaLabel();
    // The text cannot be parsed as a label, so each render from it fails, while the cover picture
    // in the record stays usable.
    broken.editJsonString = QByteArrayLiteral("{ not a label");
    PreviewTemplateSerialPage *serial = openSerial(broken);
    // More than one value is needed, since otherwise there is no second page to move to.
    serial->util().serialCount.setText(QStringLiteral("3"));
    serial->util().onSerialChange();
    // A failed render leaves the picture alone, so the rebuild of the screen is what tells that it
    // is over.
    movePage(serial->util(), [&] { serial->util().onNextPage(); });
    EXPECT_EQ(serial->util().current, 2);
    EXPECT_EQ(serial->util().shownImage, broken.editCoverData);
    serial->util().onChangeRange(1);
    EXPECT_EQ(sendOne(serial->util()), std::optional(false)) << "the render ended and nothing was handed on";
    EXPECT_TRUE(calls.isEmpty());
}

namespace {

// Builds a job of labels on 40 × 30 mm paper with the given effect as its printIndex. Each page
// has a grey of its own, so its image bytes also tell the tests which label they are looking at.
HomePdfPreviewBean pdfJob(int labels, qint64 effect)
{
    HomePdfPreviewBean job;
    job.file.name = QStringLiteral("boxes.pdf");
    job.setting.paperWidth = 40;
    job.setting.paperHeight = 30;
    job.setting.printIndex = effect;
    for (int at = 0; at < labels; ++at) {
        // Greys from light to dark: the threshold at 150 turns each wholly white or wholly black.
        QImage page(80, 60, QImage::Format_RGB32);
        // The greys run 100, 120, 140, 160 and so on, so the first three labels fall below 150 and
        // the later ones above it. At most 8 labels fit: a ninth would ask for 260, beyond the
        // colour range of 0 to 255.
        page.fill(QColor(100 + at * 20, 100 + at * 20, 100 + at * 20));
        job.images << HomePdfDetailBean(PdfImageUtil::covertImage(page));
    }
    return job;
}

} // namespace

TEST_F(Previews, PdfLabelsPrintAllOneOrASpanAndEachBitmapIsMadeOnce)
{
    const HomePdfPreviewBean job = pdfJob(7, 0);
    showPreviewPdfDialog(QVariant::fromValue(job));
    auto *preview = page<PreviewPdfPage>();
    PreviewPdfUtil &util = preview->util();
    // Has to be over before makeBitmap is replaced below, so that the first label is not counted
    // among the made ones.
    waitUntil([&] { return !util.labels[0].needPrint; }); // the first label's bitmap is made on the first show
    // makeBitmap runs on a worker thread while the list belongs to the test, so each append is
    // made under this lock.
    QMutex madeLock;
    QList<QByteArray> made; // the labels whose bitmaps were made, by their page image
    util.makeBitmap = [&](HomePdfDetailBean &label, const HomePdfSettingBean &settings) {
        const QMutexLocker locked(&madeLock);
        made << label.editData;
        return PdfImageUtil::print_pdf_dealImageData(label, settings);
    };
    // The modal overlay keeps the user from paging on while a label is made.
    for (void (PreviewPdfUtil::*move)() : {&PreviewPdfUtil::onNextPage, &PreviewPdfUtil::onNextPage,
                                           &PreviewPdfUtil::onPrePage, &PreviewPdfUtil::onNextPage,
                                           &PreviewPdfUtil::onFirstPage, &PreviewPdfUtil::onNextPage,
                                           &PreviewPdfUtil::onNextPage}) {
        (util.*move)();
        // Waits for the bitmap and for the overlay to go, since the next move stands for a user
        // who can only click once the overlay is down.
        waitUntil([&] { return !util.labels[util.current - 1].needPrint && !OverlayManager::instance().loadingView(); });
    }
    // The moves visit pages 2, 3, 2, 3, 1, 2 and 3, yet only labels 2 and 3 are made, once each,
    // in that order. Label 1 was ready before the recording began.
    EXPECT_EQ(made, QList<QByteArray>({job.images[1].editData, job.images[2].editData}))
        << "paging back to a label shows it at once";
    EXPECT_EQ(util.shownImage(), util.labels[2].printData);
    EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "3 / 7");

    util.onSend();
    checked();
    ASSERT_EQ(calls.size(), 1);
    // All seven are handed over although only three were ever paged to and had their bitmaps made.
    EXPECT_EQ(calls[0].labels.size(), 7);
    EXPECT_EQ(calls[0].fileName, "boxes.pdf");

    showPreviewPdfDialog(QVariant::fromValue(pdfJob(7, 0)));
    preview = page<PreviewPdfPage>();
    preview->util().onChangeRange(2);
    preview->util().from.setText(QStringLiteral("2"));
    preview->util().to.setText(QStringLiteral("2"));
    preview->util().onSend();
    checked();
    ASSERT_EQ(calls.size(), 2);
    ASSERT_EQ(calls[1].labels.size(), 1);
    // The job is built again for the comparison; the same grey gives the same bytes, and index 1
    // is the second label.
    EXPECT_EQ(calls[1].labels[0].editData, pdfJob(7, 0).images[1].editData);

    showPreviewPdfDialog(QVariant::fromValue(pdfJob(1, 0)));
    preview = page<PreviewPdfPage>();
    EXPECT_FALSE(preview->leftBar()->rangeCell() && preview->leftBar()->rangeCell()->isVisibleTo(preview));
    EXPECT_EQ(preview->rightBar()->pageBar()->pageText(), "") << "no page navigation for one label";
}

TEST_F(Previews, PdfBitmapsAreMadeOnAWorkerWhileTheOverlayShows)
{
    showPreviewPdfDialog(QVariant::fromValue(pdfJob(2, 0)));
    PreviewPdfUtil &util = page<PreviewPdfPage>()->util();
    // The first label must be finished before makeBitmap is replaced, or its own making could run
    // into the blocking version.
    waitUntil([&] { return !util.labels[0].needPrint && !OverlayManager::instance().loadingView(); });
    // Starts with nothing to acquire, so the worker stops inside makeBitmap until the test
    // releases it. That holds the state in between long enough to be checked.
    QSemaphore release;
    // Written on the worker and read on the test's thread, hence atomic.
    std::atomic<QThread *> madeOn = nullptr;
    util.makeBitmap = [&](HomePdfDetailBean &label, const HomePdfSettingBean &settings) {
        // Stored before the worker blocks, because the test waits for this value and releases the
        // worker only afterwards.
        madeOn = QThread::currentThread();
        release.acquire();
        return PdfImageUtil::print_pdf_dealImageData(label, settings);
    };
    util.onNextPage();
    // While the worker holds the bitmap, the event loop runs: the overlay is up and the label not shown yet.
    waitUntil([&] { return madeOn.load() && OverlayManager::instance().loadingView(); });
    EXPECT_NE(madeOn.load(), QThread::currentThread());
    EXPECT_FALSE(util.shownImage());
    // Lets the worker finish; without this the label would stay unfinished and the wait below
    // could not be met.
    release.release();
    waitUntil([&] { return !util.labels[1].needPrint && !OverlayManager::instance().loadingView(); });
    EXPECT_EQ(util.shownImage(), util.labels[1].printData);
}

TEST_F(Previews, TheOriginalImageEffectShowsTheBitmapThroughTheThresholdAt150)
{
    // Effect 2 shows the bitmap through the threshold, while effect 1 is the counterpart that
    // shows the bitmap unchanged.
    for (const qint64 effect : {qint64(2), qint64(1)}) {
        SCOPED_TRACE(effect);
        showPreviewPdfDialog(QVariant::fromValue(pdfJob(3, effect)));
        PreviewPdfUtil &util = page<PreviewPdfPage>()->util();
        waitUntil([&] { return !util.labels[0].needPrint; });
        const QImage bitmap = decoded(util.labels[0].printData);
        const QImage shown = decoded(util.shownImage());
        ASSERT_FALSE(shown.isNull());
        if (effect == 2) {
            // Every pixel is black or white, by its grey against 150.
            for (int y = 0; y < bitmap.height(); y += 7)
                for (int x = 0; x < bitmap.width(); x += 7) {
                    const int grey = qGray(bitmap.pixel(x, y));
                    // The border belongs to white: a grey of 149 becomes 0 and 150 becomes 255.
                    // Every seventh pixel in each direction is sampled.
                    EXPECT_EQ(qGray(shown.pixel(x, y)), grey >= 150 ? 255 : 0) << x << "," << y << " grey " << grey;
                }
            EXPECT_FALSE(util.labels[0].needPreview);
        } else {
            EXPECT_EQ(shown, bitmap);
        }
        // Closed at the end of each round, so the next effect opens in a preview of its own.
        dismissPreviewPdfDialog();
        settle();
    }
}
