#include "ostrel/locale_marks.h"

#include <gtest/gtest.h>

// Chinese and Japanese join with full-width marks and no space; every other language with its half-width
// marks and spaces.
TEST(LocaleMarks, EachLanguageJoinsWithItsOwnMarks)
{
    struct Case {
        const char *locale;
        const char *labelled;
        const char *bracketed;
        const char *caption;
        const char *list;
    };
    const Case cases[] = {
        {"en_US", "Size: 50*30mm", "Today (Thursday)", "File name:", "a, b"},
        {"de_DE", "Size: 50*30mm", "Today (Thursday)", "File name:", "a, b"},
        {"ru", "Size: 50*30mm", "Today (Thursday)", "File name:", "a, b"},
        {"th_TH", "Size: 50*30mm", "Today (Thursday)", "File name:", "a, b"},
        {"ja_JP", "Size：50*30mm", "Today（Thursday）", "File name：", "a，b"},
        {"zh_CN", "Size：50*30mm", "Today（Thursday）", "File name：", "a，b"},
        {"zh-TW", "Size：50*30mm", "Today（Thursday）", "File name：", "a，b"},
    };
    for (const Case &c : cases) {
        const LocaleMarks marks(QString::fromLatin1(c.locale));
        EXPECT_EQ(marks.labelled(QStringLiteral("Size"), QStringLiteral("50*30mm")), QString::fromUtf8(c.labelled))
            << c.locale;
        EXPECT_EQ(marks.bracketed(QStringLiteral("Today"), QStringLiteral("Thursday")), QString::fromUtf8(c.bracketed))
            << c.locale;
        EXPECT_EQ(marks.caption(QStringLiteral("File name")), QString::fromUtf8(c.caption)) << c.locale;
        EXPECT_EQ(QStringLiteral("a") + marks.comma() + QStringLiteral("b"), QString::fromUtf8(c.list)) << c.locale;
    }
    // Brackets standing alone take no leading space; a hint after a caption takes one where the marks are
    // half-width.
    EXPECT_EQ(LocaleMarks(u"de_DE").bracketed({}, QStringLiteral("max. 10")), QStringLiteral("(max. 10)"));
    EXPECT_EQ(LocaleMarks(u"de_DE").hint(QStringLiteral("max. 10")), QStringLiteral(" (max. 10)"));
    EXPECT_EQ(LocaleMarks(u"ja_JP").hint(QStringLiteral("最大 10")), QStringLiteral("（最大 10）"));
    EXPECT_EQ(LocaleMarks(u"ja_JP").rangeMark(), QStringLiteral("～"));
    EXPECT_EQ(LocaleMarks(u"pt_PT").rangeMark(), QStringLiteral("–"));
}
