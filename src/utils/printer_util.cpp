#include "utils/printer_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_limit.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_util.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/printer_status.h"
#include "app/utils/service_locator.h"
#include "bospry/b_ospry.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/cancellable_operation.h"
#include "plugins/printer/printer_manager.h"
#include "vevuzevido/utils/mivora_json.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/pdf/pdf_image_util.h"
#include "views/template/new_template/image/new_template_image.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcPrinterUtil, "tagwell.printer_util", QtInfoMsg)

namespace {

// Holds one of the system-printer slots for as long as a job lives, whichever way it ends.
class PrintingSlot {
public:
    PrintingSlot() { ++PrinterUtil::printingCount; }
    ~PrintingSlot() { --PrinterUtil::printingCount; }
    PrintingSlot(const PrintingSlot &) = delete;
    PrintingSlot &operator=(const PrintingSlot &) = delete;
};

// What the rest of the application asks of the print side before it prints.
class PrintSideStatus : public PrinterStatus {
public:
    bool bluetoothConnected() const override { return Bluetooth::connected; }
    bool bluetoothBusy() const override
    {
        const PrinterManager &manager = PrinterManager::instance();
        return manager.isRendering || manager.isPrinting;
    }
    int systemJobsInFlight() const override { return PrinterUtil::printingCount; }
};

QSizeF turned(double width, double height, int quarterTurns)
{
    return quarterTurns % 2 == 1 ? QSizeF(height, width) : QSizeF(width, height);
}

QSizeF templateSize(const TemplateBean &templateBean)
{
    return QSizeF(templateBean.width, templateBean.height);
}

// A template's sheet on a system printer: its labels turned as printed, at the dots per millimetre of that
// turned size, which is also the size its pages are rendered at.
struct TemplateSheet {
    BindPrintOptions options;
    int dotsPerMm;
};

TemplateSheet templateSheet(const TemplateBean &templateBean, int copies, int quarterTurns)
{
    const int dotsPerMm = AppLimit::templateImageRatio(turned(templateBean.width, templateBean.height, quarterTurns));
    return {PrinterUtil::sheetOptions(copies, templateBean.width, templateBean.height, quarterTurns,
                                      int(templateBean.column_count), templateBean.column_gap, dotsPerMm),
            dotsPerMm};
}

LabelDocumentInput documentOf(const TemplateBean &templateBean)
{
    return templateBean.editJsonString.value_or(QString()).toUtf8();
}

void failed(const QString &error)
{
    CacheUtil::writeErrorLog(QString::fromUtf8(PrinterUtil::systemErrorPrefix) + error);
    AppOverlay::toastKey(QStringLiteral("failure_print"));
}

// A page that could not be rendered, turned or mirrored fails its job as the library's failures do: the
// print was asked for, so the user is told.
void pageFailed(int index)
{
    failed(QStringLiteral("page %1 could not be prepared").arg(index + 1));
}

// The label rendered on white; none (with the console line) when it does not render.
std::optional<QByteArray> renderLabel(const LabelDocumentInput &document, double pixelsPerMm,
                                      std::optional<int> serialIndex = std::nullopt)
{
    std::optional<TemplateCropBean> result;
    try {
        CancellableOperation waiting;
        result = waiting.await(NewTemplateImage::printImage(document, false, false, pixelsPerMm, true, serialIndex));
    } catch (const std::exception &error) {
        qCInfo(lcPrinterUtil) << error.what();
    }
    if (!result || !result->printData) {
        qCInfo(lcPrinterUtil) << PrinterUtil::imageFailureLine;
        return std::nullopt;
    }
    return result->printData;
}

} // namespace

BOspry &PrinterUtil::ospry()
{
    return BOspry::instance();
}

void PrinterUtil::init()
{
    AppUtil::cur_device = CacheUtil::getCurDevice();
    AppUtil::setCurDeviceName();
    dataPath = CacheHelper::internalPath();
    saveLog = CacheUtil::getPrintSaveLog();
    macFrequency = CacheUtil::getPrintMacFrequency();
    debugPath = QDir(CacheHelper::cachePath()).filePath(QStringLiteral("ospry/debug"));
    // The library writes its debug output where the print-debug dialog shows it.
    qputenv("BOSPRY_DEBUG_DIR", QFile::encodeName(debugPath));
    if (!PrinterStatus::current())
        ServiceLocator::instance().put<PrinterStatus>(std::make_unique<PrintSideStatus>());
}

bool PrinterUtil::isBluetooth()
{
    return AppUtil::cur_device.bluetooth;
}

bool PrinterUtil::overPrintingMax()
{
    if (printingCount >= maxSystemJobs) {
        AppOverlay::toastKey(QStringLiteral("dialog_print_many_waiting"));
        return true;
    }
    return false;
}

void PrinterUtil::preferences()
{
    const DeviceBean &device = AppUtil::cur_device;
    if (device.name.isEmpty())
        return;
    if (device.bluetooth && Bluetooth::connected) {
        showPrinterSetDialog();
        return;
    }
    try {
        ospry().preference(dataPath, device.name);
    } catch (const std::exception &error) {
        CacheUtil::writeErrorLog(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
        AppOverlay::toast(QString::fromUtf8(error.what()));
    }
}

void PrinterUtil::loadData()
{
    QStringList names;
    try {
        names = ospry().printers();
    } catch (const std::exception &error) {
        // Without the library there are no system printers; the Bluetooth tab still works.
        CacheUtil::writeErrorLog(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
    }
    auto printerOf = [](const QString &name) {
        DeviceBean device;
        device.name = name;
        device.mac = name;
        device.bluetooth = false;
        return device;
    };
    QList<DeviceBean> list;
    QStringList rest;
    for (const QString &name : names) {
        if (AppUtil::printer_config_names.contains(name))
            list << printerOf(name);
        else
            rest << name;
    }
    for (const QString &name : rest)
        list << printerOf(name);
    printers = list;

    DeviceBean &current = AppUtil::cur_device;
    if (current.bluetooth)
        return;
    auto named = [](const QString &name) {
        return std::any_of(printers.cbegin(), printers.cend(), [&](const DeviceBean &p) { return p.name == name; });
    };
    if (!current.name.isEmpty() && !named(current.name)) {
        current = DeviceBean();
        AppUtil::setCurDeviceName();
    }
    if (current.name.isEmpty()) {
        std::optional<QString> fallback;
        try {
            fallback = ospry().defaultPrinter();
        } catch (const std::exception &error) {
            CacheUtil::writeErrorLog(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
        }
        current = printerOf(fallback.value_or(QString()));
        AppUtil::setCurDeviceName();
        if (current.name.isEmpty() && !printers.isEmpty()) {
            current = printers.first();
            AppUtil::setCurDeviceName();
        }
    }
    for (DeviceBean &printer : printers)
        printer.isCurrent = printer.name == current.name && printer.mac == current.mac;
}

BindPrintOptions PrinterUtil::sheetOptions(int copies, double width, double height, int quarterTurns, int columns,
                                           double gap, int dotsPerMm)
{
    const QSizeF sheet = turned(width, height, quarterTurns);
    BindPrintOptions options;
    options.copies = std::uint16_t(copies);
    options.pageWidth = std::uint16_t((sheet.width() * columns + gap * (columns - 1)) * 10);
    options.pageHeight = std::uint16_t(sheet.height() * 10);
    options.pageOptions = {{QStringLiteral("enable_custom_page_size"), QStringLiteral("true")},
                           {QStringLiteral("enable_auto_rotate"), QStringLiteral("false")}};
    options.columnCount = std::uint32_t(columns);
    options.columnGap = std::uint32_t(gap * dotsPerMm);
    options.dotsPerMm = std::uint16_t(dotsPerMm);
    return options;
}

BindPrintOptions::Options PrinterUtil::extraOptions(bool stream, bool collate)
{
    BindPrintOptions::Options extra = {{QStringLiteral("debug"), saveLog ? QStringLiteral("true") : QStringLiteral("false")}};
    if (stream) {
        extra.append({QStringLiteral("max_group_count"), QString::number(macFrequency)});
        extra.append({QStringLiteral("column_duplicate_mode"), collate ? QStringLiteral("abcabc") : QStringLiteral("aabbcc")});
    }
    return extra;
}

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
    return PdfImageUtil::mirror(result, mirror == 2);
}

bool PrinterUtil::printOne(const QByteArray &image, const BindPrintOptions &options, const std::function<void()> &record)
{
    PrintingSlot slot;
    try {
        CancellableOperation waiting;
        waiting.await(ospry().printWithBytes(image, dataPath, options, AppUtil::cur_device.name));
    } catch (const std::exception &error) {
        failed(QString::fromUtf8(error.what()));
        return false;
    }
    record();
    return true;
}

bool PrinterUtil::streamPages(const BindPrintOptions &options, int count,
                              const std::function<std::optional<QByteArray>(int)> &page,
                              const std::function<void()> &record)
{
    PrintingSlot slot;
    try {
        BOspry::Stream stream = ospry().printWithSocket(dataPath, options, AppUtil::cur_device.name);
        for (int at = 0; at < count; ++at) {
            const std::optional<QByteArray> image = page(at);
            // Leaving the stream unfinished makes the library drop the whole job.
            if (!image) {
                pageFailed(at);
                return false;
            }
            stream.handler->write(*image, at + 1 == count);
        }
        CancellableOperation waiting;
        waiting.await(stream.outcome);
    } catch (const std::exception &error) {
        failed(QString::fromUtf8(error.what()));
        return false;
    }
    record();
    return true;
}

bool PrinterUtil::printTemplate(int copies, int mirror, int quarterTurns, bool redBlack, TemplateBean templateBean)
{
    if (!templateBean.printData)
        return false;
    const int ratio = AppLimit::templateImageRatio(templateSize(templateBean));
    if (isBluetooth()) {
        PrintBean page;
        page.width = templateBean.width;
        page.height = templateBean.height;
        page.pageImage = QImage::fromData(*templateBean.printData);
        if (redBlack) {
            std::optional<NewTemplateImage::Bitmaps> layers;
            try {
                CancellableOperation waiting;
                layers = waiting.await(AppOverlay::behindLoading(
                    NewTemplateImage::printBitmaps(documentOf(templateBean), true, true, ratio, false)));
            } catch (const std::exception &error) {
                CacheUtil::writeErrorLog(QString::fromUtf8(systemErrorPrefix) + QString::fromUtf8(error.what()));
            }
            if (!layers || !layers->red || !layers->black)
                return false;
            page.redImage = layers->red;
            page.blackImage = layers->black;
        }
        PrinterManager::instance().doPrintTemplate(int(templateBean.column_count), copies, mirror,
                                                   [templateBean] { printRecordTemplate(templateBean); }, {page},
                                                   templateBean.column_gap, quarterTurns, redBlack);
        return true;
    }
    const std::optional<QByteArray> image = dealImage(*templateBean.printData, mirror, quarterTurns);
    if (!image) {
        pageFailed(0);
        return false;
    }
    BindPrintOptions options = templateSheet(templateBean, copies, quarterTurns).options;
    options.extraOptions = extraOptions(false);
    return printOne(*image, options, [templateBean] { printRecordTemplate(templateBean); });
}

bool PrinterUtil::printPdf(bool collate, int copies, const QList<HomePdfDetailBean> &pages, int mirror,
                           int quarterTurns, const HomePdfSettingBean &settings, const QString &title)
{
    QList<QByteArray> images;
    for (const HomePdfDetailBean &page : pages)
        images << page.editData;
    auto record = [images, settings, title] { printRecordPdf(images, settings, title); };
    if (isBluetooth()) {
        PrinterManager::instance().doPrintPDF(collate, copies, pages, mirror, record, quarterTurns, settings);
        return true;
    }
    if (pages.isEmpty())
        return false;
    constexpr int pdfDotsPerMm = 12;
    BindPrintOptions options = sheetOptions(copies, settings.paperWidth, settings.paperHeight, quarterTurns,
                                            int(settings.columnCount), settings.column_gap, pdfDotsPerMm);
    auto prepared = [&](int at) -> std::optional<QByteArray> {
        HomePdfDetailBean page = pages[at];
        const std::optional<QByteArray> bitmap = PdfImageUtil::print_pdf_dealImageData(page, settings);
        if (!bitmap) {
            qCInfo(lcPrinterUtil) << imageFailureLine;
            return std::nullopt;
        }
        return dealImage(*bitmap, mirror, quarterTurns);
    };
    if (pages.size() == 1) {
        const std::optional<QByteArray> image = prepared(0);
        if (!image) {
            pageFailed(0);
            return false;
        }
        options.extraOptions = extraOptions(false);
        return printOne(*image, options, record);
    }
    options.extraOptions = extraOptions(true, collate);
    return streamPages(options, int(pages.size()), prepared, record);
}

bool PrinterUtil::printTemplateExcel(bool collate, int copies, int mirror, int quarterTurns, bool redBlack,
                                     TemplateBean templateBean, const QList<LabelTemplateStoragePtr> &rows)
{
    const int ratio = AppLimit::templateImageRatio(templateSize(templateBean));
    auto record = [templateBean] { printRecordTemplate(templateBean); };
    if (isBluetooth()) {
        QList<WrapperRowBean> wrapped;
        for (const LabelTemplateStoragePtr &row : rows)
            wrapped << WrapperRowBean(row, 0);
        PrinterManager::instance().doPrintExcel(collate, int(templateBean.column_count), copies, wrapped, mirror,
                                                templateBean.column_gap, templateBean.height, ratio,
                                                templateBean.width, record, quarterTurns, redBlack, false);
        return true;
    }
    if (rows.isEmpty())
        return false;
    auto [options, sheetRatio] = templateSheet(templateBean, copies, quarterTurns);
    options.extraOptions = extraOptions(true, collate);
    return streamPages(options, int(rows.size()), [&](int at) -> std::optional<QByteArray> {
        const std::optional<QByteArray> image = renderLabel(rows[at], sheetRatio);
        return image ? dealImage(*image, mirror, quarterTurns) : std::nullopt;
    }, record);
}

QList<int> PrinterUtil::serialIndexes(int startIndex, int endIndex)
{
    QList<int> indexes;
    for (int index = startIndex - 1; index <= endIndex - 1; ++index)
        indexes << index;
    return indexes;
}

bool PrinterUtil::printTemplateSerial(bool collate, int copies, int endIndex, int mirror, int quarterTurns,
                                      bool redBlack, int startIndex, TemplateBean templateBean)
{
    const int ratio = AppLimit::templateImageRatio(templateSize(templateBean));
    const LabelDocumentInput document = documentOf(templateBean);
    auto record = [templateBean] { printRecordTemplate(templateBean); };
    const QList<int> indexes = serialIndexes(startIndex, endIndex);
    if (indexes.isEmpty())
        return false;
    if (isBluetooth()) {
        QList<WrapperRowBean> wrapped;
        for (const int index : indexes) {
            const LabelDocumentRead read = MivoraJson::jsonToStorage(document, index);
            if (!read) {
                failed(read.error);
                return false;
            }
            wrapped << WrapperRowBean(read.storage, index);
        }
        PrinterManager::instance().doPrintExcel(collate, int(templateBean.column_count), copies, wrapped, mirror,
                                                templateBean.column_gap, templateBean.height, ratio,
                                                templateBean.width, record, quarterTurns, redBlack, true);
        return true;
    }
    auto [options, sheetRatio] = templateSheet(templateBean, copies, quarterTurns);
    options.extraOptions = extraOptions(true, collate);
    return streamPages(options, int(indexes.size()), [&](int at) -> std::optional<QByteArray> {
        const std::optional<QByteArray> image = renderLabel(document, sheetRatio, indexes[at]);
        return image ? dealImage(*image, mirror, quarterTurns) : std::nullopt;
    }, record);
}

namespace {

// Writes the printed template into the record folder and lists it; false when either step fails.
bool storeRecord(TemplateBean templateBean, std::optional<qint64> customized)
{
    templateBean.printRecord = true;
    templateBean.visibility = QStringLiteral("PRIVATE");
    templateBean.db_id.clear();
    templateBean.id.clear();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString path = CacheDBUtil::templateFilePath(QString::number(now), true);
    if (!CacheHelper::writeFile(path, QString::fromStdString(templateBean.toJson().dump())))
        return false;
    TemplateInsert values;
    values.customized = customized;
    values.record = true;
    values.timestamp = now;
    if (CacheUtil::dbInsertTemplate(path, templateBean.title, templateBean.width, templateBean.height, values) < 0)
        return false;
    eventBus().fire(PrintRecordRefreshEvent{});
    return true;
}

} // namespace

bool PrinterUtil::printRecordTemplate(TemplateBean templateBean)
{
    const qint64 customized = templateBean.customized;
    return storeRecord(std::move(templateBean), customized);
}

bool PrinterUtil::printRecordPdf(const QList<QByteArray> &images, const HomePdfSettingBean &settings,
                                 const QString &title)
{
    TemplateBean templateBean;
    templateBean.title = title;
    templateBean.sourceType = 1;
    templateBean.width = settings.paperWidth;
    templateBean.height = settings.paperHeight;
    templateBean.editJsonString = QString::fromStdString(settings.toJson().dump());
    templateBean.images = images;
    if (!images.isEmpty())
        templateBean.printData = images.first();
    return storeRecord(std::move(templateBean), std::nullopt);
}
