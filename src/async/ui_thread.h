// Widgets, overlays and dialogs are touched on the UI thread only. Code that owns them says so with
// requireUiThread; a call from another thread is logged as a fault, and in the test build it aborts, so
// that a continuation run on a pool thread fails the suite instead of crashing a user now and then.
#pragma once

// Reports a call of `where` made off the application's thread.
void requireUiThread(const char *where);

// Whether a call off the UI thread aborts (tests) or is only logged (the application).
void setUiThreadChecksFatal(bool fatal);
