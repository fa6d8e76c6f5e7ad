// Gallery pictures of the print previews: one label, data rows with the range cell (a range, the current
// page) and collate box, serial numbers, PDF labels, a round label turned and mirrored, a label wider than the
// head of the README's development printer, a label with content that cannot print, the progress panel of a
// long job, and that panel beside an open preview. Labels are rendered from a small document of a product
// name and its barcode.
#include "app/utils/current_printer.h"
#include "app/utils/printer_status.h"
#include "app/utils/service_locator.h"
#include "dev_await.h"
#include "gallery.h"
#include "gallery_product_rows.h"

#include "app/utils/app_limit.h"
#include "design/overlay_manager.h"
#include "fake_peripheral/scripted_printer.h"
#include "print/pdf_image_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/mivora_json.h"
#include "plugins/printer/print_progress.h"
#include "views/preview/pdf/preview_pdf_page.h"
#include "views/preview/print_progress_panel.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"
#include "views/preview/template/serial/preview_template_serial_page.h"
#include "fake_peripheral/scripted_printer.h"

#include <QCoreApplication>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace gallery_preview {

template <class T>
T waited(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.result();
}

// Product labels of the given size, one per row.
QList<LabelTemplateStoragePtr> productRows(const QSizeF &size)
{
    MivoraControllerArgs args;
    args.locale = QLocale(gallery_dev::galleryLocale());
    args.size = size;
    MivoraController editor(args);
    return gallery_dev::productLabelRows(editor, 6);
}

TemplateBean productLabel(const LabelTemplateStoragePtr &row, const QSizeF &size)
{
    TemplateBean bean;
    bean.title = QStringLiteral("Green tea shelf label");
    bean.width = size.width();
    bean.height = size.height();
    bean.column_count = 1;
    bean.editCoverData = waited(MivoraJson::toImageBackgroundImage(row, AppLimit::templateImageRatio(size),
                                                                   AppLimit::templateImageRadius(size)))
                             .pngBytes;
    bean.printData = bean.editCoverData;
    return bean;
}

// Cut labels of a PDF: a box label with a heading and an address block.
HomePdfPreviewBean pdfJob()
{
    HomePdfPreviewBean job;
    job.file.name = QStringLiteral("shipping_labels.pdf");
    job.setting.paperWidth = 60;
    job.setting.paperHeight = 40;
    job.setting.printIndex = 0;
    for (int at = 1; at <= 4; ++at) {
        QImage page(720, 480, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setPen(QPen(Qt::black, 6));
        painter.drawRect(20, 20, 680, 440);
        QFont heading = painter.font();
        heading.setPixelSize(64);
        heading.setBold(true);
        painter.setFont(heading);
        painter.drawText(QRect(50, 50, 620, 90), Qt::AlignLeft, QStringLiteral("PARCEL %1 / 4").arg(at));
        QFont body = heading;
        body.setPixelSize(36);
        body.setBold(false);
        painter.setFont(body);
        painter.drawText(QRect(50, 170, 620, 250), Qt::AlignLeft,
                         QStringLiteral("Harbour Street 12\n2000 Portside\nFragile - keep dry"));
        painter.end();
        job.images << HomePdfDetailBean(PdfImageUtil::covertImage(page));
    }
    return job;
}

// The Bluetooth printer connected, as the fake printer answers: its name shows and its settings open.
class ConnectedStatus : public PrinterStatus {
public:
    bool bluetoothConnected() const override { return true; }
    bool bluetoothBusy() const override { return busy; }
    int systemJobsInFlight() const override { return 0; }
    bool busy = false;
};

// The four previews with a Bluetooth printer connected (its name and the settings button), the single one
// also while a job prints.
void connectedPictures(gallery_dev::Gallery &g, const TemplateBean &label, const QList<LabelTemplateStoragePtr> &rows)
{
    // The gallery runs no print road, so nothing else tells the printers' state meanwhile.
    ConnectedStatus status;
    ServiceLocator::instance().put<PrinterStatus>(&status);
    DeviceBean fake(QString::fromLatin1(fakeble::ScriptedPrinter::name), QStringLiteral("AA:BB:CC:DD:EE:01"));
    fake.bluetooth = true;
    fake.attribute.enable_red_black_print = true;
    CurrentPrinter::instance().set(fake);
    const auto settle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); };
    {
        auto *page = new PreviewTemplatePage(CurrentPrinter::instance(), label);
        settle();
        g.save(QStringLiteral("print_preview_single_connected"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        auto *page = new PreviewTemplateExcelPage(CurrentPrinter::instance(), 2, label, rows);
        settle();
        g.save(QStringLiteral("print_preview_rows_connected"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        auto *page = new PreviewTemplateSerialPage(CurrentPrinter::instance(), label);
        settle();
        g.save(QStringLiteral("print_preview_serial_connected"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        auto *page = new PreviewPdfPage(CurrentPrinter::instance(), pdfJob());
        settle();
        devAwait(page->util().needEditPage(), 10000);
        g.save(QStringLiteral("print_preview_pdf_connected"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        // A job a third of the way through while the preview stays open.
        status.busy = true;
        PrintProgress &progress = PrintProgress::instance();
        const int job = progress.begin([] {});
        progress.step(job, 66, PrintProgress::printingText(PrintOutcome::Unit::label, 67, 200));
        auto *page = new PreviewTemplatePage(CurrentPrinter::instance(), label);
        settle();
        g.save(QStringLiteral("print_preview_single_printing"), page, {}, gallery_dev::maskedBackdrop());
        progress.end(job, PrintOutcome::cancelled());
        progress.forget(job);
        status.busy = false;
    }
    ServiceLocator::instance().remove<PrinterStatus>();
}

void previewPictures(gallery_dev::Gallery &g)
{
    const DeviceBean saved = CurrentPrinter::instance().device();
    DeviceBean printer(QStringLiteral("Office Label Printer"), QStringLiteral("Office Label Printer"));
    printer.attribute.enable_red_black_print = true;
    CurrentPrinter::instance().set(printer);

    const QSizeF size(50, 30);
    const QList<LabelTemplateStoragePtr> rows = productRows(size);
    const TemplateBean label = productLabel(rows.value(0), size);
    const auto settle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); };

    {
        auto *page = new PreviewTemplatePage(CurrentPrinter::instance(), label);
        settle();
        g.save(QStringLiteral("print_preview_single"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        auto *page = new PreviewTemplateExcelPage(CurrentPrinter::instance(), 2, label, rows);
        settle();
        page->util().copies.setText(QStringLiteral("2"));
        page->util().onChangeRange(2);
        page->util().from.setText(QStringLiteral("2"));
        page->util().to.setText(QStringLiteral("5"));
        page->util().onCollate();
        g.save(QStringLiteral("print_preview_rows"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        // The range box's third choice, which the pictures above do not show.
        auto *page = new PreviewTemplateExcelPage(CurrentPrinter::instance(), 2, label, rows);
        settle();
        page->util().onChangeRange(1);
        g.save(QStringLiteral("print_preview_rows_current"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        auto *page = new PreviewTemplateSerialPage(CurrentPrinter::instance(), label);
        settle();
        page->util().serialCount.setText(QStringLiteral("20"));
        page->util().onSerialChange();
        page->util().onChangeRange(0);
        g.save(QStringLiteral("print_preview_serial"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        auto *page = new PreviewPdfPage(CurrentPrinter::instance(), pdfJob());
        settle();
        devAwait(page->util().needEditPage(), 10000);
        page->util().onNextPage();
        devAwait(page->util().needEditPage(), 10000); // the worker the page move started
        g.save(QStringLiteral("print_preview_pdf"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        const QSizeF round(40, 40);
        TemplateBean badge = productLabel(productRows(round).value(2), round);
        badge.title = QStringLiteral("Round lid label");
        badge.type = 1;
        auto *page = new PreviewTemplatePage(CurrentPrinter::instance(), badge);
        settle();
        page->util().onChangeDirection(1);
        page->util().onChangeMirror(1);
        g.save(QStringLiteral("print_preview_round"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        // The README's development printer, whose head is narrower than the label.
        const fakeble::PrinterConfigRead readme = fakeble::readPrinterConfig(QStringLiteral(TAGWELL_README_PRINTER));
        DeviceBean narrow(readme.config ? readme.config->name : QStringLiteral("Tagwell Fake"),
                          QStringLiteral("AA:BB:CC:DD:EE:FF"));
        narrow.bluetooth = true;
        if (readme.config)
            narrow.attribute = *readme.config;
        CurrentPrinter::instance().set(narrow);
        const QSizeF wide(100, 40);
        TemplateBean shelf = productLabel(productRows(wide).value(1), wide);
        shelf.title = QStringLiteral("Wide shelf label");
        auto *page = new PreviewTemplatePage(CurrentPrinter::instance(), shelf);
        settle();
        g.save(QStringLiteral("print_preview_head_notice"), page, {}, gallery_dev::maskedBackdrop());
        CurrentPrinter::instance().set(printer);
    }
    {
        // A row whose barcode its symbology refuses and whose name text was dropped beside the label.
        auto json = nlohmann::ordered_json::parse(rows.value(0)->toJsonText().toStdString());
        for (auto &node : json["templates"]) {
            if (node["code"] == "barcode") {
                node["type"] = "CodeEAN13";
                node["lv_type"] = {{"type", "CodeEAN13"}, {"name", "EAN13"}, {"max_length", 13}, {"min_length", 13}};
                node["content"] = "ABC";
                node["var_value"] = "ABC";
            } else if (node["code"] == "text") {
                node["offset"]["x"] = 400.0;
            }
        }
        const LabelTemplateStoragePtr refused = LabelTemplateStorage::read(json).storage;
        TemplateBean bean = productLabel(refused, size);
        bean.editJsonString = QByteArray::fromStdString(json.dump());
        auto *page = new PreviewTemplatePage(CurrentPrinter::instance(), bean);
        settle();
        g.save(QStringLiteral("print_preview_cannot_print"), page, {}, gallery_dev::maskedBackdrop());
    }
    {
        // A 200-row job a third of the way through, over the foot of a window.
        PrintProgress &progress = PrintProgress::instance();
        const int job = progress.begin([] {});
        progress.shape(job, PrintOutcome::Unit::label, 200, 200);
        progress.step(job, 66, PrintProgress::printingText(PrintOutcome::Unit::label, 67, 200));
        auto *window = new QWidget;
        window->resize(640, 240);
        window->setAutoFillBackground(true);
        auto *panel = new PrintProgressPanel(OverlayManager::instance(), window);
        panel->follow();
        g.save(QStringLiteral("print_progress_panel"), window, window->size());
        progress.end(job, PrintOutcome::cancelled());
        progress.forget(job);
    }
    {
        // A long job while the preview is open again, in the least window the application allows: the panel
        // stands beside the dialog, which keeps its Print button and pager.
        PrintProgress &progress = PrintProgress::instance();
        const int job = progress.begin([] {});
        progress.shape(job, PrintOutcome::Unit::label, 1000, 1000);
        progress.step(job, 917, PrintProgress::printingText(PrintOutcome::Unit::label, 918, 1000));
        auto *window = new QWidget;
        window->resize(1250, 700);
        window->setAutoFillBackground(true);
        OverlayManager::instance().setHost(window);
        OverlayManager::instance().showDialog(new PreviewTemplateExcelPage(CurrentPrinter::instance(), 2, label, rows),
                                              false, QStringLiteral("PreviewTemplateExcel"));
        auto *panel = new PrintProgressPanel(OverlayManager::instance(), window);
        panel->follow();
        g.save(QStringLiteral("print_progress_over_preview"), window, window->size());
        OverlayManager::instance().setHost(nullptr);
        progress.end(job, PrintOutcome::cancelled());
        progress.forget(job);
    }
    connectedPictures(g, label, rows);
    CurrentPrinter::instance().set(saved);
}

} // namespace gallery_preview

TAGWELL_GALLERY_PICTURES(gallery_preview::previewPictures);
