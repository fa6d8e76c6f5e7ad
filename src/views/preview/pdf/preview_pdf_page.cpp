/*
 * Joins the PDF preview's controller to the shared preview page, adding the column count, image
 * and file name to the paged right bar.
 */
#include "views/preview/pdf/preview_pdf_page.h"

#include "views/dialog/dialog_registry.h"

PreviewPdfPage::PreviewPdfPage(CurrentPrinter &printer, const HomePdfPreviewBean &preview, QWidget *parent)
    : PreviewPageOf(printer, [] { dismissPreviewPdfDialog(); }, parent)
{
    // Comes first, since loadData makes the current label from what is stored here.
    util_.take(preview);
    start();
    util_.loadData();
}

PreviewLeftBarArgs PreviewPdfPage::leftArgs()
{
    return pagedLeftArgs(util_);
}

PreviewRightBarArgs PreviewPdfPage::rightArgs()
{
    PreviewRightBarArgs args = pagedRightArgs(util_);
    args.columns = int(util_.settings.columnCount);
    args.image = util_.shownImage();
    args.title = util_.file.name;
    return args;
}
