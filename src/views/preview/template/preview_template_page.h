// The single-label print preview dialog.
#pragma once

#include "views/preview/preview_page.h"
#include "views/preview/template/preview_template_util.h"

class PreviewTemplatePage : public PreviewPageOf<PreviewTemplateUtil> {
    Q_OBJECT
public:
    PreviewTemplatePage(CurrentPrinter &printer, const TemplateBean &templateBean, QWidget *parent = nullptr);

protected:
    PreviewLeftBarArgs leftArgs() override;
    PreviewRightBarArgs rightArgs() override;
};
