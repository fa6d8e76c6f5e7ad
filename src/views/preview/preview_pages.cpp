#include "views/preview/preview_pages.h"

#include "app/utils/app_services.h"
#include "views/dialog/dialog_pages.h"
#include "views/preview/pdf/preview_pdf_page.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"
#include "views/preview/template/serial/preview_template_serial_page.h"

void PreviewPages::install(const AppServices &services)
{
    DialogPages &pages = dialogPages();
    CurrentPrinter &printer = services.printer;
    pages.previewTemplate = [&printer](const TemplateBean &templateBean) {
        return new PreviewTemplatePage(printer, templateBean);
    };
    pages.previewTemplateSerial = [&printer](const TemplateBean &templateBean) {
        return new PreviewTemplateSerialPage(printer, templateBean);
    };
    pages.previewTemplateExcel = [&printer](int startRow, const TemplateBean &templateBean, const QVariant &documents) {
        return new PreviewTemplateExcelPage(printer, startRow, templateBean,
                                            documents.value<QList<LabelTemplateStoragePtr>>());
    };
    pages.previewPdf = [&printer](const QVariant &record) {
        return new PreviewPdfPage(printer, record.value<HomePdfPreviewBean>());
    };
}
