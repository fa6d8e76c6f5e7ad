// The application's own context, for a screen a test builds or installs by itself.
#pragma once

#include "design/overlay_manager.h"
#include "views/screen_context.h"

inline ScreenContext appContext()
{
    return {AppServices::application(), ScreenSettings::application(), OverlayManager::instance()};
}
