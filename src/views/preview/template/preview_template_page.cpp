#include "views/preview/template/preview_template_page.h"

#include "views/dialog/dialog_registry.h"

PreviewTemplatePage::PreviewTemplatePage(CurrentPrinter &printer, const TemplateBean &templateBean, QWidget *parent)
    : PreviewPageOf(printer, [] { dismissPreviewTemplateDialog(); }, parent)
{
    util_.templateBean = templateBean;
    start();
    util_.loadConfig(templateBean);
}

PreviewLeftBarArgs PreviewTemplatePage::leftArgs()
{
    PreviewLeftBarArgs args = commonLeftArgs();
    addRedBlack(args);
    return args;
}

PreviewRightBarArgs PreviewTemplatePage::rightArgs()
{
    PreviewRightBarArgs args = commonRightArgs();
    addTemplate(args, util_.templateBean, util_.templateBean.editCoverData);
    return args;
}
