// Shared test entry: a QApplication on the offscreen platform, so model and widget tests run headless.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TAGWELL_FIXTURES"))
        qputenv("TAGWELL_FIXTURES", TAGWELL_FIXTURES_DIR);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
