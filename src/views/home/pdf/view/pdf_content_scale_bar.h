// The PDF page's zoom bar: zoom out, the zoom as a whole percentage, zoom in and fit. It is the fill pane's
// zoom bar, so both panes read and behave alike.
#pragma once

#include "views/fill/fill_content_controls.h"

using PdfContentScaleBar = FillContentScaleBar;
