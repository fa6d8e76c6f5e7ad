#include "views/preview/template/preview_template_page.h"

#include "views/dialog/dialog_registry.h"

PreviewTemplatePage::PreviewTemplatePage(const TemplateBean &templateBean, QWidget *parent)
    : PreviewPage(m_util, [] { dismissPreviewTemplateDialog(); }, parent)
{
    m_util.templateBean = templateBean;
    start();
    m_util.loadConfig(templateBean);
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
    addTemplate(args, m_util.templateBean, m_util.templateBean.editCoverData);
    return args;
}
