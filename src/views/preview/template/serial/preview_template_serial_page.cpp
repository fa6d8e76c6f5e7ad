#include "views/preview/template/serial/preview_template_serial_page.h"

#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_number_rules.h"

PreviewTemplateSerialPage::PreviewTemplateSerialPage(const TemplateBean &templateBean, QWidget *parent)
    : PreviewPage(m_util, [] { dismissPreviewTemplateSerialDialog(); }, parent)
{
    m_util.loadConfig(templateBean);
    start();
}

PreviewLeftBarArgs PreviewTemplateSerialPage::leftArgs()
{
    PreviewLeftBarArgs args = pagedLeftArgs(m_util);
    addRedBlack(args);
    args.serialController = &m_util.serialCount;
    args.onSerialChange = [this] { m_util.onSerialChange(); };
    return args;
}

PreviewRightBarArgs PreviewTemplateSerialPage::rightArgs()
{
    PreviewRightBarArgs args = pagedRightArgs(m_util);
    addTemplate(args, m_util.templateBean, m_util.shownImage);
    // The page bar counts the serial values as typed, read at each build.
    args.pages.total = PreviewNumberRules::toInt(m_util.serialCount.text());
    return args;
}
