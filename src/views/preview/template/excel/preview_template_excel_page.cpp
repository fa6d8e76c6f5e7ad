#include "views/preview/template/excel/preview_template_excel_page.h"

#include "views/dialog/dialog_registry.h"

PreviewTemplateExcelPage::PreviewTemplateExcelPage(int firstRow, const TemplateBean &templateBean,
                                                   const QList<LabelTemplateStoragePtr> &rows, QWidget *parent)
    : PreviewPage(m_util, [] { dismissPreviewTemplateExcelDialog(); }, parent)
{
    m_util.loadConfig(templateBean, firstRow, rows);
    start();
}

PreviewLeftBarArgs PreviewTemplateExcelPage::leftArgs()
{
    PreviewLeftBarArgs args = pagedLeftArgs(m_util);
    addRedBlack(args);
    args.onDebug = [] {};
    return args;
}

PreviewRightBarArgs PreviewTemplateExcelPage::rightArgs()
{
    PreviewRightBarArgs args = pagedRightArgs(m_util);
    addTemplate(args, m_util.templateBean, m_util.shownImage);
    return args;
}
