/*
 * Runs both editors' install steps in one call; only the first is handed overlay.
 */
#include "views/image/edit/pdf/image_edit_pdf_pages.h"

#include "views/image/edit/pdf/ai/image_edit_pdf_ai_page.h"
#include "views/image/edit/pdf/image_edit_pdf_page.h"

void installImageEditPdfPages(OverlayManager &overlay)
{
    ImageEditPdfPage::installPage(overlay);
    ImageEditPdfAiPage::installPage();
}
