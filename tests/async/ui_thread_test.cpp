// The test build aborts on a widget call made off the UI thread, so a slip fails the suite.
#include "async/ui_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(UiThreadDeathTest, ACallOffTheUiThreadAbortsTheTestBuild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    requireUiThread("on the UI thread");
    EXPECT_DEATH(std::thread([] { requireUiThread("the overlay"); }).join(), "the overlay called off the UI thread");
}

} // namespace
