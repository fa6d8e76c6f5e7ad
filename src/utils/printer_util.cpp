/*
 * Routes print requests to the current printer: pages for a Bluetooth one go to PrinterManager,
 * those for a system one to the library behind ospry(). On the system road the functions for
 * templates, PDFs, rows and serial numbers ask about the copies, describe the sheet and hand over
 * one finished image (printOne) or a source of pages made on demand (streamPages). Both run a
 * PrintJob, hold a slot in printingCount while they live and keep the print record when the
 * outcome is ok. init fills the dataPath, saveLog and macFrequency that calls to the library use,
 * so it belongs before any print.
 */
#include "utils/printer_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_limit.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/printer_status.h"
#include "app/utils/service_locator.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "bospry/b_ospry.h"
#include "canvas/infinite_draw_image.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/print_job.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "print/new_template_image.h"
#include "print/pdf_image_util.h"
#include "label_document/mivora_json.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>

#include <deque>
#include <limits>

#include <nlohmann/json.hpp>

// The threshold is info, so the page failures logged with qCInfo below come out by default while
// debug messages do not.
Q_LOGGING_CATEGORY(lcPrinterUtil, "tagwell.printer_util", QtInfoMsg)

namespace printer_util_detail {

// Holds one of the system-printer slots for as long as a job lives, whichever way it ends.
class PrintingSlot {
public:
    // Raises the count without testing it; overPrintingMax does the test and takes no slot itself.
    PrintingSlot() { ++PrinterUtil::printingCount; }
    ~PrintingSlot() { --PrinterUtil::printingCount; }
    // A copy would lower the count a second time for one raise, so copying is ruled out.
    PrintingSlot(const PrintingSlot &) = delete;
    PrintingSlot &operator=(const PrintingSlot &) = delete;
};

// Odd turns swap the sides: 40 x 30 becomes 30 x 40 after one or three turns and stays 40 x 30
// after two. Turns must not be negative, since -1 % 2 is -1 in C++ and would not swap.
QSizeF turned(double width, double height, int quarterTurns)
{
    return quarterTurns % 2 == 1 ? QSizeF(height, width) : QSizeF(width, height);
}

// A template's sheet on a system printer: its labels turned as printed, at the dots per millimetre of that
// turned size, which is also the size its pages are rendered at.
struct TemplateSheet {
    BindPrintOptions options;
    int dotsPerMm;
};

// The ratio is taken from the turned size, but sheetOptions gets the unturned sides because it
// turns them itself. Passing turned sides would swap them twice.
TemplateSheet templateSheet(const TemplateBean &templateBean, int copies, int quarterTurns)
{
    const int dotsPerMm = AppLimit::templateImageRatio(turned(templateBean.width, templateBean.height, quarterTurns));
    return {PrinterUtil::sheetOptions(copies, templateBean.width, templateBean.height, quarterTurns,
                                      int(templateBean.column_count), templateBean.column_gap, dotsPerMm),
            dotsPerMm};
}

} // namespace printer_util_detail

using printer_util_detail::PrintingSlot;
using printer_util_detail::TemplateSheet;
using printer_util_detail::templateSheet;
using printer_util_detail::turned;

namespace {

// What the rest of the application asks of the print side before it prints.
class PrintSideStatus : public PrinterStatus {
public:
    bool bluetoothConnected() const override { return Bluetooth::connected; }
    bool bluetoothBusy() const override
    {
        // Pages still being rendered count as busy too, not just those on their way to the
        // printer.
        const PrinterManager &manager = PrinterManager::instance();
        return manager.rendering() || manager.printing();
    }
    int systemJobsInFlight() const override { return PrinterUtil::printingCount; }
};

QSizeF templateSize(const TemplateBean &templateBean)
{
    return QSizeF(templateBean.width, templateBean.height);
}

// A template without an edit document gives an empty one; whoever reads it has to deal with that.
LabelDocumentInput documentOf(const TemplateBean &templateBean)
{
    return templateBean.editJsonString.value_or(QByteArray());
}

// A system-printer job that failed: the library's or the stream's own text goes to the log, the user reads
// in their language which printer did not print; a toast says at once that the print failed.
void failed(PrintJob &job, const QString &error, bool atLabel, const QString &printer)
{
    ErrorLog::write(QString::fromUtf8(PrinterUtil::systemErrorPrefix) + error);
    AppOverlay::toastKey(QStringLiteral("failure_print"));
    job.fail(LocaleTextUtil::text(QStringLiteral("failure_print_printer")).arg(printer), true, atLabel);
}

// For failures met before a PrintJob exists: the outcome is built directly and its text names no
// printer.
PrintOutcome failed(const QString &error)
{
    ErrorLog::write(QString::fromUtf8(PrinterUtil::systemErrorPrefix) + error);
    AppOverlay::toastKey(QStringLiteral("failure_print"));
    return PrintOutcome::failed(LocaleTextUtil::text(QStringLiteral("failure_print")), true);
}

// A page that could not be rendered, turned or mirrored fails its job as the library's failures do: the
// print was asked for, so the user is told.
PrintOutcome pageFailed(int index)
{
    // Indexes count from 0 and pages from 1, so index 0 is logged and returned as page 1.
    PrintOutcome outcome = failed(QStringLiteral("page %1 could not be prepared").arg(index + 1));
    outcome.page = index + 1;
    return outcome;
}

// The print record of a job that printed; why it could not be kept goes with the job's result.
void keepRecord(PrintJob &job, const PrinterUtil::RecordAction &record)
{
    // A record action may be empty, which counts as nothing to report. The action runs right here,
    // before the caller finishes the job.
    if (const std::optional<QString> why = record ? record() : std::nullopt)
        job.setRecordFailure(*why);
}

// The library's copies field holds every count a job may carry.
static_assert(PrintCopies::most <= std::numeric_limits<decltype(BindPrintOptions::copies)>::max());

// Nothing to print: the job ends without a word, as its caller asked for nothing that prints.
PrintOutcome nothingToPrint()
{
    return PrintOutcome::failed({}, false);
}

} // namespace

BOspry &PrinterUtil::ospry()
{
    return BOspry::instance();
}

void PrinterUtil::init()
{
    CurrentPrinter::instance().restore();
    dataPath = CacheHelper::internalPath();
    saveLog = AppSettings::printSaveLog.get();
    macFrequency = AppSettings::macFrequency.get();
    debugPath = QDir(CacheHelper::cachePath()).filePath(QStringLiteral("ospry/debug"));
    // The library writes its debug output where the print-debug dialog shows it.
    qputenv("BOSPRY_DEBUG_DIR", QFile::encodeName(debugPath));
    // A status already in place is kept, so a second init does not replace it.
    if (!PrinterStatus::current())
        ServiceLocator::instance().put<PrinterStatus>(std::make_unique<PrintSideStatus>());
}

// Tells the kind of the chosen printer, not whether it is connected; settingsAreOwnPage asks for
// both.
bool PrinterUtil::isBluetooth()
{
    return CurrentPrinter::instance().device().bluetooth;
}

// Reaching the maximum already refuses, so a caller must ask before it starts a job, while its own
// slot is not yet counted. The toast is shown here, and the caller has nothing more to tell the
// user.
bool PrinterUtil::overPrintingMax()
{
    if (printingCount >= maxSystemJobs) {
        AppOverlay::toastKey(QStringLiteral("dialog_print_many_waiting"));
        return true;
    }
    return false;
}

// A Bluetooth printer that is chosen but not connected gives false. When this is true, preferences
// returns without calling the library.
bool PrinterUtil::settingsAreOwnPage()
{
    const DeviceBean &device = CurrentPrinter::instance().device();
    return !device.name.isEmpty() && device.bluetooth && Bluetooth::connected;
}

// The library reports trouble by throwing. Its own text is logged and also shown as it is, unlike
// a failed print, whose message is translated.
void PrinterUtil::preferences()
{
    const DeviceBean &device = CurrentPrinter::instance().device();
    if (device.name.isEmpty() || settingsAreOwnPage())
        return;
    try {
        ospry().preference(dataPath, device.name);
    } catch (const std::exception &error) {
        ErrorLog::write(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
        AppOverlay::toast(QString::fromUtf8(error.what()));
    }
}

// Lists the system printers, then brings the current printer in line with that list. The steps
// depend on their order: a printer that is gone is cleared, an empty choice is filled, and the
// isCurrent marks are set last, when the choice is final.
void PrinterUtil::loadData()
{
    QStringList names;
    try {
        names = ospry().printers();
    } catch (const std::exception &error) {
        // Without the library there are no system printers; the Bluetooth tab still works.
        ErrorLog::write(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
    }
    auto printerOf = [](const QString &name) {
        DeviceBean device;
        device.name = name;
        // The name fills mac as well, so the comparison of both fields at the end of loadData can
        // match a system printer.
        device.mac = name;
        device.bluetooth = false;
        return device;
    };
    QList<DeviceBean> list;
    QStringList rest;
    for (const QString &name : names) {
        // Printers named in the catalogue go first, and both groups keep the library's order: A,
        // B, C with just C in the catalogue become C, A, B.
        if (Catalogues::instance().printer_config_names.get().contains(name))
            list << printerOf(name);
        else
            rest << name;
    }
    for (const QString &name : rest)
        list << printerOf(name);
    printers = list;

    CurrentPrinter &current = CurrentPrinter::instance();
    // A Bluetooth choice is left alone, and the system printers just listed get no current mark.
    if (current.device().bluetooth)
        return;
    auto named = [](const QString &name) {
        return std::any_of(printers.cbegin(), printers.cend(), [&](const DeviceBean &p) { return p.name == name; });
    };
    // An empty list, as after a failed query, clears the choice as well. The cleared name is what
    // lets the fallback below run.
    if (!current.device().name.isEmpty() && !named(current.device().name))
        current.set(DeviceBean());
    if (current.device().name.isEmpty()) {
        std::optional<QString> fallback;
        try {
            fallback = ospry().defaultPrinter();
        } catch (const std::exception &error) {
            ErrorLog::write(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
        }
        // Without a default this sets a device with an empty name for a moment, and the next step
        // replaces it with the first listed printer if there is one.
        current.set(printerOf(fallback.value_or(QString())));
        if (current.device().name.isEmpty() && !printers.isEmpty())
            current.set(printers.first());
    }
    for (DeviceBean &printer : printers)
        printer.isCurrent = printer.name == current.device().name && printer.mac == current.device().mac;
}

// Takes millimetres and writes the page size in tenths of a millimetre but the gap in dots. Two
// columns of 40 x 30 with a gap of 2 at 8 dots per millimetre give a width of (80 + 2) * 10 = 820,
// a height of 300 and a gap of 16. The casts cut fractions off, so a single column of 25.45 gives
// 254. There must be at least one column, or the gap term turns negative.
BindPrintOptions PrinterUtil::sheetOptions(int copies, double width, double height, int quarterTurns, int columns,
                                           double gap, int dotsPerMm)
{
    const QSizeF sheet = turned(width, height, quarterTurns);
    BindPrintOptions options;
    // The static_assert above ties PrintCopies::most to the width of this field, and the print
    // functions ask beyondCopies before they get here, since a larger number would wrap around
    // silently.
    options.copies = std::uint16_t(copies);
    options.pageWidth = std::uint16_t((sheet.width() * columns + gap * (columns - 1)) * 10);
    options.pageHeight = std::uint16_t(sheet.height() * 10);
    // The sheet is already turned here, and its images are turned by dealImage or preparedLabel.
    // With automatic rotation on, a turn could be applied again.
    options.pageOptions = {{QStringLiteral("enable_custom_page_size"), QStringLiteral("true")},
                           {QStringLiteral("enable_auto_rotate"), QStringLiteral("false")}};
    options.columnCount = std::uint32_t(columns);
    options.columnGap = std::uint32_t(gap * dotsPerMm);
    options.dotsPerMm = std::uint16_t(dotsPerMm);
    return options;
}

// The group size and the page order matter when several pages are streamed, so a single image goes
// without them. For pages A, B, C in two copies, collate asks for ABCABC and otherwise for AABBCC.
BindPrintOptions::Options PrinterUtil::extraOptions(bool stream, bool collate)
{
    BindPrintOptions::Options extra = {{QStringLiteral("debug"), saveLog ? QStringLiteral("true") : QStringLiteral("false")}};
    if (stream) {
        extra.append({QStringLiteral("max_group_count"), QString::number(macFrequency)});
        extra.append({QStringLiteral("column_duplicate_mode"), collate ? QStringLiteral("abcabc") : QStringLiteral("aabbcc")});
    }
    return extra;
}

// Turns first and mirrors second. The order matters: after a quarter turn the same mirror axis
// runs along the label's other side, so swapping the steps would change the print. With neither
// asked for, the bytes come back as they are. None means that one of the steps failed.
std::optional<QByteArray> PrinterUtil::dealImage(const QByteArray &image, int mirror, int quarterTurns)
{
    QByteArray result = image;
    if (quarterTurns != 0) {
        const auto rotated = PdfImageUtil::rotate(result, quarterTurns * 90);
        if (!rotated)
            return std::nullopt;
        result = *rotated;
    }
    if (mirror == 0)
        return result;
    // mirror is 0 for none; 2 passes true and any other value passes false, as in preparedLabel.
    return PdfImageUtil::mirror(result, mirror == 2);
}

// Sends one image in a single call and leaves the copies to the library through options.copies.
// The job therefore counts copies: 5 make a total of 5, and 0 counts as 1 so that the total is not
// empty.
QFuture<PrintOutcome> PrinterUtil::printOne(QByteArray image, BindPrintOptions options, RecordAction record,
                                            PrintOutcome::Unit unit)
{
    PrintingSlot slot;
    PrintJob::Options shape;
    shape.unit = unit;
    shape.total = std::max<qint64>(1, options.copies);
    shape.pages = 1;
    const std::shared_ptr<PrintJob> job = PrintJob::start(std::move(shape));
    // The one call hands the whole job to the library: from now on there is nothing to stop.
    job->handOver();
    // Copied before the wait, so a failure names the printer that got the job even if the user
    // picks another meanwhile.
    const QString printer = CurrentPrinter::instance().device().name;
    try {
        // image and options are parameters taken by value and live in the coroutine's frame, so
        // they outlast the wait here.
        co_await ospry().printWithBytes(image, dataPath, options, printer);
        job->setDone(job->total());
    } catch (const std::exception &error) {
        failed(*job, QString::fromUtf8(error.what()), false, printer);
    }
    // Comes before finish, so that a record that could not be kept still reaches the result.
    if (job->outcome().ok())
        keepRecord(*job, record);
    co_return job->finish();
}

namespace {

// A page of a stream as the job takes it: none ends the job, said once in the log; an element that did not draw
// ends it too, named by the job.
QFuture<PrintJob::Page> streamPage(QFuture<std::optional<QByteArray>> making, int index)
{
    std::optional<QByteArray> image;
    try {
        // ElementNotDrawn alone is turned into a page, with the exception kept inside it for the
        // job; other exceptions are not caught here.
        image = co_await exclusively(making);
    } catch (const NewTemplateImage::ElementNotDrawn &) {
        co_return PrintJob::Page{std::nullopt, {}, std::current_exception(), false};
    }
    if (!image) {
        ErrorLog::write(QString::fromUtf8(PrinterUtil::systemErrorPrefix)
                        + QStringLiteral("page %1 could not be prepared").arg(index + 1));
        co_return PrintJob::Page{std::nullopt, {}, nullptr, true};
    }
    co_return PrintJob::Page{*image, {}, nullptr, false};
}

QFuture<bool> streamWrite(std::shared_ptr<PrintSocketHandler> handler, QByteArray page, bool last)
{
    // The handler is held by value, so it stays alive until the write ends. A failed write shows
    // as an exception, not as false.
    co_await exclusively(handler->write(page, last));
    co_return true;
}

} // namespace

// Opens the stream, lets the job fetch and write the pages, and waits for the library's verdict
// once the last page is written. Whichever way it fails, the done count goes back to 0, because
// how much came out is unknown.
QFuture<PrintOutcome> PrinterUtil::streamPages(BindPrintOptions options, int count, PageSource page,
                                               RecordAction record, PrintOutcome::Unit unit)
{
    PrintingSlot slot;
    const qint64 copies = std::max<qint64>(1, options.copies);
    // A box around the handler: shape.write must be given when the job starts, but the handler
    // exists only after printWithSocket returns. The lambda shares the box, which is filled before
    // run, so no page may be written earlier.
    auto handler = std::make_shared<std::shared_ptr<PrintSocketHandler>>();
    PrintJob::Options shape;
    shape.unit = unit;
    // Copies count towards the total: 3 pages in 2 copies make 6. The widening comes before the
    // multiplication, so the product is not cut to an int.
    shape.total = qint64(count) * copies;
    shape.pages = count;
    shape.inFlight = PrintPageBuilder::pagesInFlight();
    // The library prints a stream only once it ends with its last page: a job stopped early ends it with the
    // page it kept back, so that what was handed over comes out.
    shape.holdsBack = true;
    shape.write = [handler](QByteArray bytes, bool last) { return streamWrite(*handler, std::move(bytes), last); };
    const std::shared_ptr<PrintJob> job = PrintJob::start(std::move(shape));
    // The printer the job went to, whichever the user chooses while it runs.
    const QString printer = CurrentPrinter::instance().device().name;
    try {
        BOspry::Stream stream = co_await ospry().printWithSocket(dataPath, options, printer);
        *handler = stream.handler;
        PrintJob::Pass pass;
        pass.count = count;
        // The library makes the copies, so one page written stands for all of its copies. The
        // weights of all pages add up to shape.total: 3 pages of weight 2 give 6.
        pass.weight = [copies](int) { return copies; };
        // A page is made when the job asks for it, not ahead for the whole print, so a long print
        // need not hold all its images at once.
        pass.start = [page](int at) { return streamPage(page(at), at); };
        co_await job->run(pass);
        // The verdict is awaited only after the last page, as the library prints nothing of a
        // stream that lacks it.
        if (job->wroteLast()) {
            try {
                co_await stream.outcome;
            } catch (const std::exception &error) {
                // What the library printed of a job it failed is not known: no count is named.
                failed(*job, QString::fromUtf8(error.what()), false, printer);
                job->setDone(0);
            }
        } else {
            // A stream left without its last page is dropped whole by the library.
            job->setDone(0);
        }
    } catch (const std::exception &error) {
        // Reached when opening the stream or running the pages throws, hence atLabel is true; the
        // inner catch comes after the last page and passes false.
        failed(*job, QString::fromUtf8(error.what()), true, printer);
        job->setDone(0);
    }
    // Asks the outcome instead of relying on the absence of an exception, since a page that could
    // not be made reaches the job as a PrintJob::Page and not as a throw.
    if (job->outcome().ok())
        keepRecord(*job, record);
    co_return job->finish();
}

// Needs the rendered printData; without it both roads end silently. redBlack takes effect on the
// Bluetooth road, where the two layers are rendered from the edit document.
QFuture<PrintOutcome> PrinterUtil::printTemplate(int copies, int mirror, int quarterTurns, bool redBlack,
                                                 TemplateBean templateBean)
{
    if (!templateBean.printData)
        co_return nothingToPrint();
    const int ratio = AppLimit::templateImageRatio(templateSize(templateBean));
    // Holds a copy of the template, so the record shows what was printed even if the original is
    // edited while the job runs.
    const RecordAction record = [templateBean] { return printRecordTemplate(templateBean); };
    if (isBluetooth()) {
        PrintBean page;
        page.width = templateBean.width;
        page.height = templateBean.height;
        page.pageImage = QImage::fromData(*templateBean.printData);
        if (redBlack) {
            std::optional<NewTemplateImage::Bitmaps> layers;
            try {
                layers = co_await AppOverlay::behindLoading(
                    NewTemplateImage::printBitmaps(documentOf(templateBean), true, true, ratio, false));
            } catch (const std::exception &error) {
                ErrorLog::write(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
            }
            // A failed rendering and a missing layer end alike, so a page does not go out with one
            // of its two colours.
            if (!layers || !layers->red || !layers->black)
                co_return nothingToPrint();
            page.redImage = layers->red;
            page.blackImage = layers->black;
        }
        QList<PrintBean> pages;
        pages.append(page);
        // The page is passed on unturned and unmirrored, with mirror and quarterTurns beside it;
        // dealImage serves the system road.
        co_return co_await PrinterManager::instance().doPrintTemplate(int(templateBean.column_count), copies, mirror,
                                                                      record, pages, templateBean.column_gap,
                                                                      quarterTurns, redBlack);
    }
    // Asked before the image is processed and before the count is narrowed to the library's field.
    if (const std::optional<PrintOutcome> refusal = PrinterManager::beyondCopies(copies))
        co_return *refusal;
    const std::optional<QByteArray> image = dealImage(*templateBean.printData, mirror, quarterTurns);
    if (!image)
        co_return pageFailed(0);
    BindPrintOptions options = templateSheet(templateBean, copies, quarterTurns).options;
    options.extraOptions = extraOptions(false);
    co_return co_await printOne(*image, options, record, PrintOutcome::Unit::copy);
}

// One page goes to printOne and several go to streamPages, both fed by the same page source. The
// record keeps the pages as they were given, before any processing, turning or mirroring.
QFuture<PrintOutcome> PrinterUtil::printPdf(bool collate, int copies, QList<HomePdfDetailBean> pages, int mirror,
                                            int quarterTurns, HomePdfSettingBean settings, QString title)
{
    QList<QByteArray> images;
    // QByteArray shares its data, so this list does not duplicate the pictures.
    for (const HomePdfDetailBean &page : pages)
        images << page.editData;
    const RecordAction record = [images, settings, title] { return printRecordPdf(images, settings, title); };
    if (isBluetooth())
        co_return co_await PrinterManager::instance().doPrintPDF(collate, copies, pages, mirror, record, quarterTurns,
                                                                 settings);
    if (pages.isEmpty())
        co_return nothingToPrint();
    if (const std::optional<PrintOutcome> refusal = PrinterManager::beyondCopies(copies))
        co_return *refusal;
    // Fixed for PDFs, where templates get a ratio from their size. A column gap of 2 mm becomes 24
    // dots.
    constexpr int pdfDotsPerMm = 12;
    BindPrintOptions options = sheetOptions(copies, settings.paperWidth, settings.paperHeight, quarterTurns,
                                            int(settings.columnCount), settings.column_gap, pdfDotsPerMm);
    // A page is made on a worker: processing a PDF page is long work. It is handed back, since the stream
    // awaits it exclusively, through a continuation.
    const PageSource prepared = [pages, settings, mirror, quarterTurns](int at) {
        // The worker gets its own copy of the one page it needs and so does not reach into the
        // list from another thread.
        return runHandedBack([page = pages[at], settings, mirror, quarterTurns]() -> std::optional<QByteArray> {
            HomePdfDetailBean bean = page;
            const std::optional<QByteArray> bitmap = PdfImageUtil::print_pdf_dealImageData(bean, settings);
            if (!bitmap) {
                qCInfo(lcPrinterUtil) << imageFailureLine;
                return std::nullopt;
            }
            return dealImage(*bitmap, mirror, quarterTurns);
        });
    };
    // Collating means nothing for one page. It is made before any job starts, so a failure is told
    // through pageFailed.
    if (pages.size() == 1) {
        const std::optional<QByteArray> image = co_await prepared(0);
        if (!image)
            co_return pageFailed(0);
        options.extraOptions = extraOptions(false);
        co_return co_await printOne(*image, options, record, PrintOutcome::Unit::label);
    }
    options.extraOptions = extraOptions(true, collate);
    co_return co_await streamPages(options, int(pages.size()), prepared, record, PrintOutcome::Unit::label);
}

namespace {

// A row's label on a system printer, turned and mirrored as the job asks: painted, turned and encoded on the
// print road's painters, several rows at once.
QFuture<std::optional<QByteArray>> preparedLabel(LabelDocumentInput document, double pixelsPerMm,
                                                 std::optional<int> serialIndex, int mirror, int quarterTurns)
{
    // Works on the painted picture and encodes once at the end, keeping dealImage's order of turn,
    // then mirror.
    const auto finish = [mirror, quarterTurns](const QImage &painted) -> std::optional<QByteArray> {
        QImage image = painted;
        if (quarterTurns != 0)
            image = PdfImageUtil::rotate(image, quarterTurns * 90);
        if (mirror != 0)
            image = PdfImageUtil::mirror(image, mirror == 2);
        return InfiniteDrawImage::encodePng(image);
    };
    std::optional<QByteArray> image;
    try {
        image = co_await exclusively(PrintPageBuilder::paintedPage(document, pixelsPerMm, serialIndex, finish));
    } catch (const NewTemplateImage::ElementNotDrawn &) {
        // Passed on so that streamPage can hand it to the job, which names the element; other
        // errors are logged and become a missing page.
        throw;
    } catch (const std::exception &error) {
        qCInfo(lcPrinterUtil) << error.what();
    }
    // An empty array counts as no page, like a missing one, so no empty bytes are written to the
    // stream.
    if (!image || image->isEmpty())
        qCInfo(lcPrinterUtil) << PrinterUtil::imageFailureLine;
    co_return image && !image->isEmpty() ? image : std::nullopt;
}

} // namespace

// Prints one label per row, in the order of the rows. On the Bluetooth road the rows carry index 0
// and the last argument is false, where printTemplateSerial passes real indexes and true.
QFuture<PrintOutcome> PrinterUtil::printTemplateExcel(bool collate, int copies, int mirror, int quarterTurns,
                                                      bool redBlack, TemplateBean templateBean,
                                                      QList<LabelTemplateStoragePtr> rows)
{
    const int ratio = AppLimit::templateImageRatio(templateSize(templateBean));
    const RecordAction record = [templateBean] { return printRecordTemplate(templateBean); };
    if (isBluetooth()) {
        QList<WrapperRowBean> wrapped;
        for (const LabelTemplateStoragePtr &row : rows)
            wrapped << WrapperRowBean(row, 0);
        co_return co_await PrinterManager::instance().doPrintExcel(
            collate, int(templateBean.column_count), copies, wrapped, mirror, templateBean.column_gap,
            templateBean.height, ratio, templateBean.width, record, quarterTurns, redBlack, false);
    }
    if (rows.isEmpty())
        co_return nothingToPrint();
    if (const std::optional<PrintOutcome> refusal = PrinterManager::beyondCopies(copies))
        co_return *refusal;
    const TemplateSheet sheet = templateSheet(templateBean, copies, quarterTurns);
    BindPrintOptions options = sheet.options;
    // The pages must be rendered at the ratio written into options. The one computed at the top
    // comes from the unturned size and may differ after a quarter turn.
    const int sheetRatio = sheet.dotsPerMm;
    options.extraOptions = extraOptions(true, collate);
    // Captures the list by value, which keeps the rows alive until the last page is made.
    const PageSource page = [rows, sheetRatio, mirror, quarterTurns](int at) {
        return preparedLabel(rows[at], sheetRatio, std::nullopt, mirror, quarterTurns);
    };
    co_return co_await streamPages(options, int(rows.size()), page, record, PrintOutcome::Unit::label);
}

// Turns an inclusive range counted from 1 into indexes counted from 0: 3 to 5 gives 2, 3, 4. An
// end before the start gives an empty list, on which printTemplateSerial ends without a message.
QList<int> PrinterUtil::serialIndexes(int startIndex, int endIndex)
{
    QList<int> indexes;
    for (int index = startIndex - 1; index <= endIndex - 1; ++index)
        indexes << index;
    return indexes;
}

// Prints the same document once per serial index. The Bluetooth road reads it up front, while the
// system road passes it on with the index of the label being made.
QFuture<PrintOutcome> PrinterUtil::printTemplateSerial(bool collate, int copies, int endIndex, int mirror,
                                                       int quarterTurns, bool redBlack, int startIndex,
                                                       TemplateBean templateBean)
{
    const int ratio = AppLimit::templateImageRatio(templateSize(templateBean));
    const LabelDocumentInput document = documentOf(templateBean);
    const RecordAction record = [templateBean] { return printRecordTemplate(templateBean); };
    const QList<int> indexes = serialIndexes(startIndex, endIndex);
    if (indexes.isEmpty())
        co_return nothingToPrint();
    if (isBluetooth()) {
        // The document is read once; each label is numbered as it renders.
        const LabelDocumentRead read = MivoraJson::jsonToStorage(document);
        // A document that cannot be read is a failure the user is told about, unlike an empty
        // range.
        if (!read)
            co_return failed(read.error);
        QList<WrapperRowBean> wrapped;
        for (const int index : indexes)
            wrapped << WrapperRowBean(read.storage, index);
        co_return co_await PrinterManager::instance().doPrintExcel(
            collate, int(templateBean.column_count), copies, wrapped, mirror, templateBean.column_gap,
            templateBean.height, ratio, templateBean.width, record, quarterTurns, redBlack, true);
    }
    if (const std::optional<PrintOutcome> refusal = PrinterManager::beyondCopies(copies))
        co_return *refusal;
    const TemplateSheet sheet = templateSheet(templateBean, copies, quarterTurns);
    BindPrintOptions options = sheet.options;
    const int sheetRatio = sheet.dotsPerMm;
    options.extraOptions = extraOptions(true, collate);
    // at is the position in the job and indexes[at] the serial index: for a range of 3 to 5,
    // position 0 renders index 2.
    const PageSource page = [document, indexes, sheetRatio, mirror, quarterTurns](int at) {
        return preparedLabel(document, sheetRatio, indexes[at], mirror, quarterTurns);
    };
    co_return co_await streamPages(options, int(indexes.size()), page, record, PrintOutcome::Unit::label);
}

namespace {

// Writes the printed template into the record folder and lists it; none when both steps were done, else
// why not.
std::optional<QString> storeRecord(TemplateBean templateBean, std::optional<qint64> customized)
{
    templateBean.printRecord = true;
    templateBean.visibility = QStringLiteral("PRIVATE");
    // The record is an entry of its own, so it must not carry the ids of the template it was
    // printed from.
    templateBean.db_id.clear();
    templateBean.id.clear();
    // One reading of the clock serves both the file name and the row, so the two agree.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString path = CacheDBUtil::templateFilePath(QString::number(now), true);
    // A record folder removed since the start is made again rather than losing the record.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file is written before the row, so a row is not added for a file that could not be
    // written.
    if (!CacheHelper::writeFile(path, QString::fromStdString(templateBean.toJson().dump())))
        return LocaleTextUtil::text(QStringLiteral("print_record_file_failed")).arg(QDir::toNativeSeparators(path));
    TemplateInsert values;
    values.customized = customized;
    values.record = true;
    values.timestamp = now;
    // A negative result means that no row was added; the file is then deleted so that it does not
    // stay behind unlisted.
    if (LocalTemplates::insert(path, templateBean.title, templateBean.width, templateBean.height, values) < 0) {
        CacheHelper::deleteFile(path);
        return LocaleTextUtil::text(QStringLiteral("print_record_row_failed"));
    }
    // Fired after both steps, so a listener that reloads the list finds the row and its file.
    eventBus().fire(PrintRecordRefreshEvent{});
    return std::nullopt;
}

} // namespace

std::optional<QString> PrinterUtil::printRecordTemplate(TemplateBean templateBean)
{
    // Taken out before the move, so the call does not depend on what a moved-from template still
    // holds.
    const qint64 customized = templateBean.customized;
    return storeRecord(std::move(templateBean), customized);
}

// Builds a template around the PDF so that both kinds of record share storeRecord: the settings
// become its edit document and the pages its images.
std::optional<QString> PrinterUtil::printRecordPdf(const QList<QByteArray> &images, const HomePdfSettingBean &settings,
                                                   const QString &title)
{
    TemplateBean templateBean;
    templateBean.title = title;
    templateBean.sourceType = 1;
    templateBean.width = settings.paperWidth;
    templateBean.height = settings.paperHeight;
    templateBean.editJsonString = QByteArray::fromStdString(settings.toJson().dump());
    templateBean.images = images;
    // The first page serves as the print image. An empty list leaves it unset, as first() must not
    // be called on an empty list.
    if (!images.isEmpty())
        templateBean.printData = images.first();
    return storeRecord(std::move(templateBean), std::nullopt);
}
