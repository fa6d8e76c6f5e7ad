// A print entry point that reaches up into a screen, as this one once did: the layer check must refuse it.
#include "utils/printer_util.h"
#include "views/dialog/dialog_registry.h"
