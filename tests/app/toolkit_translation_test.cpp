#include "app/utils/toolkit_translation.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt's file dialog and standard buttons speak the application's language where the system has Qt's words
// for it, and go back to English with a language it has none for.
TEST(ToolkitTranslation, QtsOwnWordsFollowTheApplicationsLanguage)
{
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const struct {
        const char *locale;
        bool found;
        const char *lookIn;
        const char *cancel;
    } cases[] = {
        {"de_DE", true, "Suchen in:", "Abbrechen"},
        {"ru_RU", true, "Перейти к:", "Отмена"},
        {"ja_JP", true, "アドレス:", "キャンセル"},
        {"th_TH", false, "Look in:", "Cancel"},
        {"en_US", true, "Look in:", "Cancel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(ToolkitTranslation::follow(QString::fromLatin1(c.locale)), c.found);
        EXPECT_EQ(lookIn(), QString::fromUtf8(c.lookIn));
        EXPECT_EQ(cancel(), QString::fromUtf8(c.cancel));
    }
}
