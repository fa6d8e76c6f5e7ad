#include "app/window_app_logic.h"

#include "app/utils/err_locales_util.h"

void WindowAppLogic::onReady()
{
    if (ready_)
        return;
    ready_ = true;
    // Runs on its own; a failure leaves the shipped texts in place and shows nothing.
    loadErrLocales();
}
