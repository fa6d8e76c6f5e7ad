#include "views/preview/preview_pages.h"

#include "views/dialog/dialog_pages.h"
#include "views/preview/pdf/preview_pdf_page.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"
#include "views/preview/template/serial/preview_template_serial_page.h"

void PreviewPages::install()
{
    DialogPages &pages = dialogPages();
    pages.previewTemplate = [](const TemplateBean &templateBean) { return new PreviewTemplatePage(templateBean); };
    pages.previewTemplateSerial = [](const TemplateBean &templateBean) {
        return new PreviewTemplateSerialPage(templateBean);
    };
    pages.previewTemplateExcel = [](int startRow, const TemplateBean &templateBean, const QVariant &documents) {
        return new PreviewTemplateExcelPage(startRow, templateBean, documents.value<QList<LabelTemplateStoragePtr>>());
    };
    pages.previewPdf = [](const QVariant &record) { return new PreviewPdfPage(record.value<HomePdfPreviewBean>()); };
}
