// The data-row print preview dialog.
#pragma once

#include "views/preview/preview_page.h"
#include "views/preview/template/excel/preview_template_excel_util.h"

// Owns its controller by value: util_ is built after the PreviewPage base that refers to it and
// destroyed before it, so base construction and destruction must not use the controller.
class PreviewTemplateExcelPage : public PreviewPage {
    Q_OBJECT
public:
    // firstRow is 1-based.
    PreviewTemplateExcelPage(CurrentPrinter &printer, int firstRow, const TemplateBean &templateBean,
                             const QList<LabelTemplateStoragePtr> &rows, QWidget *parent = nullptr);

    PreviewTemplateExcelUtil &util() { return util_; }

protected:
    PreviewLeftBarArgs leftArgs() override;
    PreviewRightBarArgs rightArgs() override;

private:
    PreviewTemplateExcelUtil util_;
};
