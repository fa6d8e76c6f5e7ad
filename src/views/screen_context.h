// What the composition root hands a screen: the services whose state it shows and the hubs it talks through,
// the settings it reads and changes, and the overlay that shows its dialogs, toasts and loading. A screen
// keeps what it needs of it instead of reaching for the process-wide instances; a test hands it its own.
#pragma once

#include "app/utils/app_services.h"
#include "app/utils/cache/screen_settings.h"

class OverlayManager;

struct ScreenContext {
    AppServices services;
    ScreenSettings settings;
    OverlayManager &overlay;
};
