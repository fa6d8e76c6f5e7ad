// The serial-number print preview dialog.
#pragma once

#include "views/preview/preview_page.h"
#include "views/preview/template/serial/preview_template_serial_util.h"

class PreviewTemplateSerialPage : public PreviewPageOf<PreviewTemplateSerialUtil> {
    Q_OBJECT
public:
    PreviewTemplateSerialPage(CurrentPrinter &printer, const TemplateBean &templateBean, QWidget *parent = nullptr);

protected:
    PreviewLeftBarArgs leftArgs() override;
    PreviewRightBarArgs rightArgs() override;
};
