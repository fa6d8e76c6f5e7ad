// Waits until every message fired on the application's bus has reached its subscribers, so a test can
// look at what they did instead of guessing how long delivery takes.
#pragma once

#include "app/utils/event_bus.h"
#include "support/wait_until.h"

inline bool waitForBus(int ms = 60000)
{
    return waitUntil([] { return eventBus().isIdle(); }, ms);
}
