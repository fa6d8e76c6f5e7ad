// The PDF print preview dialog.
#pragma once

#include "views/preview/pdf/preview_pdf_util.h"
#include "views/preview/preview_page.h"

class PreviewPdfPage : public PreviewPage {
    Q_OBJECT
public:
    explicit PreviewPdfPage(const HomePdfPreviewBean &preview, QWidget *parent = nullptr);

    PreviewPdfUtil &util() { return util_; }

protected:
    PreviewLeftBarArgs leftArgs() override;
    PreviewRightBarArgs rightArgs() override;

private:
    PreviewPdfUtil util_;
};
