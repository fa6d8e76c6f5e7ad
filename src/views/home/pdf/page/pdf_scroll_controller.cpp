// Gives the scroll controller's signal its meta-object here, beside its header.
#include "views/home/pdf/page/pdf_scroll_controller.h"
