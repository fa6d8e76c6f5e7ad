// The one controller of the connected Bluetooth printer; its static half lays out print jobs and builds
// the printer commands of a page, as plain functions of their arguments.
#pragma once

#include "plugins/printer/print_job.h"
#include "plugins/printer/print_copies.h"
#include "plugins/printer/print_outcome.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/render_arg.h"
#include "plugins/printer/wake_lock.h"

#include "app/bean/print_bean.h"
#include "app/bean/wrapper_row_bean.h"
#include "nubo/ble_clock.h"
#include "nubo/generic_cpcl.h"
#include "nubo/generic_esc.h"
#include "nubo/generic_tspl.h"
#include "ostrel/lv_enums.h"
#include "plugins/bluetooth_packet_util/bluetooth_packet_handler.h"
#include "print/home_pdf_bean.h"
#include "print/new_template_image.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A job cannot go on (a resolution the printer table lacks); its text goes to the error log.
class PrintJobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A prepared page, or the progress text of why it could not be prepared.
template <class Arg>
struct PagePreparation {
    std::optional<Arg> arg;
    QString failure;
};

// The reply the application waits for; a reply is read by the mark set when its quiet period ends.
enum class ReadMark { NONE, OPERATE_PRINTERVER, OPERATE_SN, OPERATE_MODEL, OPERATE_PRINT, OPERATE_LEARN_GAP, OPERATE_POSITION };

class PrinterManager : public QObject {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static PrinterManager &instance();

    // Takes over a newly connected printer: command sets on it, replies read, the printer stored as the
    // current one, and its version, serial number and model asked for.
    void init(std::shared_ptr<nubo::ConnectedDevice> connected);
    // Ends once the printer has been let go (at once when none is connected).
    QFuture<void> disconnect();
    void startRead();
    // True, with a toast, while a job runs.
    bool cannotPrint();

    // Runs once after a job's first page printed: the print record, which may say why it was not kept.
    using Action = PrintAction;
    // Jobs return at once with the job's outcome to come: they run on workers and the event loop, report
    // their progress through PrinterLoadingRefreshEvent and PrintProgress, and end printed, cancelled or
    // failed, each as a PrintJob. A busy manager, or more copies than PrintCopies::most, refuses the job (failed,
    // its toast shown).
    QFuture<PrintOutcome> doPrintTemplate(int columns, int copies, int mirror, Action action, QList<PrintBean> pages,
                                          double gap, int quarterTurns, bool redBlack);
    QFuture<PrintOutcome> doPrintPDF(bool collate, int copies, QList<HomePdfDetailBean> pages, int mirror,
                                     Action action, int quarterTurns, HomePdfSettingBean settings);
    QFuture<PrintOutcome> doPrintExcel(bool collate, int columns, int copies, QList<WrapperRowBean> rows, int mirror,
                                       double gap, double labelHeight, double resolution, double labelWidth,
                                       Action action, int quarterTurns, bool redBlack = false, bool useIndex = false);

    // Writes bytes to the printer; true once written. safeWrite needs a connected printer and shows a
    // failure; unSafeWrite only logs it.
    QFuture<bool> safeWrite(QByteArray bytes);
    QFuture<bool> unSafeWrite(QByteArray bytes);
    void onCancelPrint();

    void version();
    void sn();
    void model();
    void handlerPrinterData(const QByteArray &bytes);

    // Sets that only build bytes.
    static nubo::GenericTSPL rawTSPL();
    static nubo::GenericESC rawESC();
    static nubo::GenericCPCL rawCPCL();
    // Throw "The device is not connected" before init.
    nubo::GenericTSPL &tspl();
    nubo::GenericESC &esc();

    // Learns the label gap; the printer's answer then moves the paper to the print position.
    QFuture<bool> learnLabelGap();

    // What the next reply of the printer answers: a step of the query chain, a print or the gap learning.
    ReadMark readMark() const { return readMark_; }
    bool cancelled() const { return isCancel_; }
    bool rendering() const { return isRendering_; }
    bool printing() const { return isPrinting_; }
    // The latest progress text, translated.
    const QString &statusText() const { return statusText_; }

    // Renders each data row of a job (PrintPageBuilder::rowsPage); none for the default.
    using RowRenderer = PrintPageBuilder::RowRenderer;
    void setRowRenderer(RowRenderer renderer);

    // Whether a printer is connected at write time; the Bluetooth central by default.
    void setConnectionTest(std::function<bool()> test) { connectionTest_ = std::move(test); }
    void setWakeLock(std::shared_ptr<WakeLock> lock) { wakeLock_ = std::move(lock); }
    // The clock of the reply quiet period.
    void setClock(std::shared_ptr<nubo::BleClock> clock);
    const std::shared_ptr<nubo::ConnectedDevice> &device() const { return device_; }

    static constexpr int replyQuietMs = 200;
    // "At most 65,535 copies …": the limit named.
    static QString copiesLimitText(int limit);
    // More copies than one job carries on any road (PrintCopies::most): refused, the limit named in a toast
    // and in the result; none within it.
    static std::optional<PrintOutcome> beyondCopies(int copies);
    static constexpr int defaultThreshold = 190;
    // PDF pages printed with print effect 2 are already dithered.
    static constexpr int ditheredPdfThreshold = 150;

    // Rows of labels across the paper: labels / columns rounded up, the last row holding the rest.
    static QList<int> rowCounts(int labels, int columns);
    // The sequence a multi-column job cuts into rows: the whole sequence once per copy when collated,
    // else each record copies times in a row.
    template <class T>
    static QList<T> expandForColumns(const QList<T> &sequence, int copies, bool collate);
    // Single-column jobs walk the sequence in passes: one pass per copy when collated, else one pass of
    // pages that each ask for every copy.
    static int passCount(int copies, bool collate) { return collate ? std::max(1, copies) : 1; }
    static int copiesPerPage(int copies, bool collate) { return collate ? 1 : std::max(1, copies); }

    // A label of width x height mm as the print head takes it, before turning: when the side across the head
    // (the width, or the height for a quarter or three-quarter turn) is wider than the head, it becomes the
    // head's width and the other side shrinks with it, cut to whole millimetres. A head of 0 has no limit.
    static QSizeF headFit(double width, double height, int headMax, int quarterTurns);
    // The table entry for the printer's "dpi"; throws PrintJobError for a text without one.
    static PrintDPIBean resolution(const DeviceConfigBean &config);
    // The label's image scaled to fill the label's width or height, in dots before turning; none when
    // the examined image (the red layer in two-colour mode) is missing.
    static std::optional<QSize> getFinalWH(const PrintBean &page, const DeviceConfigBean &config,
                                           const PrintDPIBean &dpi, int quarterTurns, bool redBlack);
    // Scaled to exactly width x height as the grey levels the page commands threshold (DotScaler), turned
    // clockwise by quarter turns, then mirrored (1 left-right, 2 top-bottom); none for a null image or an
    // empty size.
    static std::optional<QImage> handleResizeAndRotate(const QImage &image, int width, int height, int mirror,
                                                       int quarterTurns);
    // One label on a page: the fitted image inside the content margin, centred on the turned page.
    // Throws PrintJobError for an unknown resolution.
    static PagePreparation<RenderArg> generatePrintCommandItem(const DeviceBean &device, const PrintBean &page,
                                                               int copies, int index, int mirror, int quarterTurns,
                                                               bool redBlack, int threshold = defaultThreshold);
    // A row of labels: one record placed count times, or one record per label. The size comes from the
    // first record; the row is as wide as columns labels and their gaps.
    static PagePreparation<ColumnRenderArg> generatePrintCommandColumn(const DeviceBean &device, int columns,
                                                                       const QList<PrintBean> &row, int count,
                                                                       int mirror, int quarterTurns, double gap,
                                                                       bool redBlack);

    // The page's command bytes in the printer's language (TSPL, ESC or CPCL). Throws the command
    // library's exception for an image that does not convert.
    static QByteArray renderWithItem(const RenderArg &arg);
    // None for ESC, which cannot place labels side by side.
    static std::optional<QByteArray> renderWithColumn(const ColumnRenderArg &arg);

private:
    PrinterManager();

    ReadMark readMark_ = ReadMark::NONE;
    bool isCancel_ = false;
    bool isRendering_ = false;
    bool isPrinting_ = false;
    QString statusText_;

    struct Job;
    static constexpr const char *dataSendErrorPrefix = "数据发送异常:";
    static constexpr const char *queryErrorPrefix = "查询发送异常:";

    // A job this manager will not start: busy (its toast shown), or more copies than it prints.
    std::optional<PrintOutcome> refused(int copies);
    // The common frame: the wake lock, the busy state and the job that reports the progress.
    std::shared_ptr<Job> startJob(const QString &errorPrefix, Action action, PrintOutcome::Unit unit, qint64 total,
                                  int pages);
    // Runs the job's passes; a failure ends the job, logged and shown.
    QFuture<void> runPasses(std::shared_ptr<Job> job, PrintJob::Pass pass, int passes);
    PrintOutcome endJob(const std::shared_ptr<Job> &job);
    void failJob(Job &job, const std::exception &error);
    // A job asked to stop lets the machine sleep, and the printer go unless a page is being written.
    void stopped(const std::shared_ptr<Job> &job);
    // One page of a job to the printer; true once it acknowledged the page. A job cancelled meanwhile lets
    // the printer go at the write's end; a failed write fails and cancels the job.
    QFuture<bool> writePage(std::shared_ptr<Job> job, QByteArray bytes);
    void setStatus(const QString &text);
    void toast(const QString &key);
    bool connected() const;
    QFuture<bool> write(QByteArray bytes, QString errorPrefix, bool showFailure);
    // Hands bytes to the printer's command set (which must be there); ends when they were written or not.
    QFuture<nubo::WroteReporter> send(QByteArray bytes);
    // Whether a write went out; a failed one is logged with the prefix, and shown when asked.
    bool wrote(const nubo::WroteReporter &report, const QString &errorPrefix, bool showFailure);

    std::shared_ptr<nubo::ConnectedDevice> device_;
    std::optional<nubo::GenericTSPL> tsplSet_;
    std::optional<nubo::GenericESC> escSet_;
    QMetaObject::Connection readSubscription_;
    std::shared_ptr<nubo::ReplyStream> replies_;
    std::shared_ptr<nubo::BleClock> clock_ = nubo::BleClock::system();
    std::unique_ptr<plugins::BluetoothPacketHandler> packetHandler_;

    RowRenderer rowRenderer_;
    std::function<bool()> connectionTest_;
    std::shared_ptr<WakeLock> wakeLock_ = WakeLock::desktop();
    // The running job; a cancelled one may still be unwinding after a newer one started.
    std::shared_ptr<Job> job_;
};

template <class T>
QList<T> PrinterManager::expandForColumns(const QList<T> &sequence, int copies, bool collate)
{
    if (copies <= 1)
        return sequence;
    QList<T> expanded;
    expanded.reserve(sequence.size() * copies);
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            expanded.append(sequence);
    } else {
        for (const T &record : sequence)
            for (int copy = 0; copy < copies; ++copy)
                expanded.append(record);
    }
    return expanded;
}
