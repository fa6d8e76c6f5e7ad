#include "ostrel/label_utils.h"

#include <gtest/gtest.h>

TEST(DateFormat, ComposesDateAndTimePatterns)
{
    EXPECT_EQ(LabelUtils::dateFormatCompose(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")), "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(LabelUtils::dateFormatCompose(std::nullopt, QStringLiteral("HH:mm")), "HH:mm");
    EXPECT_EQ(LabelUtils::dateFormatCompose(QString(), QStringLiteral("HH:mm")), "HH:mm");
    EXPECT_EQ(LabelUtils::dateFormatCompose(QStringLiteral("yyyy年MM月dd日"), std::nullopt), "yyyy年MM月dd日");
    EXPECT_EQ(LabelUtils::dateFormatCompose(QStringLiteral("yyyy-MM-dd"), QString()), "yyyy-MM-dd ");
    EXPECT_EQ(LabelUtils::dateFormatCompose(std::nullopt, std::nullopt), "");
}

TEST(DateFormat, FormatsLdmlPatterns)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
    const struct {
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
        {"HH:mm", "07:08"},
        {"yyyy年MM月dd日", "2024年03月05日"},
        {"d/M/yy h:mm a", "5/3/24 7:08 AM"},
        {"'week' w, 'day' D", "week 10, day 65"},
        {"", ""},
        {"yyyy-MM-dd pp", "2024-03-05 pp"}, // letters without a field are copied
    };
    for (const auto &c : cases)
        EXPECT_EQ(LabelUtils::dateTimeFormat(QString::fromUtf8(c.pattern), moment), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(DateFormat, UnusableMomentGivesNothing)
{
    EXPECT_FALSE(LabelUtils::dateTimeFormat(QStringLiteral("yyyy-MM-dd"), QDateTime()));
}

TEST(LabelUtils, ComposesVariableNameAndValue)
{
    EXPECT_EQ(LabelUtils::variableTextCompose(QStringLiteral("名称"), QStringLiteral("x")), QStringLiteral("名称：x"));
    EXPECT_EQ(LabelUtils::variableTextCompose(QStringLiteral("name"), QStringLiteral("x")), "name:x");
    EXPECT_EQ(LabelUtils::variableTextCompose(QStringLiteral("اسم"), QStringLiteral("x")), QStringLiteral("x:اسم"));
}
