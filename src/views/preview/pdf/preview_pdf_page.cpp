#include "views/preview/pdf/preview_pdf_page.h"

#include "views/dialog/dialog_registry.h"

PreviewPdfPage::PreviewPdfPage(const HomePdfPreviewBean &preview, QWidget *parent)
    : PreviewPage(m_util, [] { dismissPreviewPdfDialog(); }, parent)
{
    m_util.take(preview);
    start();
    m_util.loadData();
}

PreviewLeftBarArgs PreviewPdfPage::leftArgs()
{
    return pagedLeftArgs(m_util);
}

PreviewRightBarArgs PreviewPdfPage::rightArgs()
{
    PreviewRightBarArgs args = pagedRightArgs(m_util);
    args.columns = int(m_util.settings.columnCount);
    args.image = m_util.shownImage();
    args.title = m_util.file.name;
    return args;
}
