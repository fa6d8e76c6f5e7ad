// The PDF print preview dialog.
#pragma once

#include "views/preview/pdf/preview_pdf_util.h"
#include "views/preview/preview_page.h"

// The base supplies util_, the controller; this class only feeds it the hand-over and turns its
// state into bar arguments.
class PreviewPdfPage : public PreviewPageOf<PreviewPdfUtil> {
    Q_OBJECT
public:
    PreviewPdfPage(CurrentPrinter &printer, const HomePdfPreviewBean &preview, QWidget *parent = nullptr);

protected:
    PreviewLeftBarArgs leftArgs() override;
    PreviewRightBarArgs rightArgs() override;
};
