// Installs the PDF page editors (crop and grid split, automatic split) as the dialog registry's pages, which
// say their failures on overlay.
#pragma once

class OverlayManager;

void installImageEditPdfPages(OverlayManager &overlay);
