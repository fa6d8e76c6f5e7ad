// Shared test entry on the offscreen platform: a QGuiApplication for model tests, a QApplication for view
// tests (built with TAGWELL_TEST_WIDGETS). A widget touched off the UI thread aborts the test.
#include "async/ui_thread.h"

#include <gtest/gtest.h>

#ifdef TAGWELL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TAGWELL_FIXTURES"))
        qputenv("TAGWELL_FIXTURES", TAGWELL_FIXTURES_DIR);
    TestApplication app(argc, argv);
    setUiThreadChecksFatal(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
