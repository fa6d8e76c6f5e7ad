// The composition root's list of screens: every page, pane and dialog registers its builder here, so the
// application and a test that runs it whole build the same screens.
#pragma once

#include "app/utils/app_services.h"

#include <QStringList>

// Once per process, before the root view builds its home. Runs every screen's install but those named in
// `skip` (a test's way to leave one out), handing `services` to the screens that show their state, and gives
// the names of the dialog pages no screen installed: the application does not start while there is one.
[[nodiscard]] QStringList installScreens(const AppServices &services, const QStringList &skip = {});
