// The composition root's list of screens: every page, pane and dialog registers its builder here, so the
// application and a test that runs it whole build the same screens.
#pragma once

// Once per process, before the root view builds its home.
void installScreens();
