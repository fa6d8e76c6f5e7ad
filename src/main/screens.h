// The composition root's list of screens: every page, pane and dialog registers its builder here, so the
// application and a test that runs it whole build the same screens.
#pragma once

#include "views/screen_context.h"

#include <QStringList>

// The application's services, its settings and the overlay of its window, as the screens are handed them.
ScreenContext applicationContext();

// Once per process, before the root view builds its home. Runs every screen's install but those named in
// `skip` (a test's way to leave one out), handing `context` (or its services) to the screens that take it,
// and gives the names of the dialog pages no screen installed: the application does not start while there is
// one.
[[nodiscard]] QStringList installScreens(const ScreenContext &context, const QStringList &skip = {});
