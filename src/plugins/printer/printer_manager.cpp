#include "plugins/printer/printer_manager.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/setting_write.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "nubo/fake_connected_device.h"
#include "nubo/nubo_exception.h"
#include "nubo/windows_bluetooth.h"
#include "nubo/windows_connected_device.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/print_progress.h"
#include "print/pdf_image_util.h"
#include "vevuzevido/utils/mivora_json.h"

#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <deque>
#include <exception>

namespace {

QString text(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

// "failure_image:2" shows as the translated text, the colon and the page number.
QString shownFailure(const QString &failure)
{
    const qsizetype colon = failure.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return LocaleTextUtil::text(failure);
    return LocaleTextUtil::text(failure.left(colon)) + failure.mid(colon);
}

constexpr const char *kTemplateErrorPrefix = "打印pdf异常:";
constexpr const char *kExcelErrorPrefix = "打印Excel异常:";
constexpr const char *kDataSendErrorPrefix = "数据发送异常:";
constexpr const char *kQueryErrorPrefix = "查询发送异常:";

// The places of row k of a job laid out in rows of `columns`, the row holding `count` labels.
QList<int> rowIndices(int columns, int row, int count)
{
    QList<int> indices;
    for (int at = columns * row; at < columns * row + count; ++at)
        indices.append(at);
    return indices;
}

// Kinds whose preparation and painting touch nothing shared: text, codes, lines and shapes. Pictures
// (downloads, shader programs) and tables prepare on the UI thread.
bool paintsAnywhere(const LabelTemplateStorage &document)
{
    static constexpr NodeCode kinds[] = {NodeCode::text,      NodeCode::datetime, NodeCode::serialNumber,
                                         NodeCode::barcode,   NodeCode::qrcode,   NodeCode::line,
                                         NodeCode::path,      NodeCode::rectangle, NodeCode::circle,
                                         NodeCode::triangle};
    const QList<LabelNodePtr> nodes = document.labelNodes();
    return std::all_of(nodes.cbegin(), nodes.cend(), [](const LabelNodePtr &node) {
        return std::find(std::begin(kinds), std::end(kinds), node->code()) != std::end(kinds);
    });
}

// Paints the layers of a document this thread alone holds, and spends it: its last layer paints the document
// itself rather than a copy. A node still preparing finishes on the UI thread while this worker waits for it.
NewTemplateImage::Bitmaps paintHere(const LabelTemplateStoragePtr &document, double resolution, bool redBlack)
{
    const auto layer = [&](DrawImageNodeKeepColor colour) {
        const bool last = colour != DrawImageNodeKeepColor::red;
        const InfiniteDrawImage::Bitmap bitmap =
            (last ? MivoraJson::toBitmapOfOwnDocument(document, resolution, colour)
                  : MivoraJson::toBitmapBackgroundColor(document, resolution, colour))
                .result();
        if (bitmap.image.isNull())
            throw NewTemplateImage::RenderError(
                (bitmap.failures.isEmpty() ? QStringLiteral("the label could not be rendered")
                                           : bitmap.failures.join(QStringLiteral("; ")))
                    .toStdString());
        return bitmap.image;
    };
    NewTemplateImage::Bitmaps bitmaps;
    if (redBlack) {
        bitmaps.red = layer(DrawImageNodeKeepColor::red);
        bitmaps.black = layer(DrawImageNodeKeepColor::black);
    } else {
        bitmaps.printImage = layer(DrawImageNodeKeepColor::all);
    }
    return bitmaps;
}

// The threads that paint rows and build pages: every core but the one the UI thread needs to fill the rows
// and write the pages. Qt keeps font faces and glyph caches per thread, about 7 MB a thread with the large
// CJK faces labels use by default, so the road paints on threads of its own rather than on every pool
// thread in turn, and no more than kMostPainters of them: a long job stays under 100 MB.
QThreadPool &painters()
{
    static constexpr int kMostPainters = 7;
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 2, kMostPainters));
        // A job that ended early leaves its pages in flight to finish: the application waits for them where
        // it waits for its shared pool, before the image and font code they use is torn down.
        qAddPostRoutine([] { painters().waitForDone(); });
        return threads;
    }();
    return *pool;
}

// What a row prints from: the document as the row gives it (filled now when it is filled as it prints), and
// a private copy of it that paints on any thread, or null when the row renders through the label pictures'
// own print entry (pictures, tables, a document that does not read).
struct RowDocument {
    LabelTemplateStoragePtr storage;
    LabelTemplateStoragePtr paintable;
};

// A row filled as it renders is already a document nobody else holds: it paints without another copy.
RowDocument rowDocument(const WrapperRowBean &row, std::optional<int> serialIndex)
{
    RowDocument document{row.document(), nullptr};
    LabelDocumentRead read;
    if (row.storage || !document.storage) {
        read = MivoraJson::jsonToStorage(document.storage, serialIndex);
    } else {
        read.storage = document.storage;
        if (serialIndex)
            for (const LabelNodePtr &node : document.storage->labelNodes())
                node->setSerialIndex(*serialIndex);
    }
    if (read && paintsAnywhere(*read.storage))
        document.paintable = read.storage;
    return document;
}

QFuture<NewTemplateImage::Bitmaps> renderRow(const RowDocument &document, double resolution, bool redBlack,
                                             std::optional<int> serialIndex)
{
    if (!document.paintable)
        return NewTemplateImage::printBitmaps(document.storage, redBlack, redBlack, resolution, !redBlack, serialIndex);
    return QtConcurrent::run(&painters(), [document = document.paintable, resolution, redBlack] {
        return paintHere(document, resolution, redBlack);
    });
}

// Rows render on the painters, one private copy of the document each, several at once.
QFuture<NewTemplateImage::Bitmaps> printImageOfRow(const WrapperRowBean &row, double resolution, bool redBlack,
                                                   std::optional<int> serialIndex)
{
    return renderRow(rowDocument(row, serialIndex), resolution, redBlack, serialIndex);
}

PrintBean rowPage(const NewTemplateImage::Bitmaps &rendered, double width, double height)
{
    PrintBean page;
    page.width = width;
    page.height = height;
    page.pageImage = rendered.printImage.value_or(QImage());
    page.redImage = rendered.red;
    page.blackImage = rendered.black;
    return page;
}

// A PDF page as a label of the sheet's own size: a row turns it by the quarter turns itself, as a single
// label does. None when the page's bitmap cannot be made.
std::optional<PrintBean> pdfLabel(const HomePdfDetailBean &page, const HomePdfSettingBean &settings)
{
    std::optional<QByteArray> bitmap = page.needPrint ? std::nullopt : page.printData;
    if (!bitmap) {
        HomePdfDetailBean bean = page;
        bitmap = PdfImageUtil::print_pdf_dealImageData(bean, settings, false);
    }
    if (!bitmap)
        return std::nullopt;
    PrintBean label;
    label.width = settings.paperWidth;
    label.height = settings.paperHeight;
    label.pageImage = QImage::fromData(*bitmap);
    return label;
}

// Two-colour printing is TSPL's; the other languages print the full-colour image.
bool twoColourOn(const DeviceBean &device, bool redBlack)
{
    const QString &command = device.attribute.command;
    return redBlack && command != QLatin1String("ESC") && command != QLatin1String("CPCL");
}

PrintOutcome busy()
{
    return PrintOutcome::failed(text("dialog_waiting"), true);
}

} // namespace

// What a page worker gives back: the command bytes, or why there are none (a progress text, a page that
// ends the job, or the failure itself, which crosses back to the event loop to be handled there).
struct PrinterManager::PageBuild {
    std::optional<QByteArray> bytes;
    QString failure;
    std::exception_ptr error;
    bool endsJob = false;
};

struct PrinterManager::Job {
    QString errorPrefix;
    Action action;
    bool actionDone = false;
    bool cancelled = false;
    bool pageFailed = false;
    // What the user follows: the job's entry, its printer pages over every pass, the one under way and the
    // first that failed (1-based).
    int progressId = 0;
    int pages = 0;
    int page = 0;
    int failedPage = 0;
    // Why the job stopped, once it did.
    std::optional<PrintOutcome> failure;
    std::unique_ptr<WakeLock::Hold> wakeHold;
};

PrinterManager &PrinterManager::instance()
{
    static PrinterManager manager;
    return manager;
}

PrinterManager::PrinterManager()
{
    setClock(nubo::BleClock::system());
    setRowRenderer({});
}

void PrinterManager::setRowRenderer(RowRenderer renderer)
{
    defaultRowRenderer_ = !renderer;
    rowRenderer_ = renderer ? std::move(renderer) : RowRenderer(printImageOfRow);
}

void PrinterManager::setClock(std::shared_ptr<nubo::BleClock> clock)
{
    clock_ = std::move(clock);
    packetHandler_ = std::make_unique<plugins::BluetoothPacketHandler>(
        replyQuietMs, [this](const QByteArray &reply) { handlerPrinterData(reply); }, clock_);
}

nubo::GenericTSPL PrinterManager::rawTSPL()
{
    return nubo::TSPL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
}

nubo::GenericESC PrinterManager::rawESC()
{
    return nubo::ESC::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
}

nubo::GenericCPCL PrinterManager::rawCPCL()
{
    return nubo::CPCL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
}

nubo::GenericTSPL &PrinterManager::tspl()
{
    if (!tsplSet_)
        throw nubo::NuboException("The device is not connected");
    return *tsplSet_;
}

nubo::GenericESC &PrinterManager::esc()
{
    if (!escSet_)
        throw nubo::NuboException("The device is not connected");
    return *escSet_;
}

void PrinterManager::init(std::shared_ptr<nubo::ConnectedDevice> connected)
{
    device_ = std::move(connected);
    tsplSet_ = nubo::TSPL::genericWithConnectedDevice(device_);
    escSet_ = nubo::ESC::genericWithConnectedDevice(device_);
    startRead();

    QString name, address;
    if (const auto *ble = dynamic_cast<const nubo::WindowsConnectedDevice *>(device_.get()); ble && ble->device()) {
        name = ble->device()->name().value_or(QString());
        address = ble->device()->mac();
    } else if (dynamic_cast<const nubo::FakeConnectedDevice *>(device_.get())) {
        name = address = QStringLiteral("NONE");
    }
    const DeviceConfigBean config = AttributeTool::getAttribute(name);
    const bool supported = AttributeTool::include(name);

    const QString key = AttributeTool::generateKey(address);
    DeviceBean current;
    if (const std::optional<DeviceBean> stored = CacheUtil::readDeviceByKey(key)) {
        current = *stored;
        DeviceConfigBean &attribute = current.attribute;
        if (!attribute.cmd_changed)
            attribute.command = config.command;
        if (!attribute.compress_changed)
            attribute.enable_compress = config.enable_compress;
        attribute.is_640b_model = config.is_640b_model;
        attribute.enable_red_black_print = config.enable_red_black_print;
        current.bluetooth = true;
        SettingWrite::logged(CurrentPrinter::instance().remember(current, true), "the connected printer");
    } else {
        current = DeviceBean(name, address);
        current.localName = name;
        current.attribute = config;
        current.bluetooth = true;
        SettingWrite::logged(CurrentPrinter::instance().remember(current, true), "the connected printer");
        if (!supported)
            eventBus().fire(PrinterConnectedEvent{std::make_shared<const DeviceBean>(current)});
    }
    if (current.attribute.isQueryVision && supported)
        QTimer::singleShot(0, this, [this] { version(); });
}

QFuture<void> PrinterManager::disconnect()
{
    if (device_)
        return device_->disconnect();
    return QtFuture::makeReadyFuture();
}

void PrinterManager::startRead()
{
    QObject::disconnect(readSubscription_);
    replies_ = tsplSet_ ? tsplSet_->read() : nullptr;
    if (replies_)
        readSubscription_ = connect(replies_.get(), &nubo::ReplyStream::received, this,
                                     [this](const QByteArray &chunk) { packetHandler_->handlePacket(chunk); });
}

bool PrinterManager::cannotPrint()
{
    if (!isRendering_)
        return false;
    toast("dialog_waiting");
    return true;
}

void PrinterManager::toast(const QString &key)
{
    AppOverlay::toastKey(key);
}

void PrinterManager::setStatus(const QString &text)
{
    statusText_ = text;
    eventBus().fire(PrinterLoadingRefreshEvent{text});
}

void PrinterManager::report(const Job &job, const QString &text)
{
    setStatus(text);
    PrintProgress::instance().step(job.progressId, job.page, job.pages, text);
}

bool PrinterManager::connected() const
{
    return connectionTest_ ? connectionTest_() : Bluetooth::connected;
}

int PrinterManager::pagesInFlight()
{
    // Each page in flight holds its rendered labels: two for each painter, one painting while the other is
    // handed between threads, keep them all busy.
    return 2 * painters().maxThreadCount();
}

QFuture<std::optional<QByteArray>> PrinterManager::paintedPage(const LabelDocumentInput &document, double resolution,
                                                               std::optional<int> serialIndex, PageFinish finish)
{
    const LabelDocumentRead read = MivoraJson::jsonToStorage(document, serialIndex);
    if (read && paintsAnywhere(*read.storage))
        return runHandedBack(&painters(), [storage = read.storage, resolution, finish = std::move(finish)] {
            return finish(paintHere(storage, resolution, false).printImage.value_or(QImage()));
        });
    return finishedOnPainters(NewTemplateImage::printBitmaps(document, false, false, resolution, true, serialIndex),
                              std::move(finish));
}

QFuture<std::optional<QByteArray>> PrinterManager::finishedOnPainters(QFuture<NewTemplateImage::Bitmaps> rendering,
                                                                      PageFinish finish)
{
    const NewTemplateImage::Bitmaps bitmaps = co_await rendering;
    const QFuture<std::optional<QByteArray>> finishing =
        runHandedBack(&painters(), [finish = std::move(finish), image = bitmaps.printImage.value_or(QImage())] {
            return finish(image);
        });
    co_return co_await exclusively(finishing);
}

std::shared_ptr<PrinterManager::Job> PrinterManager::startJob(const QString &errorPrefix, Action action)
{
    if (cannotPrint())
        return nullptr;
    auto job = std::make_shared<Job>();
    job->errorPrefix = errorPrefix;
    job->action = std::move(action);
    job->wakeHold = wakeLock_ ? wakeLock_->hold() : nullptr;
    job->progressId = PrintProgress::instance().begin([this, running = std::weak_ptr<Job>(job)] {
        if (const std::shared_ptr<Job> cancelled = running.lock(); cancelled && cancelled == job_)
            onCancelPrint();
    });
    statusText_ = text("hint_rendering");
    isCancel_ = false;
    isRendering_ = true;
    job_ = job;
    return job;
}

PrintOutcome PrinterManager::endJob(const std::shared_ptr<Job> &job)
{
    job->wakeHold.reset();
    // A job cancelled while it awaited may unwind after a newer job started; the newer one's state stays.
    if (job_ == job) {
        job_.reset();
        isRendering_ = false;
    }
    PrintOutcome outcome = PrintOutcome::printed();
    if (job->failure)
        outcome = *job->failure;
    else if (job->cancelled)
        outcome = PrintOutcome::cancelled();
    else if (job->pageFailed)
        outcome = PrintOutcome::failed(text("failure_print"), false, job->failedPage);
    PrintProgress::instance().end(job->progressId, outcome);
    return outcome;
}

void PrinterManager::failJob(Job &job, const std::exception &error)
{
    // A job that stops on an error says so, not only the log.
    ErrorLog::write(job.errorPrefix + QString::fromUtf8(error.what()));
    report(job, text("failure_print"));
    toast("failure_print");
    job.failure = PrintOutcome::failed(text("failure_print"), true);
}

QFuture<PrinterManager::PageBuild> PrinterManager::startOnWorker(std::function<PageBuild()> build)
{
    // The whole page, image scaling included, is built off the event loop, which meanwhile renders the
    // next labels and writes to the printer; the page comes back through the event loop, where it is awaited.
    return runHandedBack(&painters(), [build = std::move(build)] {
        try {
            return build();
        } catch (...) {
            return PageBuild{std::nullopt, {}, std::current_exception()};
        }
    });
}

PrinterManager::PageBuild PrinterManager::buildItem(const DeviceBean &device, const PrintBean &page, int copies,
                                                    int index, int mirror, int quarterTurns, bool redBlack,
                                                    int threshold)
{
    const auto prepared =
        generatePrintCommandItem(device, page, copies, index, mirror, quarterTurns, redBlack, threshold);
    if (!prepared.arg)
        return PageBuild{std::nullopt, prepared.failure, nullptr};
    return PageBuild{renderWithItem(*prepared.arg), {}, nullptr};
}

PrinterManager::PageBuild PrinterManager::buildColumn(const DeviceBean &device, int columns,
                                                      const QList<PrintBean> &row, int count, int mirror,
                                                      int quarterTurns, double gap, bool redBlack)
{
    const auto prepared = generatePrintCommandColumn(device, columns, row, count, mirror, quarterTurns, gap, redBlack);
    if (!prepared.arg)
        return PageBuild{std::nullopt, prepared.failure, nullptr};
    return PageBuild{renderWithColumn(*prepared.arg), {}, nullptr};
}

QFuture<bool> PrinterManager::printPages(std::shared_ptr<Job> job, int count, bool firstPass, PageStart start)
{
    // Several pages are made at once; they go to the printer strictly in order, each after the last one
    // was written.
    const int window = pagesInFlight();
    // Texts looked up once a pass, not once a page.
    const QString rendering = text("hint_rendering");
    const PrintProgress::PrintingTexts printing;
    std::deque<QFuture<PageBuild>> making;
    int started = 0;
    for (int index = 0; index < count; ++index) {
        if (job->cancelled)
            co_return false;
        while (started < count && int(making.size()) < window)
            making.push_back(start(started++));
        statusText_ = rendering;
        const QFuture<PageBuild> next = making.front();
        making.pop_front();
        const PageBuild built = co_await exclusively(next);
        if (job->cancelled)
            co_return false;
        std::optional<QByteArray> bytes = built.bytes;
        if (built.error) {
            try {
                std::rethrow_exception(built.error);
            } catch (const nubo::NuboException &e) {
                ErrorLog::write(job->errorPrefix + QString::fromUtf8(e.what()));
                bytes.reset();
            }
        }
        if (built.endsJob) {
            // The page cannot be printed: say so rather than end silently.
            report(*job, text("failure_print"));
            toast("failure_print");
            job->failure = PrintOutcome::failed(text("failure_print"), true, job->page + 1);
            co_return false;
        }
        if (!built.failure.isEmpty())
            report(*job, shownFailure(built.failure));
        // The page's write is awaited here, with no coroutine of its own between: a long job resumes once a
        // page, not once for each layer of the write.
        bool ok = false;
        if (startPage(*job, bytes.has_value(), printing.of(index + 1, count))) {
            const bool reachable = connected() && tsplSet_;
            isPrinting_ = true;
            readMark_ = ReadMark::OPERATE_PRINT;
            bool written = false;
            if (reachable) {
                const QFuture<nubo::WroteReporter> writing = send(std::move(*bytes));
                const nubo::WroteReporter sent = co_await exclusively(writing);
                written = wrote(sent, QString::fromUtf8(kDataSendErrorPrefix), true);
            }
            ok = pageWritten(job, written, reachable, index, count);
        }
        if (ok && index == 0 && firstPass && !job->actionDone) {
            job->actionDone = true;
            if (job->action)
                job->action();
        }
        if (job->cancelled || job->failure)
            co_return false;
    }
    co_return true;
}

bool PrinterManager::startPage(Job &job, bool made, const QString &printing)
{
    if (job.cancelled)
        return false;
    const int page = ++job.page;
    if (!made) {
        job.pageFailed = true;
        if (job.failedPage == 0)
            job.failedPage = page;
        report(job, text("failure_render"));
        return false;
    }
    report(job, printing);
    return true;
}

bool PrinterManager::pageWritten(const std::shared_ptr<Job> &job, bool written, bool reachable, int index, int count)
{
    if (job_ == job) {
        isPrinting_ = false;
        readMark_ = ReadMark::NONE;
        // A job cancelled during this write held the printer until the write ended.
        if (job->cancelled) {
            job_.reset();
            isRendering_ = false;
        }
    }
    if (written) {
        // The last page reports the whole job: a job with a failed page did not print successfully.
        if (index + 1 == count && !job->cancelled)
            report(*job, text(job->pageFailed ? "failure_print" : "success_print"));
        return true;
    }
    report(*job, text("failure_print"));
    job->failure = reachable ? PrintOutcome::failed(text("failure_command_send"), true, job->page)
                             : PrintOutcome::failed(text("print_disconnect"), false, job->page);
    if (job_ == job)
        onCancelPrint();
    return false;
}

QFuture<nubo::WroteReporter> PrinterManager::send(QByteArray bytes)
{
    tsplSet_->clear();
    tsplSet_->raw(nubo::Raw::binary(bytes, false));
    return tsplSet_->write(nubo::WriteOptions{false, 512});
}

bool PrinterManager::wrote(const nubo::WroteReporter &report, const QString &errorPrefix, bool showFailure)
{
    if (report.ok)
        return true;
    if (showFailure)
        toast("failure_command_send");
    ErrorLog::write(errorPrefix + report.error);
    return false;
}

QFuture<bool> PrinterManager::write(QByteArray bytes, QString errorPrefix, bool showFailure)
{
    const QFuture<nubo::WroteReporter> writing = send(std::move(bytes));
    const nubo::WroteReporter report = co_await exclusively(writing);
    co_return wrote(report, errorPrefix, showFailure);
}

QFuture<bool> PrinterManager::safeWrite(QByteArray bytes)
{
    if (!connected() || !tsplSet_)
        return readyFuture(false);
    return write(std::move(bytes), QString::fromUtf8(kDataSendErrorPrefix), true);
}

QFuture<bool> PrinterManager::unSafeWrite(QByteArray bytes)
{
    if (!tsplSet_) {
        ErrorLog::write(QString::fromUtf8(kQueryErrorPrefix) + QStringLiteral("The device is not connected"));
        return readyFuture(false);
    }
    return write(std::move(bytes), QString::fromUtf8(kQueryErrorPrefix), false);
}

void PrinterManager::onCancelPrint()
{
    if (job_) {
        job_->cancelled = true;
        // The job unwinds once what it awaits is done; the machine may sleep again now.
        job_->wakeHold.reset();
    }
    isCancel_ = true;
    // A page being written goes out whole, and until it has the cancelled job still holds the printer: a
    // new job now would write between its chunks. The write's end lets the printer go.
    if (!isPrinting_) {
        job_.reset();
        isRendering_ = false;
    }
}

namespace {

// One status query in the printer's language for it: CPCL, ESC, or TSPL for anything else.
QByteArray queryBytes(const QString &language, nubo::BasicCPCL &(nubo::BasicCPCL::*cpcl)(),
                      nubo::BasicESC &(nubo::BasicESC::*esc)(), nubo::BasicTSPL &(nubo::BasicTSPL::*tspl)())
{
    if (language == QLatin1String("CPCL")) {
        auto set = PrinterManager::rawCPCL();
        return (set.*cpcl)().command().bytes();
    }
    if (language == QLatin1String("ESC")) {
        auto set = PrinterManager::rawESC();
        return (set.*esc)().command().bytes();
    }
    auto set = PrinterManager::rawTSPL();
    return (set.*tspl)().command().bytes();
}

} // namespace

void PrinterManager::version()
{
    const QByteArray bytes = queryBytes(CurrentPrinter::instance().device().attribute.queryCommand,
                                        &nubo::BasicCPCL::version,
                                        &nubo::BasicESC::printerVersion, &nubo::BasicTSPL::version);
    readMark_ = ReadMark::OPERATE_PRINTERVER;
    unSafeWrite(bytes);
}

void PrinterManager::sn()
{
    const QByteArray bytes = queryBytes(CurrentPrinter::instance().device().attribute.command, &nubo::BasicCPCL::sn,
                                        &nubo::BasicESC::sn, &nubo::BasicTSPL::sn);
    readMark_ = ReadMark::OPERATE_SN;
    unSafeWrite(bytes);
}

void PrinterManager::model()
{
    const QByteArray bytes = queryBytes(CurrentPrinter::instance().device().attribute.command, &nubo::BasicCPCL::model,
                                        &nubo::BasicESC::model, &nubo::BasicTSPL::mddle);
    readMark_ = ReadMark::OPERATE_MODEL;
    unSafeWrite(bytes);
}

QFuture<bool> PrinterManager::learnLabelGap()
{
    readMark_ = ReadMark::OPERATE_LEARN_GAP;
    nubo::GenericESC command = rawESC();
    command.learnLabelGap();
    return safeWrite(command.command().bytes());
}

void PrinterManager::handlerPrinterData(const QByteArray &bytes)
{
    const QString reply = QString::fromLatin1(bytes);
    qDebug().noquote() << "printer reply:" << reply;
    const auto storeCurrent = [](const std::function<void(DeviceBean &)> &change) {
        DeviceBean device = CurrentPrinter::instance().device();
        change(device);
        SettingWrite::logged(CurrentPrinter::instance().remember(device), "the current printer");
    };
    switch (readMark_) {
    case ReadMark::OPERATE_PRINTERVER:
        readMark_ = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerVersion = reply; });
        sn();
        break;
    case ReadMark::OPERATE_SN:
        readMark_ = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerSn = reply; });
        model();
        break;
    case ReadMark::OPERATE_MODEL:
        readMark_ = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerModel = reply; });
        break;
    case ReadMark::OPERATE_LEARN_GAP:
        readMark_ = ReadMark::NONE;
        if (reply.toLower() == QLatin1String("ok") && escSet_) {
            readMark_ = ReadMark::OPERATE_POSITION;
            escSet_->enable().lineDot(10).position().stopJob();
            escSet_->write();
        }
        break;
    case ReadMark::OPERATE_POSITION:
        readMark_ = ReadMark::NONE;
        break;
    case ReadMark::NONE:
    case ReadMark::OPERATE_PRINT:
        eventBus().fire(PrinterNotifyRefreshEvent{bytes});
        break;
    }
}

QFuture<PrinterManager::PageBuild> PrinterManager::excelPage(const DeviceBean &device, QList<WrapperRowBean> rows,
                                                             int columns, int count, int copies, int index, int mirror,
                                                             int quarterTurns, double gap, double labelWidth,
                                                             double labelHeight, double resolution, bool redBlack,
                                                             bool useIndex)
{
    LabelsToPage build;
    if (columns <= 1)
        build = [=](const QList<PrintBean> &labels) {
            return buildItem(device, labels.value(0), copies, index, mirror, quarterTurns, redBlack);
        };
    else
        build = [=](const QList<PrintBean> &labels) {
            return buildColumn(device, columns, labels, count, mirror, quarterTurns, gap, redBlack);
        };
    const auto serialOf = [useIndex](const WrapperRowBean &row) {
        return useIndex ? std::optional(row.serialIndex) : std::nullopt;
    };
    QList<QFuture<NewTemplateImage::Bitmaps>> renders;
    if (defaultRowRenderer_) {
        QList<RowDocument> documents;
        for (const WrapperRowBean &row : rows)
            documents.append(rowDocument(row, serialOf(row)));
        if (std::all_of(documents.cbegin(), documents.cend(), [](const RowDocument &d) { return d.paintable; })) {
            // The whole page on one painter, from the rows' paint to the command bytes: the event loop only
            // hands the rows' private documents over and takes the page back.
            QList<LabelTemplateStoragePtr> paintable;
            for (const RowDocument &document : documents)
                paintable.append(document.paintable);
            return startOnWorker([paintable, resolution, redBlack, labelWidth, labelHeight, build] {
                QList<PrintBean> labels;
                for (const LabelTemplateStoragePtr &document : paintable) {
                    NewTemplateImage::Bitmaps rendered;
                    try {
                        rendered = paintHere(document, resolution, redBlack);
                    } catch (...) {
                        // A row that failed to render keeps no layer, so its page fails alone.
                    }
                    labels.append(rowPage(rendered, labelWidth, labelHeight));
                }
                return build(labels);
            });
        }
        for (qsizetype at = 0; at < rows.size(); ++at)
            renders.append(renderRow(documents[at], resolution, redBlack, serialOf(rows[at])));
    } else {
        for (const WrapperRowBean &row : rows)
            renders.append(rowRenderer_(row, resolution, redBlack, serialOf(row)));
    }
    return pageOfRenders(std::move(renders), labelWidth, labelHeight, std::move(build));
}

QFuture<PrinterManager::PageBuild> PrinterManager::pageOfRenders(QList<QFuture<NewTemplateImage::Bitmaps>> renders,
                                                                 double labelWidth, double labelHeight,
                                                                 LabelsToPage build)
{
    // The rows' renders are let go with their page, so a long job holds only the pages in flight.
    QList<PrintBean> labels;
    for (QFuture<NewTemplateImage::Bitmaps> &rendering : renders) {
        NewTemplateImage::Bitmaps rendered;
        try {
            rendered = co_await rendering;
        } catch (...) {
            // A row that failed to render keeps no layer, so its page fails alone.
        }
        labels.append(rowPage(rendered, labelWidth, labelHeight));
    }
    std::function<PageBuild()> page = [labels = std::move(labels), build = std::move(build)] { return build(labels); };
    co_return co_await exclusively(startOnWorker(std::move(page)));
}

QFuture<PrintOutcome> PrinterManager::doPrintTemplate(int columns, int copies, int mirror, Action action,
                                                      QList<PrintBean> pages, double gap, int quarterTurns,
                                                      bool redBlack)
{
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kTemplateErrorPrefix), std::move(action));
    if (!job)
        co_return busy();
    try {
        const DeviceBean device = CurrentPrinter::instance().device();
        const bool twoColour = twoColourOn(device, redBlack);
        if (columns <= 1) {
            const int count = int(pages.size());
            const PageStart start = [=](int i) {
                return startOnWorker([=] {
                    return buildItem(device, pages[i], count <= 1 ? copies : 1, i, mirror, quarterTurns, twoColour);
                });
            };
            job->pages = count;
            co_await printPages(job, count, true, start);
        } else if (!pages.isEmpty()) {
            const QList<int> rows = rowCounts(copies, columns);
            const PageStart start = [=](int k) {
                return startOnWorker([=] {
                    return buildColumn(device, columns, {pages.first()}, rows[k], mirror, quarterTurns, gap, twoColour);
                });
            };
            job->pages = int(rows.size());
            co_await printPages(job, int(rows.size()), true, start);
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
    co_return endJob(job);
}

QFuture<PrintOutcome> PrinterManager::doPrintPDF(bool collate, int copies, QList<HomePdfDetailBean> pages, int mirror,
                                                 Action action, int quarterTurns, HomePdfSettingBean settings)
{
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kTemplateErrorPrefix), std::move(action));
    if (!job)
        co_return busy();
    try {
        const DeviceBean device = CurrentPrinter::instance().device();
        const int columns = int(settings.columnCount);
        if (columns <= 1) {
            const int count = int(pages.size());
            const int threshold = settings.printIndex == 2 ? ditheredPdfThreshold : defaultThreshold;
            const int perPage = copiesPerPage(copies, collate);
            const int passes = passCount(copies, collate);
            const PageStart start = [=](int i) {
                return startOnWorker([=] {
                    const std::optional<PrintBean> label = pdfLabel(pages[i], settings);
                    if (!label)
                        return PageBuild{std::nullopt, {}, nullptr, true};
                    return buildItem(device, *label, perPage, i, mirror, quarterTurns, false, threshold);
                });
            };
            job->pages = passes * count;
            for (int pass = 0; pass < passes; ++pass)
                if (!co_await printPages(job, count, pass == 0, start))
                    break;
        } else {
            const QList<HomePdfDetailBean> list = expandForColumns(pages, copies, collate);
            const QList<int> counts = rowCounts(int(list.size()), columns);
            const PageStart start = [=](int k) {
                return startOnWorker([=] {
                    QList<PrintBean> row;
                    for (int at : rowIndices(columns, k, counts[k])) {
                        const std::optional<PrintBean> label = pdfLabel(list[at], settings);
                        if (!label)
                            return PageBuild{std::nullopt, {}, nullptr, true};
                        row.append(*label);
                    }
                    return buildColumn(device, columns, row, counts[k], mirror, quarterTurns, settings.column_gap,
                                       false);
                });
            };
            job->pages = int(counts.size());
            co_await printPages(job, int(counts.size()), true, start);
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
    co_return endJob(job);
}

QFuture<PrintOutcome> PrinterManager::doPrintExcel(bool collate, int columns, int copies, QList<WrapperRowBean> rows,
                                                   int mirror, double gap, double labelHeight, double resolution,
                                                   double labelWidth, Action action, int quarterTurns, bool redBlack,
                                                   bool useIndex)
{
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kExcelErrorPrefix), std::move(action));
    if (!job)
        co_return busy();
    try {
        // Every page is made for the printer the job started with, whatever is chosen meanwhile.
        const DeviceBean device = CurrentPrinter::instance().device();
        const bool twoColour = twoColourOn(device, redBlack);
        if (columns <= 1) {
            const int count = int(rows.size());
            const int perPage = copiesPerPage(copies, collate);
            const int passes = passCount(copies, collate);
            const PageStart start = [=, this](int i) {
                return excelPage(device, {rows[i]}, 1, 1, perPage, i, mirror, quarterTurns, gap, labelWidth,
                                 labelHeight, resolution, twoColour, useIndex);
            };
            job->pages = passes * count;
            for (int pass = 0; pass < passes; ++pass)
                if (!co_await printPages(job, count, pass == 0, start))
                    break;
        } else {
            const QList<WrapperRowBean> list = expandForColumns(rows, copies, collate);
            const QList<int> counts = rowCounts(int(list.size()), columns);
            const PageStart start = [=, this](int k) {
                return excelPage(device, list.mid(qsizetype(columns) * k, counts[k]), columns, counts[k], 1, k,
                                 mirror, quarterTurns, gap, labelWidth, labelHeight, resolution, twoColour,
                                 useIndex);
            };
            job->pages = int(counts.size());
            co_await printPages(job, int(counts.size()), true, start);
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
    co_return endJob(job);
}
