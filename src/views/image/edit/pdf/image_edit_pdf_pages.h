// Installs the PDF page editors (crop and grid split, automatic split) as the dialog registry's pages.
#pragma once

void installImageEditPdfPages();
