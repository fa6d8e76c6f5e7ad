#include "views/preview/template/serial/preview_template_serial_page.h"

#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_number_rules.h"

PreviewTemplateSerialPage::PreviewTemplateSerialPage(CurrentPrinter &printer, const TemplateBean &templateBean,
                                                     QWidget *parent)
    : PreviewPageOf(printer, [] { dismissPreviewTemplateSerialDialog(); }, parent)
{
    util_.loadConfig(templateBean);
    start();
}

PreviewLeftBarArgs PreviewTemplateSerialPage::leftArgs()
{
    PreviewLeftBarArgs args = pagedLeftArgs(util_);
    addRedBlack(args);
    args.serialController = &util_.serialCount;
    args.onSerialChange = [this] { util_.onSerialChange(); };
    return args;
}

PreviewRightBarArgs PreviewTemplateSerialPage::rightArgs()
{
    PreviewRightBarArgs args = pagedRightArgs(util_);
    addTemplate(args, util_.templateBean, util_.shownImage);
    // The page bar counts the serial values as typed, read at each build.
    args.pages.total = PreviewNumberRules::toInt(util_.serialCount.text());
    return args;
}
