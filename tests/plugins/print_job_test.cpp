// Print jobs on the scripted printer: progress texts, a failing write, the first-success action, data
// rows and their prefetch, PDF pages in one or more columns, replies and queries, the wake lock on every
// end, transparent images and long ESC feeds.
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "async/future_await.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "print_test_support.h"
#include "support/edit_printer.h"
#include "utils/printer_util.h"
#include "label_document/mivora_json.h"

#include "../app/app_test_env.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <zint.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include "app/utils/locale_text_util.h"
#include "label_document/label_print_check.h"
#include "support/wait_for_bus.h"
#include "support/wait_until.h"

#include <QPromise>

using namespace printtest;

class CountingWakeLock : public WakeLock {
public:
    int held = 0;
    int taken = 0;
    class CountedHold : public Hold {
    public:
        explicit CountedHold(CountingWakeLock &lock) : lock_(lock) { ++lock_.held; }
        ~CountedHold() override { --lock_.held; }

    private:
        CountingWakeLock &lock_;
    };
    std::unique_ptr<Hold> hold() override
    {
        ++taken;
        return std::make_unique<CountedHold>(*this);
    }
};

// The quick clock, counting the callbacks the printer asks of it: each is a turn of the event loop in which an
// answer reaches the road.
class AnswerCountingClock : public nubo::BleClock {
public:
    explicit AnswerCountingClock(std::shared_ptr<fakeble::QuickBleClock> clock) : clock_(std::move(clock)) {}
    void after(int ms, QObject *context, std::function<void()> fn) override
    {
        if (context && context == printer)
            ++answers;
        clock_->after(ms, context, std::move(fn));
    }
    QObject *printer = nullptr;
    int answers = 0;

private:
    std::shared_ptr<fakeble::QuickBleClock> clock_;
};

namespace {

PrintBean label(const QImage &image, double width = 40, double height = 30)
{
    PrintBean page;
    page.width = width;
    page.height = height;
    page.pageImage = image;
    return page;
}

HomePdfSettingBean pdfSettings(qint64 columns)
{
    HomePdfSettingBean settings;
    settings.paper_ai = false;
    settings.paperWidth = 40;
    settings.paperHeight = 30;
    settings.columnCount = columns;
    settings.column_gap = 2;
    return settings;
}

// The colour of each bitmap sent, in order: B for an all-black label, W for an all-white one (uncompressed
// TSPL rows are inverted, 0 = black).
QString bitmapColours(const QByteArray &bytes)
{
    QString colours;
    for (qsizetype at = bytes.indexOf("BITMAP "); at >= 0; at = bytes.indexOf("BITMAP ", at + 1)) {
        qsizetype comma = at;
        for (int field = 0; field < 5; ++field) // x, y, width, height, mode
            comma = bytes.indexOf(',', comma + 1);
        colours += bytes.at(comma + 1) == '\0' ? 'B' : 'W';
    }
    return colours;
}

// A stream's commands with the rows of each uncompressed bitmap cut out, and those rows (0 = black) with their
// width in bytes.
struct SplitBitmaps {
    QByteArray commands;
    QList<QPair<int, QByteArray>> rows;
};

SplitBitmaps splitBitmaps(const QByteArray &bytes)
{
    SplitBitmaps split;
    qsizetype from = 0;
    for (qsizetype at = bytes.indexOf("BITMAP ", from); at >= 0; at = bytes.indexOf("BITMAP ", from)) {
        const QList<QByteArray> fields = bytes.mid(at + 7, 40).split(','); // x, y, width, height, mode, ...
        qsizetype comma = at;
        for (int field = 0; field < 5; ++field)
            comma = bytes.indexOf(',', comma + 1);
        const int width = fields.value(2).toInt();
        const qsizetype length = qsizetype(width) * fields.value(3).toInt();
        split.commands += bytes.mid(from, comma + 1 - from);
        split.rows.append({width, bytes.mid(comma + 1, length)});
        from = comma + 1 + length;
    }
    split.commands += bytes.mid(from);
    return split;
}

// Of the dots where two bitmaps of the same label differ: how many, and how many of them lie where the label,
// drawn fine, has no edge (the area of the dot and its neighbours all one side of the threshold).
QPair<int, int> differingDots(const QPair<int, QByteArray> &first, const QPair<int, QByteArray> &second,
                              const QImage &fine)
{
    const int width = first.first * 8;
    const int height = int(first.second.size() / std::max(1, first.first));
    const auto black = [&](const QByteArray &rows, int x, int y) {
        return !(uchar(rows.at(qsizetype(y) * first.first + x / 8)) & (0x80 >> (x % 8)));
    };
    const auto edgeAround = [&](int x, int y) {
        const int left = std::max(0, (x - 1) * fine.width() / width);
        const int right = std::min(fine.width(), (x + 2) * fine.width() / width + 1);
        const int top = std::max(0, (y - 1) * fine.height() / height);
        const int bottom = std::min(fine.height(), (y + 2) * fine.height() / height + 1);
        bool dark = false, light = false;
        for (int fy = top; fy < bottom; ++fy)
            for (int fx = left; fx < right; ++fx) {
                const QRgb p = fine.pixel(fx, fy);
                (qRed(p) + qGreen(p) + qBlue(p) < 3 * PrinterManager::defaultThreshold ? dark : light) = true;
            }
        return dark && light;
    };
    int differing = 0;
    int inside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (black(first.second, x, y) == black(second.second, x, y))
                continue;
            ++differing;
            inside += edgeAround(x, y) ? 0 : 1;
        }
    return {differing, inside};
}

// The width in bytes and the height in dots of each bitmap sent, in order.
QStringList bitmapSizes(const QByteArray &bytes)
{
    QStringList sizes;
    for (qsizetype at = bytes.indexOf("BITMAP "); at >= 0; at = bytes.indexOf("BITMAP ", at + 1)) {
        const QList<QByteArray> fields = bytes.mid(at + 7, 40).split(','); // x, y, width, height, ...
        sizes << QString::fromLatin1(fields.value(2) + 'x' + fields.value(3));
    }
    return sizes;
}

std::atomic<int> zintEncodes{0};

} // namespace

// This program's encoder entry stands in front of the barcode library's, counting the symbols encoded.
extern "C" int ZBarcode_Encode(struct zint_symbol *symbol, const unsigned char *source, int length)
{
    using Encode = int (*)(struct zint_symbol *, const unsigned char *, int);
    static const auto real = reinterpret_cast<Encode>(dlsym(RTLD_NEXT, "ZBarcode_Encode"));
    ++zintEncodes;
    return real(symbol, source, length);
}

namespace {

// The threads that opened a font face since the last reset, as this program's entries in front of the font
// library's note them.
struct FaceOpens {
    std::mutex lock;
    std::set<std::thread::id> threads;
    int count = 0;
};

FaceOpens &faceOpens()
{
    static FaceOpens opens;
    return opens;
}

void noteFaceOpen()
{
    FaceOpens &opens = faceOpens();
    const std::lock_guard held(opens.lock);
    opens.threads.insert(std::this_thread::get_id());
    ++opens.count;
}

} // namespace

extern "C" int FT_New_Face(void *library, const char *path, long index, void **face)
{
    using Open = int (*)(void *, const char *, long, void **);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "FT_New_Face"));
    noteFaceOpen();
    return real(library, path, index, face);
}

extern "C" int FT_New_Memory_Face(void *library, const unsigned char *data, long size, long index, void **face)
{
    using Open = int (*)(void *, const unsigned char *, long, long, void **);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "FT_New_Memory_Face"));
    noteFaceOpen();
    return real(library, data, size, index, face);
}

// The suite is named after the job type it tests, which this namespace keeps apart from it.
namespace print_job_test {

class PrintJob : public ::testing::Test {
protected:
    std::shared_ptr<fakeble::QuickBleClock> clock = std::make_shared<fakeble::QuickBleClock>();
    std::shared_ptr<AnswerCountingClock> answerClock = std::make_shared<AnswerCountingClock>(clock);
    std::shared_ptr<fakeble::FakeBleCentral> fake = std::make_shared<fakeble::FakeBleCentral>(answerClock);
    std::shared_ptr<CountingWakeLock> wakeLock = std::make_shared<CountingWakeLock>();
    PrinterManager &manager = PrinterManager::instance();
    QStringList statuses;
    QStringList toasts;
    EventSubscription progress;

    void SetUp() override
    {
        app_test::dataRoot();
        answerClock->printer = fake.get();
        fake->addPeripheral(fakeble::labelPrinter("AA", "P1"));
        nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
        manager.setClock(clock);
        manager.setWakeLock(wakeLock);
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "P1", -40}));
        ASSERT_TRUE(waitUntil([&] { return connecting.isFinished(); }));
        ASSERT_TRUE(connecting.result());
        progress = eventBus().on<PrinterLoadingRefreshEvent>(
            [this](const PrinterLoadingRefreshEvent &event) { statuses << event.data; });
        configure([](DeviceConfigBean &config) { config.enable_compress = false; });
    }

    void configure(const std::function<void(DeviceConfigBean &)> &change)
    {
        DeviceBean device = CacheUtil::getCurDevice();
        change(device.attribute);
        EXPECT_TRUE(CurrentPrinter::instance().store(device));
    }

    void waitForTheJob()
    {
        ASSERT_TRUE(waitUntil([&] { return !manager.rendering(); }));
        ASSERT_TRUE(waitForBus()); // the last progress text
    }

    QByteArray received() const { return fake->received("AA"); }
};

namespace {

// What the job shows, by the keys of the texts rather than their English wording.
QString tr(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}
using Unit = PrintOutcome::Unit;
// The text of label (or copy) `at` of `total` on its way to the printer.
QString printing(int total, int at, Unit unit = Unit::copy)
{
    return PrintProgress::printingText(unit, at, total);
}
// The one sentence a job ends with.
QString ended(PrintOutcome::Status status, qint64 done, qint64 total, Unit unit, const QString &reason = {})
{
    PrintOutcome outcome;
    outcome.status = status;
    outcome.done = done;
    outcome.total = total;
    outcome.unit = unit;
    outcome.reason = reason;
    outcome.page = status == PrintOutcome::Status::failed ? done + 1 : 0;
    return PrintProgress::resultText(outcome);
}
QString printedAll(qint64 total, Unit unit)
{
    return ended(PrintOutcome::Status::printed, total, total, unit);
}

} // namespace

TEST_F(PrintJob, ProgressTextsForOneAndThreePages)
{
    manager.doPrintTemplate(1, 2, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    waitForTheJob();
    EXPECT_EQ(statuses, QStringList({printing(2, 1), printedAll(2, Unit::copy)}));
    EXPECT_TRUE(received().startsWith("SIZE 40 mm,30 mm\r\n"));
    EXPECT_TRUE(received().endsWith("PRINT 1,2\r\n")); // the one page carries the copies

    statuses.clear();
    fake->chunks.clear();
    const PrintBean page = label(filledImage(320, 240));
    manager.doPrintTemplate(1, 2, 0, {}, {page, page, page}, 0, 0, false);
    waitForTheJob();
    EXPECT_EQ(statuses, QStringList({printing(3, 1), printing(3, 2),
                                     printing(3, 3), printedAll(3, Unit::copy)}));
    EXPECT_EQ(QByteArray(received()).count("PRINT 1,1\r\n"), 3);
    EXPECT_EQ(wakeLock->taken, 2);
    EXPECT_EQ(wakeLock->held, 0);
}

// The same copies limit as on the system printers' road: the most a job carries goes out in the page's own
// copies count, one more is refused with the limit named and nothing is written.
TEST_F(PrintJob, CopiesLimitBothSidesOnTheBluetoothRoad)
{
    QFuture<PrintOutcome> most = manager.doPrintTemplate(1, 65535, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    waitForTheJob();
    ASSERT_TRUE(most.isFinished());
    EXPECT_EQ(most.result().status, PrintOutcome::Status::printed);
    EXPECT_TRUE(received().endsWith("PRINT 1,65535\r\n")) << received().right(40).toStdString();
    EXPECT_TRUE(toasts.isEmpty());

    fake->chunks.clear();
    QFuture<PrintOutcome> beyond = manager.doPrintTemplate(1, 65536, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    ASSERT_TRUE(waitUntil([&] { return beyond.isFinished(); }));
    EXPECT_EQ(beyond.result().status, PrintOutcome::Status::failed);
    EXPECT_EQ(beyond.result().reason, QStringLiteral("At most 65,535 copies can be printed in one job"));
    EXPECT_EQ(toasts, QStringList{beyond.result().reason});
    EXPECT_TRUE(received().isEmpty());
}

// A page goes out in many chunks, each written with response; the printer's answers to them reach the road
// together, not one turn of the event loop a chunk.
TEST_F(PrintJob, APageOfManyChunksIsAcknowledgedInOneTurn)
{
    constexpr int pages = 12;
    const PrintBean page = label(filledImage(320, 240));
    answerClock->answers = 0;
    fake->chunks.clear();
    manager.doPrintTemplate(1, 1, 0, {}, QList<PrintBean>(pages, page), 0, 0, false);
    waitForTheJob();
    ASSERT_EQ(received().count("PRINT 1,1\r\n"), pages);
    EXPECT_GT(fake->chunks.size(), 20 * pages) << "a page of many chunks";
    EXPECT_LE(answerClock->answers, pages);
}

TEST_F(PrintJob, AWriteFailingOnPageTwoOfFourCancelsTheJob)
{
    int actions = 0;
    const PrintBean page = label(filledImage(320, 240));
    // The first-success action runs after page 1; from then on the printer refuses every chunk.
    QFuture<PrintOutcome> job = manager.doPrintTemplate(
        1, 1, 0,
        [&] {
            ++actions;
            fake->failWriteAt = int(fake->chunks.size());
        },
        {page, page, page, page}, 0, 0, false);
    // The failed write cancels the job, which lets the printer go at once and ends a moment later.
    ASSERT_TRUE(waitUntil([&] { return job.isFinished(); }));
    waitForTheJob();
    EXPECT_EQ(job.result().status, PrintOutcome::Status::failed);
    EXPECT_EQ(job.result().reason, tr("failure_command_send"));
    EXPECT_TRUE(job.result().shown);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(statuses, QStringList({printing(4, 1), printing(4, 2),
                                     ended(PrintOutcome::Status::failed, 1, 4, Unit::copy, tr("failure_command_send"))}));
    EXPECT_EQ(job.result().done, 1) << "the page the printer acknowledged";
    EXPECT_EQ(toasts, QStringList({tr("failure_command_send")}));
    EXPECT_EQ(QByteArray(received()).count("PRINT 1,1\r\n"), 1);
    EXPECT_TRUE(manager.cancelled());
    EXPECT_EQ(wakeLock->held, 0);
    const auto log = ErrorLog::read();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().error.startsWith("数据发送异常:")) << log.last().error.toStdString();
}

// The first-success action keeps the print record; when it cannot, the job says so after its result.
TEST_F(PrintJob, ARecordThatCouldNotBeKeptIsSaidAfterThePrint)
{
    QFuture<PrintOutcome> job = manager.doPrintTemplate(
        1, 1, 0, [] { return std::optional<QString>(QStringLiteral("disk full")); }, {label(filledImage(320, 240))}, 0,
        0, false);
    waitForTheJob();
    ASSERT_TRUE(job.isFinished());
    EXPECT_TRUE(job.result().ok());
    EXPECT_EQ(job.result().recordFailure, QStringLiteral("disk full"));
    EXPECT_EQ(statuses.last(), QStringLiteral("Printed 1 of 1 copy; the print record could not be kept: disk full"));
}

TEST_F(PrintJob, CancelReleasesTheWakeLockAndABusyManagerRefusesAJob)
{
    fake->latencyMs = 2000; // every chunk takes 40 ms on the quick clock
    const PrintBean page = label(filledImage(320, 240));
    int heldAtCancel = -1;
    // Cancelled while the first page is being written, as a dropped connection would.
    EventSubscription canceller = eventBus().on<PrinterLoadingRefreshEvent>([&](const PrinterLoadingRefreshEvent &event) {
        if (event.data != printing(3, 1))
            return;
        manager.onCancelPrint();
        heldAtCancel = wakeLock->held;
    });
    QFuture<PrintOutcome> job = manager.doPrintTemplate(1, 1, 0, {}, {page, page, page}, 0, 0, false);
    EXPECT_TRUE(manager.rendering());
    EXPECT_EQ(wakeLock->held, 1);
    QFuture<PrintOutcome> refused = manager.doPrintTemplate(1, 1, 0, {}, {page}, 0, 0, false);
    EXPECT_EQ(toasts, QStringList({tr("dialog_waiting")}));
    ASSERT_TRUE(refused.isFinished());
    EXPECT_EQ(refused.result().status, PrintOutcome::Status::failed);
    EXPECT_TRUE(refused.result().shown);

    waitForTheJob();
    ASSERT_TRUE(waitUntil([&] { return job.isFinished(); }));
    EXPECT_EQ(job.result().status, PrintOutcome::Status::cancelled);
    EXPECT_EQ(heldAtCancel, 0);
    // The page being written finishes; nothing after it is sent.
    ASSERT_TRUE(waitUntil([&] { return fake->pendingOperations() == 0; }));
    EXPECT_EQ(QByteArray(received()).count("PRINT 1,1\r\n"), 1);
    EXPECT_EQ(wakeLock->held, 0);
    EXPECT_EQ(wakeLock->taken, 1);
    EXPECT_FALSE(manager.rendering());
}

// Cancelled while its third page goes out: that page is written whole, and the result names the pages the
// printer acknowledged, in the panel as in the job's last progress text.
TEST_F(PrintJob, CancelReportsTheCountThePrinterAcknowledged)
{
    fake->latencyMs = 2000; // every chunk takes 40 ms on the quick clock
    const PrintBean page = label(filledImage(320, 240));
    EventSubscription canceller = eventBus().on<PrinterLoadingRefreshEvent>([&](const PrinterLoadingRefreshEvent &event) {
        if (event.data == printing(6, 3))
            manager.onCancelPrint();
    });
    QFuture<PrintOutcome> job = manager.doPrintTemplate(1, 1, 0, {}, {page, page, page, page, page, page}, 0, 0, false);
    waitForTheJob();
    ASSERT_TRUE(waitUntil([&] { return job.isFinished() && fake->pendingOperations() == 0; }));
    const PrintOutcome outcome = job.result();
    EXPECT_EQ(outcome.status, PrintOutcome::Status::cancelled);
    const qsizetype acknowledged = received().count("PRINT 1,1\r\n");
    EXPECT_EQ(acknowledged, 3);
    EXPECT_EQ(outcome.done, acknowledged);
    EXPECT_EQ(outcome.total, 6);
    const QString said = ended(PrintOutcome::Status::cancelled, acknowledged, 6, Unit::copy);
    EXPECT_EQ(statuses.last(), said);
    EXPECT_EQ(PrintProgress::instance().jobs().last().text, said);
}

TEST_F(PrintJob, ACancelledJobHoldsThePrinterUntilItsPageIsWrittenWhole)
{
    fake->latencyMs = 2000; // every chunk takes 40 ms on the quick clock
    const PrintBean page = label(filledImage(320, 240));
    // Cancelled while the first of its three pages is being written.
    EventSubscription canceller = eventBus().on<PrinterLoadingRefreshEvent>([&](const PrinterLoadingRefreshEvent &event) {
        if (event.data == printing(3, 1))
            manager.onCancelPrint();
    });
    QFuture<PrintOutcome> first = manager.doPrintTemplate(1, 1, 0, {}, {page, page, page}, 0, 0, false);
    ASSERT_TRUE(waitUntil([&] { return manager.cancelled(); }));
    ASSERT_GT(fake->pendingOperations(), 0) << "the cancel came while the page was on its way";

    // A new job is asked for at once and at every turn after, until one is taken.
    int refused = 0;
    QByteArray sentWhenTaken;
    std::optional<QFuture<PrintOutcome>> second;
    ASSERT_TRUE(waitUntil([&] {
        if (second)
            return true;
        // Read before asking: a job taken may write its first page before it answers.
        const QByteArray sentBefore = received();
        QFuture<PrintOutcome> attempt = manager.doPrintTemplate(1, 1, 0, {}, {page}, 0, 0, false);
        if (attempt.isFinished() && attempt.result().reason == tr("dialog_waiting")) {
            ++refused;
            return false;
        }
        sentWhenTaken = sentBefore;
        second = attempt;
        return true;
    }));
    EXPECT_GT(refused, 0);
    EXPECT_EQ(toasts.count(tr("dialog_waiting")), refused);
    EXPECT_EQ(sentWhenTaken.count("PRINT 1,1\r\n"), 1);
    EXPECT_TRUE(sentWhenTaken.endsWith("PRINT 1,1\r\n")) << "taken only once the cancelled page was written whole";

    ASSERT_TRUE(waitUntil([&] { return second->isFinished() && first.isFinished(); }));
    EXPECT_EQ(first.result().status, PrintOutcome::Status::cancelled);
    EXPECT_TRUE(second->result().ok());
    // Two whole label programs one after the other, the same label twice: nothing of one inside the other.
    const QByteArray sent = received();
    ASSERT_EQ(sent.count("SIZE 40 mm,30 mm\r\n"), 2);
    const qsizetype half = sent.indexOf("SIZE 40 mm,30 mm\r\n", 1);
    EXPECT_EQ(sent.left(half), sent.mid(half));
    EXPECT_TRUE(sent.left(half).endsWith("PRINT 1,1\r\n"));
}

TEST_F(PrintJob, ADroppedLinkClearsTheConnectionAndCancelsTheRunningPrint)
{
    fake->latencyMs = 2000; // every chunk takes 40 ms on the quick clock
    const PrintBean page = label(filledImage(320, 240));
    QList<std::optional<bool>> announced;
    EventSubscription state = eventBus().on<PrinterStateRefreshEvent>(
        [&](const PrinterStateRefreshEvent &event) { announced << event.data; });
    bool dropped = false;
    // The printer goes out of range while the first page is being written.
    EventSubscription dropper = eventBus().on<PrinterLoadingRefreshEvent>([&](const PrinterLoadingRefreshEvent &event) {
        if (dropped || event.data != printing(3, 1))
            return;
        dropped = true;
        fake->dropLink("AA");
    });
    int recorded = 0;
    manager.doPrintTemplate(1, 1, 0, [&] { ++recorded; }, {page, page, page}, 0, 0, false);
    ASSERT_TRUE(waitUntil([&] { return dropped && !Bluetooth::connected && !manager.rendering(); }));
    // Whatever was still on its way has arrived and been announced.
    ASSERT_TRUE(waitUntil([&] { return fake->pendingOperations() == 0; }));
    ASSERT_TRUE(waitForBus());
    EXPECT_TRUE(manager.cancelled());
    EXPECT_EQ(announced.count(std::optional<bool>(false)), 1);
    EXPECT_EQ(announced.last(), std::optional<bool>(false));
    EXPECT_FALSE(CurrentPrinter::instance().shownName().contains("P1")) << "a Bluetooth printer that is gone is not named";
    // The link dropped while the first page went out: some of it may have arrived, nothing of a later page.
    EXPECT_LE(QByteArray(received()).count("SIZE 40 mm,30 mm\r\n"), 1) << "a page was begun after the drop";
    EXPECT_EQ(wakeLock->held, 0);
    EXPECT_EQ(recorded, 0);
}

TEST_F(PrintJob, FailuresThatEndTheJobAreShown)
{
    // No resolution for the printer's dpi: shown, logged, and the machine may sleep again.
    configure([](DeviceConfigBean &config) { config.dpi = "600"; });
    manager.doPrintTemplate(1, 1, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    waitForTheJob();
    EXPECT_EQ(statuses, QStringList({ended(PrintOutcome::Status::failed, 0, 1, Unit::copy, tr("failure_print"))}));
    EXPECT_EQ(toasts, QStringList({tr("failure_print")}));
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(wakeLock->held, 0);
    EXPECT_TRUE(ErrorLog::read().last().error.startsWith("打印pdf异常:"));

    // A page without its image fails alone; the job does not end on success.
    configure([](DeviceConfigBean &config) { config.dpi = "203"; });
    statuses.clear();
    QFuture<PrintOutcome> job = manager.doPrintTemplate(1, 1, 0, {}, {label({}), label(filledImage(320, 240))}, 0, 0, false);
    waitForTheJob();
    // The second page counts as the first that came out.
    EXPECT_EQ(statuses, QStringList({tr("failure_image"), tr("failure_render"), printing(2, 1),
                                     ended(PrintOutcome::Status::failed, 0, 2, Unit::copy, tr("failure_render"))}));
    ASSERT_TRUE(job.isFinished());
    EXPECT_EQ(job.result().status, PrintOutcome::Status::failed);
    EXPECT_EQ(job.result().reason, tr("failure_render"));
    EXPECT_EQ(job.result().done, 1);
}

TEST_F(PrintJob, TransparentPixelsPrintWhiteAndLongEscFeedsAddUp)
{
    QImage clear(16, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    configure([](DeviceConfigBean &config) { config.print_content_margin = 0; });
    manager.doPrintTemplate(1, 1, 0, {}, {label(clear, 2, 0.25)}, 0, 0, false);
    waitForTheJob();
    // 16 x 2 dots on a 2 x 0.25 mm label at 8 dots/mm: every bit white (1 in uncompressed TSPL).
    const QByteArray header = "BITMAP 0,0,2,2,0,";
    const qsizetype bitmap = received().indexOf(header);
    ASSERT_GE(bitmap, 0) << received().toStdString();
    EXPECT_EQ(received().mid(bitmap + header.size(), 4), hexBytes("FF FF FF FF"));

    fake->chunks.clear();
    configure([](DeviceConfigBean &config) {
        config.command = "ESC";
        config.paperType = 1;
        config.print_after_dot = 300;
    });
    manager.doPrintTemplate(1, 1, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    waitForTheJob();
    EXPECT_TRUE(received().contains(hexBytes("1B 4A FF 1B 4A 2D 10 FF FE 45")));

    // Any other value that does not fit its byte fails the page, with the reason in the error log.
    fake->chunks.clear();
    statuses.clear();
    configure([](DeviceConfigBean &config) { config.esc_location_value = 300; });
    manager.doPrintTemplate(1, 1, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    waitForTheJob();
    EXPECT_EQ(statuses, QStringList({tr("failure_render"),
                                     ended(PrintOutcome::Status::failed, 0, 1, Unit::copy, tr("failure_render"))}));
    EXPECT_TRUE(received().isEmpty());
    const QString logged = ErrorLog::read().last().error;
    EXPECT_TRUE(logged.startsWith("打印pdf异常:ESC value 300 is outside 0..255")) << logged.toStdString();
}

TEST_F(PrintJob, DataRowsRenderOneAheadAndPrintEachRow)
{
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/vevuzevido/two_colour_label.json");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const LabelDocumentRead document = LabelTemplateStorage::read(fixture.readAll());
    ASSERT_TRUE(document);
    QList<WrapperRowBean> rows;
    for (int i = 0; i < 3; ++i)
        rows.append(WrapperRowBean(document.storage, i));
    int actions = 0;
    manager.doPrintExcel(true, 1, 2, rows, 0, 0, 30, 8, 40, [&] { ++actions; }, 0);
    waitForTheJob();
    EXPECT_EQ(actions, 1); // once, although page 1 prints in both passes
    EXPECT_EQ(QByteArray(received()).count("PRINT 1,1\r\n"), 6);
    EXPECT_EQ(statuses.last(), printedAll(6, Unit::label));

    // Two columns, 3 rows x 2 copies not collated: 3 printer pages of 2 labels.
    fake->chunks.clear();
    statuses.clear();
    manager.doPrintExcel(false, 2, 2, rows, 0, 2, 30, 8, 40, {}, 0);
    waitForTheJob();
    EXPECT_EQ(QByteArray(received()).count("SIZE 82 mm,30 mm\r\n"), 3);
    EXPECT_EQ(QByteArray(received()).count("BITMAP 336,0,"), 3);
}

// The painters draw each row at the printer's dots; the label pictures' own print entry, on the UI thread,
// renders at the job's resolution and the layout scales that to the dots. The two give the same commands, and
// their bitmaps differ only at glyph and shape edges.
TEST_F(PrintJob, RowsPaintedOnWorkersPrintAsRowsPaintedOnTheUiThread)
{
    const auto onTheUiThread = [](const WrapperRowBean &row, double resolution, bool redBlack,
                                  std::optional<int> serialIndex) {
        return NewTemplateImage::printBitmaps(row.document(), redBlack, redBlack, resolution, !redBlack, serialIndex);
    };
    for (const char *name : {"vevuzevido/two_colour_label.json", "print/tea_label.json"}) {
        QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/" + name);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        const LabelDocumentRead document = LabelTemplateStorage::read(fixture.readAll());
        ASSERT_TRUE(document);
        QList<WrapperRowBean> rows;
        QList<WrapperRowBean> filledAsTheyPrint;
        for (int i = 0; i < 5; ++i) {
            rows.append(WrapperRowBean(document.storage, i));
            WrapperRowBean filled;
            filled.serialIndex = i;
            filled.fill = [storage = document.storage] { return storage->copy(false); };
            filledAsTheyPrint.append(filled);
        }
        for (const bool redBlack : {false, true}) {
            SCOPED_TRACE(std::string(name) + (redBlack ? " in two colours" : ""));
            QByteArray sent[3];
            for (int road = 0; road < 3; ++road) {
                fake->chunks.clear();
                manager.setRowRenderer(road == 1 ? onTheUiThread : PrinterManager::RowRenderer());
                QFuture<PrintOutcome> job = manager.doPrintExcel(true, 1, 1, road == 2 ? filledAsTheyPrint : rows, 0, 0,
                                                                 30, 8, 40, {}, 0, redBlack, true);
                waitForTheJob();
                ASSERT_TRUE(job.isFinished());
                EXPECT_TRUE(job.result().ok());
                sent[road] = received();
            }
            manager.setRowRenderer({});
            EXPECT_EQ(sent[0].count("PRINT 1,1\r\n"), 5);
            EXPECT_EQ(sent[0].count("SETCOLOR RED"), redBlack ? 5 : 0);
            EXPECT_TRUE(sent[2] == sent[0]) << "rows filled as they print print as rows filled before the job";
            const SplitBitmaps drawn = splitBitmaps(sent[0]);
            const SplitBitmaps scaled = splitBitmaps(sent[1]);
            EXPECT_EQ(drawn.commands, scaled.commands) << "the same commands from either thread";
            ASSERT_EQ(drawn.rows.size(), scaled.rows.size());
            // The label drawn fine, in the layer each bitmap prints (red, then black, in two colours).
            const auto fine = [&](DrawImageNodeKeepColor layer) {
                return MivoraJson::toBitmapOfOwnDocument(document.storage->copy(false), 32, layer)
                    .result()
                    .image.convertToFormat(QImage::Format_RGB32);
            };
            const QList<QImage> layers = redBlack ? QList<QImage>{fine(DrawImageNodeKeepColor::red),
                                                                  fine(DrawImageNodeKeepColor::black)}
                                                  : QList<QImage>{fine(DrawImageNodeKeepColor::all)};
            int differing = 0, dots = 0;
            for (qsizetype at = 0; at < drawn.rows.size(); ++at) {
                ASSERT_EQ(drawn.rows[at].second.size(), scaled.rows[at].second.size());
                const auto [differ, inside] =
                    differingDots(scaled.rows[at], drawn.rows[at], layers[at % layers.size()]);
                EXPECT_EQ(inside, 0) << "bitmap " << at << ": a dot differs where the label has no edge";
                differing += differ;
                dots += int(drawn.rows[at].second.size()) * 8;
            }
            EXPECT_LT(differing, dots / 20) << differing << " of " << dots << " dots differ";
            // Each label of the painters' job is the row drawn at the page's dots, 38 bytes by 224 inside the margin.
            for (qsizetype at = 0; at < drawn.rows.size(); ++at) {
                const int row = int(at / layers.size());
                const DrawImageNodeKeepColor layer = !redBlack     ? DrawImageNodeKeepColor::all
                                                     : at % 2 == 0 ? DrawImageNodeKeepColor::red
                                                                   : DrawImageNodeKeepColor::black;
                const QImage label =
                    MivoraJson::toBitmapOfOwnDocumentAt(MivoraJson::jsonToStorage(document.storage, row).storage, 8,
                                                        QSize(304, 224), layer)
                        .result()
                        .image;
                ASSERT_EQ(drawn.rows[at].first, 38);
                QByteArray expected(38 * 224, '\xff');
                for (int y = 0; y < 224; ++y)
                    for (int x = 0; x < 304; ++x) {
                        const QRgb p = label.pixel(x, y);
                        if (qRed(p) + qGreen(p) + qBlue(p) < 3 * PrinterManager::defaultThreshold)
                            expected[y * 38 + x / 8] = char(uchar(expected[y * 38 + x / 8]) & ~(0x80 >> (x % 8)));
                    }
                EXPECT_TRUE(drawn.rows[at].second == expected) << "label " << row << " layer " << int(layer);
            }
        }
    }
}

// A row filled as it prints is filled once, by the painter that draws it, never on the UI thread, and a check of
// the filled row made as it is filled (as tagwell-dev print makes it) leaves the barcodes encoded for the
// drawing: each is encoded once a row (the label's QR code by the barcode library; its Code 128 is our own). The
// rows print as rows filled before the job.
TEST_F(PrintJob, RowsFilledAsTheyPrintAreFilledAndEncodedOnceEachOnThePainters)
{
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/road_label.json");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const LabelDocumentRead document = LabelTemplateStorage::read(fixture.readAll());
    ASSERT_TRUE(document);
    constexpr int kRows = 6;
    constexpr int kLibraryCodes = 1;
    std::atomic<int> fills{0};
    std::atomic<int> fillsOnTheUiThread{0};
    std::atomic<int> issues{0};
    QList<WrapperRowBean> rows;
    QList<WrapperRowBean> filledBefore;
    for (int i = 0; i < kRows; ++i) {
        const auto filled = [storage = document.storage, i] {
            LabelTemplateStoragePtr row = storage->copy(false);
            for (const LabelNodePtr &node : row->labelNodes())
                if (node->isLinkVariable())
                    node->setVarValue(QStringLiteral("%1-%2").arg(node->key).arg(i));
            return row;
        };
        WrapperRowBean lazy;
        lazy.fillsAnywhere = true;
        lazy.fill = [&, filled] {
            ++fills;
            if (QThread::currentThread() == qApp->thread())
                ++fillsOnTheUiThread;
            LabelTemplateStoragePtr row = filled();
            issues += int(LabelPrintCheck::issuesOfOwnDocument(*row).size());
            return row;
        };
        rows.append(lazy);
        filledBefore.append(WrapperRowBean(filled(), 0));
    }
    const int encodesBefore = zintEncodes;
    QFuture<PrintOutcome> job = manager.doPrintExcel(true, 1, 1, rows, 0, 0, 30, 8, 50, {}, 0);
    waitForTheJob();
    ASSERT_TRUE(job.isFinished());
    EXPECT_TRUE(job.result().ok());
    EXPECT_EQ(fills, kRows);
    EXPECT_EQ(fillsOnTheUiThread, 0);
    EXPECT_EQ(issues, 0);
    EXPECT_EQ(zintEncodes - encodesBefore, kRows * kLibraryCodes);
    const QByteArray printed = received();

    fake->chunks.clear();
    QFuture<PrintOutcome> before = manager.doPrintExcel(true, 1, 1, filledBefore, 0, 0, 30, 8, 50, {}, 0);
    waitForTheJob();
    ASSERT_TRUE(before.isFinished());
    EXPECT_TRUE(printed == received()) << "rows filled as they print print as rows filled before the job";
}

// A job's first pages are painted on the painters prepared for it, even while those still prepare (the printer
// connected before they were ready): a page that went to a painter of its own would open the label's font
// faces, the large CJK ones included, all over again. Afterwards the painters are the pool's full number again.
TEST_F(PrintJob, AJobPaintsItsFirstPagesOnThePaintersPreparedForIt)
{
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/road_label.json");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const LabelDocumentRead document = LabelTemplateStorage::read(fixture.readAll());
    ASSERT_TRUE(document);
    const int painters = PrintPageBuilder::painters().maxThreadCount();
    for (const int count : {1, 3}) {
        SCOPED_TRACE(count);
        QList<WrapperRowBean> rows;
        for (int i = 0; i < count; ++i) {
            WrapperRowBean row;
            row.fillsAnywhere = true;
            row.fill = [storage = document.storage] { return storage->copy(false); };
            rows.append(row);
        }
        {
            const std::lock_guard held(faceOpens().lock);
            faceOpens().threads.clear();
            faceOpens().count = 0;
        }
        PrintPageBuilder::preparePainters(document.storage, 8, 8, count);
        QFuture<PrintOutcome> job = manager.doPrintExcel(true, 1, 1, rows, 0, 0, 30, 8, 50, {}, 0);
        waitForTheJob();
        ASSERT_TRUE(job.isFinished());
        EXPECT_TRUE(job.result().ok());
        EXPECT_EQ(received().count("PRINT 1,1\r\n"), count);
        fake->chunks.clear();
        const std::lock_guard held(faceOpens().lock);
        EXPECT_LE(int(faceOpens().threads.size()), count)
            << faceOpens().count << " faces opened: a page was painted on a painter that was not prepared";
    }
    // A painter that had prepared before may have painted every page while the others still prepared: once
    // they are all ready, the next piece of work finds the pool's full number.
    ASSERT_TRUE(waitUntil([] { return PrintPageBuilder::painters().activeThreadCount() == 0; }));
    QFuture<PrintPageBuilder::Page> page = PrintPageBuilder::startOnWorker([] { return PrintPageBuilder::Page{}; });
    ASSERT_TRUE(waitUntil([&] { return page.isFinished(); }));
    EXPECT_EQ(PrintPageBuilder::painters().maxThreadCount(), painters);
}

// Qt 6.4 can run a continuation twice when it is attached as another thread finishes the future, which
// crashed a long print now and then: a page made on the painters is finished where it was asked for.
TEST_F(PrintJob, APageMadeOnThePaintersEndsOnTheThreadThatAskedForIt)
{
    for (const char *name : {"print/tea_label.json", "print/road_label.json"}) {
        SCOPED_TRACE(name);
        QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/" + name);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        const LabelDocumentRead document = LabelTemplateStorage::read(fixture.readAll());
        ASSERT_TRUE(document);
        QThread *finishedOn = nullptr;
        QThread *continuedOn = nullptr;
        QFuture<std::optional<QByteArray>> page = PrintPageBuilder::paintedPage(
            document.storage, 8, std::nullopt, [&](const QImage &image) -> std::optional<QByteArray> {
                finishedOn = QThread::currentThread();
                return image.isNull() ? std::nullopt : std::optional(QByteArray("page"));
            });
        QFuture<void> continued = page.then([&](const std::optional<QByteArray> &) { continuedOn = QThread::currentThread(); });
        ASSERT_TRUE(waitUntil([&] { return continued.isFinished(); }));
        EXPECT_EQ(page.result(), QByteArray("page"));
        EXPECT_NE(finishedOn, QThread::currentThread()) << "the page is made on a painter";
        EXPECT_EQ(continuedOn, QThread::currentThread());
    }
}

// Pages the painters finish while the UI thread is busy (writing to the printer) come back together, by one
// call through the event loop, rather than by one call and one turn of the loop each; in their order.
TEST_F(PrintJob, PagesMadeWhileTheUiThreadIsBusyComeBackInOneCall)
{
    constexpr int kPages = 12;
    struct Calls : QObject {
        int count = 0;
        bool eventFilter(QObject *target, QEvent *event) override
        {
            if (event->type() == QEvent::MetaCall && target == async_detail::resumeContext())
                ++count;
            return false;
        }
    } calls;
    QList<QFuture<PrintPageBuilder::Page>> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append(PrintPageBuilder::startOnWorker([i] { return PrintPageBuilder::Page{QByteArray::number(i), {}, nullptr}; }));
    // Busy: the thread takes no event until every page is made.
    const QDeadlineTimer deadline(60000);
    while (PrintPageBuilder::painters().activeThreadCount() > 0 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    EXPECT_TRUE(std::none_of(pages.cbegin(), pages.cend(), [](const auto &page) { return page.isFinished(); }))
        << "a page ended outside the event loop";
    // Each page notes the call it ended in: other work of the thread (a settings write handed back, the
    // printer's status poll) may come through the same context meanwhile, and is not counted against them.
    QList<int> endedIn(kPages, -1);
    QList<QFuture<void>> noted;
    for (int i = 0; i < kPages; ++i)
        noted.append(pages[i].then([&endedIn, &calls, i](const PrintPageBuilder::Page &) { endedIn[i] = calls.count; }));
    qApp->installEventFilter(&calls);
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(noted.cbegin(), noted.cend(), [](const auto &note) { return note.isFinished(); });
    }));
    qApp->removeEventFilter(&calls);
    EXPECT_LE(QSet<int>(endedIn.cbegin(), endedIn.cend()).size(), 2)
        << "one call for the pages made meanwhile, not one a page";
    for (int i = 0; i < kPages; ++i)
        EXPECT_EQ(pages[i].result().bytes, QByteArray::number(i));
}

TEST_F(PrintJob, DataRowsRenderABoundedWayAheadInAnyOrderAndPrintInOrder)
{
    // Each row's render is held until the test lets it go: the latest started goes first.
    QList<int> rendered;
    QList<std::pair<int, std::shared_ptr<QPromise<NewTemplateImage::Bitmaps>>>> held;
    manager.setRowRenderer([&](const WrapperRowBean &, double, bool, std::optional<int> serialIndex) {
        rendered << serialIndex.value_or(-1);
        auto promise = std::make_shared<QPromise<NewTemplateImage::Bitmaps>>();
        promise->start();
        held.append({serialIndex.value_or(-1), promise});
        return promise->future();
    });
    const int window = PrintPageBuilder::pagesInFlight();
    const int count = window + 3;
    QList<WrapperRowBean> rows;
    QString colours;
    for (int i = 0; i < count; ++i) {
        rows.append(WrapperRowBean(std::make_shared<LabelTemplateStorage>(), i));
        colours += i % 2 ? 'W' : 'B';
    }
    int actions = 0;
    // Two collated passes: every row is rendered again for its page in the second pass, none is kept.
    QFuture<PrintOutcome> job = manager.doPrintExcel(true, 1, 2, rows, 0, 0, 30, 8, 40, [&] { ++actions; }, 0,
                                                     false, true);
    int mostHeld = 0;
    while (!job.isFinished()) {
        ASSERT_TRUE(waitUntil([&] { return !held.isEmpty() || job.isFinished(); }));
        mostHeld = std::max(mostHeld, int(held.size()));
        ASSERT_LE(held.size(), window) << "no more pages are made than the window allows";
        while (!held.isEmpty()) {
            const auto [row, promise] = held.takeLast();
            NewTemplateImage::Bitmaps bitmaps;
            bitmaps.printImage = filledImage(320, 240, row % 2 ? Qt::white : Qt::black);
            promise->addResult(bitmaps);
            promise->finish();
        }
    }
    waitForTheJob();
    manager.setRowRenderer({});
    EXPECT_EQ(mostHeld, window) << "the pages of a window are made together";
    QList<int> twice;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
            twice << i;
    EXPECT_EQ(rendered, twice);
    EXPECT_EQ(bitmapColours(received()), colours + colours);
    EXPECT_EQ(QByteArray(received()).count("PRINT 1,1\r\n"), 2 * count);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(job.result().ok());
    EXPECT_EQ(statuses.last(), printedAll(2 * count, Unit::label));
}

// The pages of a job are made for the printer it started with: choosing another printer, or settings of
// another resolution, while the rows still render changes no page of the running job.
TEST_F(PrintJob, EveryRowPageIsMadeForThePrinterTheJobStartedWith)
{
    manager.setRowRenderer([&](const WrapperRowBean &, double, bool, std::optional<int>) {
        editPrinter([&](DeviceBean &printer) { printer.attribute.dpi = QStringLiteral("300"); });
        NewTemplateImage::Bitmaps bitmaps;
        bitmaps.printImage = filledImage(320, 240);
        return readyFuture(bitmaps);
    });
    QList<WrapperRowBean> rows;
    for (int i = 0; i < 4; ++i)
        rows.append(WrapperRowBean(std::make_shared<LabelTemplateStorage>(), i));
    QFuture<PrintOutcome> job = manager.doPrintExcel(true, 1, 1, rows, 0, 0, 30, 8, 40, {}, 0);
    waitForTheJob();
    manager.setRowRenderer({});
    EXPECT_TRUE(job.result().ok());
    // The 38 x 28 mm printed area at 8 dots a millimetre: 304 dots (38 bytes) by 224 rows; at 300 dpi (12 dots a
    // millimetre) it would be 57 bytes by 336 rows.
    EXPECT_EQ(bitmapSizes(received()), QStringList({"38x224", "38x224", "38x224", "38x224"}));
}

TEST_F(PrintJob, PdfPagesInOneOrMoreColumns)
{
    QImage black(480, 360, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage white = black;
    white.fill(Qt::white);
    const QList<HomePdfDetailBean> pages{HomePdfDetailBean(pngBytes(black)), HomePdfDetailBean(pngBytes(white))};
    const struct {
        int columns;
        bool collate;
        int quarterTurns;
        const char *pageSize;
        const char *printLine;
        int printed;
        const char *colours;
    } cases[] = {
        {1, true, 0, "SIZE 40 mm,30 mm\r\n", "PRINT 1,1\r\n", 4, "BWBW"},
        {1, false, 0, "SIZE 40 mm,30 mm\r\n", "PRINT 1,2\r\n", 2, "BW"},
        {2, true, 0, "SIZE 82 mm,30 mm\r\n", "PRINT 1,1\r\n", 2, "BWBW"},
        {2, false, 0, "SIZE 82 mm,30 mm\r\n", "PRINT 1,1\r\n", 2, "BBWW"},
        // A turned label is as wide as the sheet is high, once: 30 + 2 + 30 mm.
        {2, true, 1, "SIZE 62 mm,40 mm\r\n", "PRINT 1,1\r\n", 2, "BWBW"},
    };
    for (const auto &c : cases) {
        fake->chunks.clear();
        statuses.clear();
        int actions = 0;
        manager.doPrintPDF(c.collate, 2, pages, 0, [&] { ++actions; }, c.quarterTurns, pdfSettings(c.columns));
        waitForTheJob();
        const QByteArray bytes = received();
        const QString name = QStringLiteral("%1 columns, collate %2, turns %3").arg(c.columns).arg(c.collate).arg(c.quarterTurns);
        EXPECT_EQ(bytes.count(c.pageSize), c.printed) << name.toStdString();
        EXPECT_EQ(bytes.count(c.printLine), c.printed) << name.toStdString();
        EXPECT_EQ(bitmapColours(bytes), c.colours) << name.toStdString();
        EXPECT_EQ(actions, 1) << name.toStdString();
        EXPECT_EQ(statuses.last(), printedAll(4, Unit::label)) << name.toStdString();
    }

    // A page whose bitmap cannot be made ends the job and says so, in one column as in two.
    for (qint64 columns : {1, 2}) {
        fake->chunks.clear();
        statuses.clear();
        toasts.clear();
        HomePdfSettingBean settings = pdfSettings(columns);
        settings.paper_ai = true; // cutting the white border needs a page that decodes
        manager.doPrintPDF(true, 1, {HomePdfDetailBean("not an image"), pages[0]}, 0, {}, 0, settings);
        waitForTheJob();
        EXPECT_EQ(statuses, QStringList({ended(PrintOutcome::Status::failed, 0, 2, Unit::label, tr("failure_print"))}))
            << columns;
        EXPECT_EQ(toasts, QStringList({tr("failure_print")})) << columns;
        EXPECT_TRUE(received().isEmpty()) << columns;
        EXPECT_EQ(wakeLock->held, 0);
    }

    // Collated copies print in passes; a pass that fails ends the job instead of starting the next copy.
    fake->chunks.clear();
    statuses.clear();
    HomePdfSettingBean settings = pdfSettings(1);
    settings.paper_ai = true;
    manager.doPrintPDF(true, 2, {pages[0], HomePdfDetailBean("not an image")}, 0, {}, 0, settings);
    waitForTheJob();
    EXPECT_EQ(bitmapColours(received()), "B");
    EXPECT_EQ(statuses.last(), ended(PrintOutcome::Status::failed, 1, 4, Unit::label, tr("failure_print")));
}

TEST_F(PrintJob, TheApplicationSeesTheBluetoothPrinterConnectedAndBusy)
{
    PrinterUtil::init();
    ASSERT_TRUE(CurrentPrinter::instance().device().bluetooth);
    EXPECT_TRUE(CurrentPrinter::instance().canPrint());
    EXPECT_FALSE(CurrentPrinter::instance().refusesAnotherJob());

    // Busy from the moment the job is handed over until it ends.
    manager.doPrintTemplate(1, 1, 0, {}, {label(filledImage(320, 240))}, 0, 0, false);
    EXPECT_TRUE(CurrentPrinter::instance().refusesAnotherJob());
    EXPECT_EQ(toasts, QStringList({tr("dialog_waiting")}));
    waitForTheJob();
    EXPECT_FALSE(CurrentPrinter::instance().refusesAnotherJob());

    manager.disconnect();
    ASSERT_TRUE(waitUntil([] { return !Bluetooth::connected; }));
    EXPECT_FALSE(CurrentPrinter::instance().canPrint());
}

TEST_F(PrintJob, RepliesAndQueries)
{
    QList<QByteArray> notified;
    EventSubscription replies =
        eventBus().on<PrinterNotifyRefreshEvent>([&](const PrinterNotifyRefreshEvent &event) { notified << event.data; });
    const nubo::BleCharacteristicRef notify = nubo::WindowsBluetooth::instance().connectedDevice()->pair()->notify;

    // Chunks joined into one reply, published while nothing is awaited.
    fake->inject("AA", notify, "HEL");
    fake->inject("AA", notify, "LO");
    ASSERT_TRUE(waitUntil([&] { return !notified.isEmpty(); }));
    EXPECT_EQ(notified, QList<QByteArray>({"HELLO"}));

    // The query chain: version, serial number, model, each stored on the current printer.
    manager.version();
    EXPECT_TRUE(received().endsWith("READC VERSION\r\n"));
    fake->inject("AA", notify, "V1.2");
    ASSERT_TRUE(waitUntil([&] { return received().endsWith("READC PRDOCUTID\r\n"); }));
    fake->inject("AA", notify, "SN-9");
    ASSERT_TRUE(waitUntil([&] { return received().endsWith("READC MDDLE\r\n"); }));
    fake->inject("AA", notify, "M1");
    ASSERT_TRUE(waitUntil([&] { return PrinterManager::instance().readMark() == ReadMark::NONE; }));
    const DeviceBean current = CacheUtil::getCurDevice();
    EXPECT_EQ(current.printerVersion, "V1.2");
    EXPECT_EQ(current.printerSn, "SN-9");
    EXPECT_EQ(current.printerModel, "M1");

    // Learning the gap: "OK" counts as "ok" and moves the paper to the print position.
    manager.learnLabelGap();
    ASSERT_TRUE(waitUntil([&] { return received().endsWith(hexBytes("10 FF 03")); }));
    EXPECT_EQ(manager.readMark(), ReadMark::OPERATE_LEARN_GAP);
    fake->inject("AA", notify, "OK");
    ASSERT_TRUE(waitUntil([&] { return PrinterManager::instance().readMark() == ReadMark::OPERATE_POSITION; }));
    ASSERT_TRUE(waitUntil([&] { return received().endsWith(hexBytes("10 FF FE 01 1B 4A 0A 1D 0C 10 FF FE 45")); }));
    fake->inject("AA", notify, "done");
    ASSERT_TRUE(waitUntil([&] { return PrinterManager::instance().readMark() == ReadMark::NONE; }));
    EXPECT_EQ(notified.size(), 1);
}

TEST_F(PrintJob, TakeoverStoresThePrinterAndKeepsTheUsersChoices)
{
    const auto stored = CacheUtil::readDeviceByKey(AttributeTool::generateKey("AA"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "P1");
    EXPECT_TRUE(stored->bluetooth);

    // A language the user chose survives the next connection; one left alone follows the catalogue.
    DeviceBean chosen = *stored;
    chosen.attribute.command = "ESC";
    chosen.attribute.cmd_changed = true;
    chosen.attribute.enable_compress = false;
    EXPECT_TRUE(CurrentPrinter::instance().remember(chosen, true));
    manager.init(nubo::WindowsBluetooth::instance().connectedDevice());
    const auto again = CacheUtil::readDeviceByKey(AttributeTool::generateKey("AA"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->attribute.command, "ESC");
    EXPECT_TRUE(again->attribute.enable_compress);
    EXPECT_EQ(CurrentPrinter::instance().device().mac, "AA");
}

} // namespace print_job_test
