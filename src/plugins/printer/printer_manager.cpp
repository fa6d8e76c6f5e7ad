#include "plugins/printer/printer_manager.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_util.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "nubo/fake_connected_device.h"
#include "nubo/nubo_exception.h"
#include "nubo/windows_bluetooth.h"
#include "nubo/windows_connected_device.h"
#include "plugins/bluetooth/bluetooth.h"
#include "views/home/pdf/pdf_image_util.h"

#include <QDebug>
#include <QImage>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>

#include <exception>

namespace {

// Thrown through a job that was cancelled while it awaited: it ends without another word.
struct Abandoned {};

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

using Step = std::function<void(std::function<void()> next)>;

// Runs the steps one after the other on the event loop; a cancelled operation stops before the next step.
QFuture<void> inTurn(QList<Step> steps, std::shared_ptr<CancellableOperation> operation)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto state = std::make_shared<std::pair<QList<Step>, qsizetype>>(std::move(steps), 0);
    auto advance = std::make_shared<std::function<void()>>();
    *advance = [promise, state, operation, weak = std::weak_ptr(advance)] {
        if (operation->isCancelled() || state->second >= state->first.size()) {
            promise->finish();
            return;
        }
        const Step step = state->first[state->second++];
        step([self = weak.lock()] {
            if (self)
                (*self)();
        });
    };
    (*advance)();
    return promise->future();
}

bool needsRender(const WrapperRowBean &row, bool redBlack)
{
    return redBlack ? (!row.redData || !row.blackData) : !row.imageData;
}

void dropImages(WrapperRowBean &row)
{
    row.imageData.reset();
    row.redData.reset();
    row.blackData.reset();
}

// The places of row k of a job laid out in rows of `columns`, the row holding `count` labels.
QList<int> rowIndices(int columns, int row, int count)
{
    QList<int> indices;
    for (int at = columns * row; at < columns * row + count; ++at)
        indices.append(at);
    return indices;
}

QFuture<NewTemplateImage::Bitmaps> printImageOfRow(const LabelTemplateStoragePtr &storage, double resolution,
                                                   bool redBlack, std::optional<int> serialIndex)
{
    return NewTemplateImage::printBitmaps(storage, redBlack, redBlack, resolution, !redBlack, serialIndex);
}

PrintBean rowPage(const WrapperRowBean &row, double width, double height)
{
    PrintBean page;
    page.width = width;
    page.height = height;
    page.pageImage = row.imageData.value_or(QImage());
    page.redImage = row.redData;
    page.blackImage = row.blackData;
    return page;
}

// Two-colour printing is TSPL's; the other languages print the full-colour image.
bool twoColourOn(const DeviceBean &device, bool redBlack)
{
    const QString &command = device.attribute.command;
    return redBlack && command != QLatin1String("ESC") && command != QLatin1String("CPCL");
}

} // namespace

// What a page worker gives back: the command bytes, or why there are none (a progress text, or the
// failure itself, which crosses back to the event loop to be handled there).
struct PrinterManager::PageBuild {
    std::optional<QByteArray> bytes;
    QString failure;
    std::exception_ptr error;
};

struct PrinterManager::Job {
    quint64 generation = 0;
    QString errorPrefix;
    Action action;
    bool actionDone = false;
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
        CacheUtil::writeDevice(current, true);
    } else {
        current = DeviceBean(name, address);
        current.localName = name;
        current.attribute = config;
        current.bluetooth = true;
        CacheUtil::writeDevice(current, true);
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
    if (!isRendering)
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
    statusText = text;
    eventBus().fire(PrinterLoadingRefreshEvent{text});
}

bool PrinterManager::connected() const
{
    return connectionTest_ ? connectionTest_() : Bluetooth::connected;
}

std::shared_ptr<CancellableOperation> PrinterManager::freshOperation(std::shared_ptr<CancellableOperation> &slot)
{
    slot = std::make_shared<CancellableOperation>();
    return slot;
}

void PrinterManager::runJob(const QString &errorPrefix, std::function<void(Job &)> body)
{
    if (cannotPrint())
        return;
    wakeHold_ = wakeLock_ ? wakeLock_->hold() : nullptr;
    statusText = text("hint_rendering");
    isCancel = false;
    isRendering = true;
    pageFailed_ = false;
    const quint64 generation = ++jobGeneration_;
    QTimer::singleShot(0, this, [this, generation, errorPrefix, body = std::move(body)] {
        Job job;
        job.generation = generation;
        job.errorPrefix = errorPrefix;
        try {
            if (!isCancel && generation == jobGeneration_)
                body(job);
        } catch (const Abandoned &) {
        } catch (const std::exception &e) {
            CacheUtil::writeErrorLog(errorPrefix + QString::fromUtf8(e.what()));
            // A job that stops on an error says so, not only the log.
            setStatus(text("failure_print"));
            toast("failure_print");
        }
        endJob(generation);
    });
}

void PrinterManager::endJob(quint64 generation)
{
    // A job abandoned by a cancel may unwind after a newer job started; the newer one's state stays.
    if (generation != jobGeneration_)
        return;
    wakeHold_.reset();
    isRendering = false;
}

QFuture<PrinterManager::PageBuild> PrinterManager::startOnWorker(std::function<PageBuild()> build)
{
    // The whole page, image scaling included, is built off the event loop, which meanwhile renders the
    // next label and writes to the printer.
    return QtConcurrent::run([build = std::move(build)] {
        try {
            return build();
        } catch (...) {
            return PageBuild{std::nullopt, {}, std::current_exception()};
        }
    });
}

std::optional<QByteArray> PrinterManager::awaitBuild(Job &job, QFuture<PageBuild> building)
{
    statusText = text("hint_rendering");
    const std::optional<PageBuild> built = freshOperation(buildOperation_)->await(std::move(building));
    if (!built)
        throw Abandoned{};
    if (built->error) {
        try {
            std::rethrow_exception(built->error);
        } catch (const nubo::NuboException &e) {
            CacheUtil::writeErrorLog(job.errorPrefix + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    }
    if (!built->failure.isEmpty())
        setStatus(shownFailure(built->failure));
    return built->bytes;
}

QFuture<PrinterManager::PageBuild> PrinterManager::startItem(const PrintBean &page, int copies, int index, int mirror,
                                                             int quarterTurns, bool redBlack, int threshold)
{
    return startOnWorker([device = AppUtil::cur_device, page, copies, index, mirror, quarterTurns, redBlack,
                          threshold] {
        const auto prepared =
            generatePrintCommandItem(device, page, copies, index, mirror, quarterTurns, redBlack, threshold);
        if (!prepared.arg)
            return PageBuild{std::nullopt, prepared.failure, nullptr};
        return PageBuild{renderWithItem(*prepared.arg), {}, nullptr};
    });
}

QFuture<PrinterManager::PageBuild> PrinterManager::startColumn(int columns, const QList<PrintBean> &row, int count,
                                                               int mirror, int quarterTurns, double gap, bool redBlack)
{
    return startOnWorker([device = AppUtil::cur_device, columns, row, count, mirror, quarterTurns, gap, redBlack] {
        const auto prepared =
            generatePrintCommandColumn(device, columns, row, count, mirror, quarterTurns, gap, redBlack);
        if (!prepared.arg)
            return PageBuild{std::nullopt, prepared.failure, nullptr};
        return PageBuild{renderWithColumn(*prepared.arg), {}, nullptr};
    });
}

bool PrinterManager::printPage(Job &job, const std::optional<QByteArray> &bytes, int index, int count, bool firstPass)
{
    if (job.generation != jobGeneration_)
        return false;
    const bool ok = printIndex(bytes, index, count);
    if (ok && index == 0 && firstPass && !job.actionDone) {
        job.actionDone = true;
        if (job.action)
            job.action();
    }
    return ok;
}

bool PrinterManager::printIndex(const std::optional<QByteArray> &bytes, int index, int count)
{
    if (isCancel)
        return false;
    if (!bytes) {
        pageFailed_ = true;
        setStatus(text("failure_render"));
        return false;
    }
    setStatus(count > 1 ? text("hint_printing0") + QString::number(count) + text("hint_printing1") +
                              QString::number(index + 1) + text("hint_printing2")
                        : text("print_printing"));
    isPrinting = true;
    readMark = ReadMark::OPERATE_PRINT;
    const bool ok = safeWrite(*bytes);
    isPrinting = false;
    readMark = ReadMark::NONE;
    if (ok) {
        // The last page reports the whole job: a job with a failed page did not print successfully.
        if (index + 1 == count)
            setStatus(text(pageFailed_ ? "failure_print" : "success_print"));
        return true;
    }
    setStatus(text("failure_print"));
    onCancelPrint();
    return false;
}

bool PrinterManager::awaitWrite(QFuture<nubo::WroteReporter> write, const QString &errorPrefix, bool showFailure)
{
    CancellableOperation waiting;
    const std::optional<nubo::WroteReporter> report = waiting.await(std::move(write));
    if (report && report->ok)
        return true;
    if (showFailure)
        toast("failure_command_send");
    CacheUtil::writeErrorLog(errorPrefix + (report ? report->error : QString()));
    return false;
}

bool PrinterManager::safeWrite(const QByteArray &bytes)
{
    if (!connected() || !tsplSet_)
        return false;
    tsplSet_->clear();
    tsplSet_->raw(nubo::Raw::binary(bytes, false));
    return awaitWrite(tsplSet_->write(nubo::WriteOptions{false, 512}), QString::fromUtf8(kDataSendErrorPrefix), true);
}

bool PrinterManager::unSafeWrite(const QByteArray &bytes)
{
    if (!tsplSet_) {
        CacheUtil::writeErrorLog(QString::fromUtf8(kQueryErrorPrefix) + QStringLiteral("The device is not connected"));
        return false;
    }
    tsplSet_->clear();
    tsplSet_->raw(nubo::Raw::binary(bytes, false));
    return awaitWrite(tsplSet_->write(nubo::WriteOptions{false, 512}), QString::fromUtf8(kQueryErrorPrefix), false);
}

void PrinterManager::onCancelPrint()
{
    for (const auto &operation : {renderOperation_, prefetchOperation_, buildOperation_})
        if (operation)
            operation->cancel();
    isCancel = true;
    isRendering = false;
    isPrinting = false;
    // The job awaiting one of the operations never reaches its end, so the machine may sleep again now.
    wakeHold_.reset();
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
    const QByteArray bytes = queryBytes(AppUtil::cur_device.attribute.queryCommand, &nubo::BasicCPCL::version,
                                        &nubo::BasicESC::printerVersion, &nubo::BasicTSPL::version);
    readMark = ReadMark::OPERATE_PRINTERVER;
    unSafeWrite(bytes);
}

void PrinterManager::sn()
{
    const QByteArray bytes = queryBytes(AppUtil::cur_device.attribute.command, &nubo::BasicCPCL::sn,
                                        &nubo::BasicESC::sn, &nubo::BasicTSPL::sn);
    readMark = ReadMark::OPERATE_SN;
    unSafeWrite(bytes);
}

void PrinterManager::model()
{
    const QByteArray bytes = queryBytes(AppUtil::cur_device.attribute.command, &nubo::BasicCPCL::model,
                                        &nubo::BasicESC::model, &nubo::BasicTSPL::mddle);
    readMark = ReadMark::OPERATE_MODEL;
    unSafeWrite(bytes);
}

void PrinterManager::handlerPrinterData(const QByteArray &bytes)
{
    const QString reply = QString::fromLatin1(bytes);
    qDebug().noquote() << "printer reply:" << reply;
    const auto storeCurrent = [](const std::function<void(DeviceBean &)> &change) {
        DeviceBean device = AppUtil::cur_device;
        change(device);
        CacheUtil::writeDevice(device);
    };
    switch (readMark) {
    case ReadMark::OPERATE_PRINTERVER:
        readMark = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerVersion = reply; });
        sn();
        break;
    case ReadMark::OPERATE_SN:
        readMark = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerSn = reply; });
        model();
        break;
    case ReadMark::OPERATE_MODEL:
        readMark = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerModel = reply; });
        break;
    case ReadMark::OPERATE_LEARN_GAP:
        readMark = ReadMark::NONE;
        if (reply.toLower() == QLatin1String("ok") && escSet_) {
            readMark = ReadMark::OPERATE_POSITION;
            escSet_->enable().lineDot(10).position().stopJob();
            escSet_->write();
        }
        break;
    case ReadMark::OPERATE_POSITION:
        readMark = ReadMark::NONE;
        break;
    case ReadMark::NONE:
    case ReadMark::OPERATE_PRINT:
        eventBus().fire(PrinterNotifyRefreshEvent{bytes});
        break;
    }
}

QFuture<void> PrinterManager::renderRows(std::shared_ptr<QList<WrapperRowBean>> rows, QList<int> indices,
                                         bool redBlack, bool useIndex, double resolution,
                                         std::shared_ptr<CancellableOperation> operation)
{
    QList<Step> steps;
    for (int index : indices) {
        steps.append([=, this](std::function<void()> next) {
            const WrapperRowBean &row = (*rows)[index];
            if (!needsRender(row, redBlack)) {
                next();
                return;
            }
            const std::optional<int> serial = useIndex ? std::optional(row.serialIndex) : std::nullopt;
            // A row that failed to render keeps no layer, so its page fails instead of the chain stalling.
            rowRenderer_(row.storage, resolution, redBlack, serial)
                .onFailed([] { return NewTemplateImage::Bitmaps(); })
                .then(this, [=](const NewTemplateImage::Bitmaps &rendered) {
                    if (!operation->isCancelled()) {
                        WrapperRowBean &done = (*rows)[index];
                        if (redBlack) {
                            done.redData = rendered.red;
                            done.blackData = rendered.black;
                        } else {
                            done.imageData = rendered.printImage;
                        }
                    }
                    next();
                });
        });
    }
    return inTurn(std::move(steps), std::move(operation));
}

void PrinterManager::excel_loadNextData(std::shared_ptr<QList<WrapperRowBean>> rows, QList<int> indices,
                                        bool redBlack, bool useIndex, double resolution)
{
    if (prefetchOperation_)
        prefetchOperation_->cancel();
    renderRows(std::move(rows), std::move(indices), redBlack, useIndex, resolution,
               freshOperation(prefetchOperation_));
}

QFuture<void> PrinterManager::processPdfPages(std::shared_ptr<QList<HomePdfDetailBean>> pages, QList<int> indices,
                                              HomePdfSettingBean settings,
                                              std::shared_ptr<CancellableOperation> operation)
{
    // The first page whose bitmap cannot be made stops the pages after it.
    auto stopped = std::make_shared<bool>(false);
    QList<Step> steps;
    for (int index : indices) {
        steps.append([=, this](std::function<void()> next) {
            if (*stopped || !(*pages)[index].needPrint) {
                next();
                return;
            }
            const HomePdfDetailBean copy = (*pages)[index];
            QtConcurrent::run([copy, settings] {
                HomePdfDetailBean bean = copy;
                const PdfImageUtil::Bytes bitmap = PdfImageUtil::print_pdf_dealImageData(bean, settings, false);
                return std::pair(bean, bitmap);
            }).then(this, [=](const std::pair<HomePdfDetailBean, PdfImageUtil::Bytes> &done) {
                *stopped = !done.second;
                if (!operation->isCancelled() && done.second) {
                    (*pages)[index] = done.first;
                    (*pages)[index].printData = done.second;
                    (*pages)[index].needPrint = false;
                }
                next();
            });
        });
    }
    return inTurn(std::move(steps), std::move(operation));
}

void PrinterManager::pdf_loadNextData(std::shared_ptr<QList<HomePdfDetailBean>> pages, int index,
                                      const HomePdfSettingBean &settings)
{
    if (prefetchOperation_)
        prefetchOperation_->cancel();
    processPdfPages(std::move(pages), {index}, settings, freshOperation(prefetchOperation_));
}

void PrinterManager::pdf_loadNextList(std::shared_ptr<QList<HomePdfDetailBean>> pages, QList<int> indices,
                                      const HomePdfSettingBean &settings)
{
    QList<int> missing;
    for (int index : indices)
        if (!(*pages)[index].printData)
            missing.append(index);
    if (missing.isEmpty())
        return;
    if (prefetchOperation_)
        prefetchOperation_->cancel();
    processPdfPages(std::move(pages), std::move(missing), settings, freshOperation(prefetchOperation_));
}

bool PrinterManager::processPdfNow(std::shared_ptr<QList<HomePdfDetailBean>> pages, const QList<int> &indices,
                                   const HomePdfSettingBean &settings)
{
    QList<int> needing;
    for (int index : indices)
        if ((*pages)[index].needPrint)
            needing.append(index);
    if (needing.isEmpty())
        return true;
    if (renderOperation_)
        renderOperation_->cancel();
    const auto operation = freshOperation(renderOperation_);
    if (!operation->await(processPdfPages(pages, needing, settings, operation)))
        throw Abandoned{};
    for (int index : needing) {
        if (!(*pages)[index].printData) {
            // The page cannot be printed: say so rather than end silently.
            setStatus(text("failure_print"));
            toast("failure_print");
            return false;
        }
    }
    return true;
}

void PrinterManager::doPrintTemplate(int columns, int copies, int mirror, Action action, const QList<PrintBean> &pages,
                                     double gap, int quarterTurns, bool redBlack)
{
    runJob(QString::fromUtf8(kTemplateErrorPrefix), [=, this](Job &job) {
        job.action = action;
        const bool twoColour = twoColourOn(AppUtil::cur_device, redBlack);
        if (columns <= 1) {
            const int count = int(pages.size());
            for (int i = 0; i < count && !isCancel; ++i) {
                const auto bytes =
                    awaitBuild(job, startItem(pages[i], count <= 1 ? copies : 1, i, mirror, quarterTurns, twoColour));
                printPage(job, bytes, i, count, true);
            }
            return;
        }
        if (pages.isEmpty())
            return;
        const QList<int> rows = rowCounts(copies, columns);
        for (int k = 0; k < rows.size() && !isCancel; ++k) {
            const auto bytes =
                awaitBuild(job, startColumn(columns, {pages.first()}, rows[k], mirror, quarterTurns, gap, twoColour));
            printPage(job, bytes, k, int(rows.size()), true);
        }
    });
}

void PrinterManager::doPrintPDF(bool collate, int copies, const QList<HomePdfDetailBean> &pages, int mirror,
                                Action action, int quarterTurns, const HomePdfSettingBean &settings)
{
    runJob(QString::fromUtf8(kTemplateErrorPrefix), [=, this](Job &job) {
        job.action = action;
        const auto dropBitmap = [](HomePdfDetailBean &page) {
            page.printData.reset();
            page.needPrint = true;
        };
        // The sheet's own size: a row turns it by the quarter turns itself, as a single label does.
        const auto labelOf = [&](const HomePdfDetailBean &page) {
            PrintBean label;
            label.width = settings.paperWidth;
            label.height = settings.paperHeight;
            label.pageImage = QImage::fromData(*page.printData);
            return label;
        };
        const int columns = int(settings.columnCount);

        if (columns <= 1) {
            auto list = std::make_shared<QList<HomePdfDetailBean>>(pages);
            const int count = int(list->size());
            const int threshold = settings.printIndex == 2 ? ditheredPdfThreshold : defaultThreshold;
            const int passes = passCount(copies, collate);
            for (int pass = 0; pass < passes; ++pass) {
                for (int i = 0; i < count; ++i) {
                    if (isCancel)
                        return;
                    if (i > 0)
                        dropBitmap((*list)[i - 1]);
                    if (!processPdfNow(list, {i}, settings))
                        return;
                    if (i + 1 < count)
                        pdf_loadNextData(list, i + 1, settings);
                    const auto bytes = awaitBuild(job, startItem(labelOf((*list)[i]), copiesPerPage(copies, collate), i,
                                                                 mirror, quarterTurns, false, threshold));
                    printPage(job, bytes, i, count, pass == 0);
                }
            }
            return;
        }

        auto list = std::make_shared<QList<HomePdfDetailBean>>(expandForColumns(pages, copies, collate));
        const QList<int> counts = rowCounts(int(list->size()), columns);
        for (int k = 0; k < counts.size(); ++k) {
            if (isCancel)
                return;
            if (k > 0)
                for (int at = std::max(1, columns * (k - 1)); at < columns * k; ++at)
                    dropBitmap((*list)[at]);
            const QList<int> indices = rowIndices(columns, k, counts[k]);
            if (!processPdfNow(list, indices, settings))
                return;
            if (k + 1 < counts.size())
                pdf_loadNextList(list, rowIndices(columns, k + 1, counts[k + 1]), settings);
            QList<PrintBean> row;
            for (int at : indices)
                row.append(labelOf((*list)[at]));
            const auto bytes = awaitBuild(
                job, startColumn(columns, row, counts[k], mirror, quarterTurns, settings.column_gap, false));
            printPage(job, bytes, k, int(counts.size()), true);
        }
    });
}

void PrinterManager::doPrintExcel(bool collate, int columns, int copies, const QList<WrapperRowBean> &rows, int mirror,
                                  double gap, double labelHeight, double resolution, double labelWidth, Action action,
                                  int quarterTurns, bool redBlack, bool useIndex)
{
    runJob(QString::fromUtf8(kExcelErrorPrefix), [=, this](Job &job) {
        job.action = action;
        const bool twoColour = twoColourOn(AppUtil::cur_device, redBlack);
        const auto renderNow = [&](const std::shared_ptr<QList<WrapperRowBean>> &list, const QList<int> &indices) {
            QList<int> needing;
            for (int index : indices)
                if (needsRender((*list)[index], twoColour))
                    needing.append(index);
            if (needing.isEmpty())
                return;
            if (renderOperation_)
                renderOperation_->cancel();
            const auto operation = freshOperation(renderOperation_);
            if (!operation->await(renderRows(list, needing, twoColour, useIndex, resolution, operation)))
                throw Abandoned{};
        };

        if (columns <= 1) {
            auto list = std::make_shared<QList<WrapperRowBean>>(rows);
            const int count = int(list->size());
            const int passes = passCount(copies, collate);
            for (int pass = 0; pass < passes; ++pass) {
                for (int i = 0; i < count; ++i) {
                    if (isCancel)
                        return;
                    if (i > 1)
                        dropImages((*list)[i - 1]);
                    renderNow(list, {i});
                    // The page is built while the next row renders: painting holds the event loop.
                    auto building = startItem(rowPage((*list)[i], labelWidth, labelHeight),
                                              copiesPerPage(copies, collate), i, mirror, quarterTurns, twoColour);
                    if (i + 1 < count)
                        excel_loadNextData(list, {i + 1}, twoColour, useIndex, resolution);
                    printPage(job, awaitBuild(job, std::move(building)), i, count, pass == 0);
                }
            }
            return;
        }

        auto list = std::make_shared<QList<WrapperRowBean>>(expandForColumns(rows, copies, collate));
        const QList<int> counts = rowCounts(int(list->size()), columns);
        const auto indicesOf = [&](int k) { return rowIndices(columns, k, counts[k]); };
        for (int k = 0; k < counts.size(); ++k) {
            if (isCancel)
                return;
            if (k > 0)
                for (int at = std::max(1, columns * (k - 1)); at < columns * k; ++at)
                    dropImages((*list)[at]);
            const QList<int> indices = indicesOf(k);
            renderNow(list, indices);
            QList<PrintBean> pages;
            for (int at : indices)
                pages.append(rowPage((*list)[at], labelWidth, labelHeight));
            auto building = startColumn(columns, pages, counts[k], mirror, quarterTurns, gap, twoColour);
            if (k + 1 < counts.size())
                excel_loadNextData(list, indicesOf(k + 1), twoColour, useIndex, resolution);
            printPage(job, awaitBuild(job, std::move(building)), k, int(counts.size()), true);
        }
    });
}
