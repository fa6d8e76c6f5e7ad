/*
 * Joins the data-row controller to the shared preview page: the constructor loads the rows and
 * then starts the page, and the two bar builders extend the paged defaults with two-colour
 * printing and the template's details.
 */
#include "views/preview/template/excel/preview_template_excel_page.h"

#include "views/dialog/dialog_registry.h"

// The base is constructed before util_, so it receives a reference to a controller not yet built
// and may only keep it. The rows are loaded before start(), which then finds them in place.
PreviewTemplateExcelPage::PreviewTemplateExcelPage(CurrentPrinter &printer, int firstRow,
                                                   const TemplateBean &templateBean,
                                                   const QList<LabelTemplateStoragePtr> &rows, QWidget *parent)
    : PreviewPage(util_, [] { dismissPreviewTemplateExcelDialog(); }, parent), util_(printer)
{
    util_.loadConfig(templateBean, firstRow, rows);
    start();
}

PreviewLeftBarArgs PreviewTemplateExcelPage::leftArgs()
{
    PreviewLeftBarArgs args = pagedLeftArgs(util_);
    addRedBlack(args);
    args.onDebug = [] {};
    return args;
}

PreviewRightBarArgs PreviewTemplateExcelPage::rightArgs()
{
    PreviewRightBarArgs args = pagedRightArgs(util_);
    addTemplate(args, util_.templateBean, util_.shownImage);
    return args;
}
