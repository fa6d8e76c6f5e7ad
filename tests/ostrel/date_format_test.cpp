#include "ostrel/label_date_format.h"

#include <gtest/gtest.h>

TEST(DateFormat, ComposesDateAndTimePatterns)
{
    EXPECT_EQ(LabelDateFormat::dateFormatCompose(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")), "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(LabelDateFormat::dateFormatCompose(std::nullopt, QStringLiteral("HH:mm")), "HH:mm");
    EXPECT_EQ(LabelDateFormat::dateFormatCompose(QString(), QStringLiteral("HH:mm")), "HH:mm");
    EXPECT_EQ(LabelDateFormat::dateFormatCompose(QStringLiteral("yyyy年MM月dd日"), std::nullopt), "yyyy年MM月dd日");
    EXPECT_EQ(LabelDateFormat::dateFormatCompose(QStringLiteral("yyyy-MM-dd"), QString()), "yyyy-MM-dd ");
    EXPECT_EQ(LabelDateFormat::dateFormatCompose(std::nullopt, std::nullopt), "");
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
        EXPECT_EQ(LabelDateFormat::dateTimeFormat(QString::fromUtf8(c.pattern), moment), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(DateFormat, UnusableMomentGivesNothing)
{
    EXPECT_FALSE(LabelDateFormat::dateTimeFormat(QStringLiteral("yyyy-MM-dd"), QDateTime()));
}

TEST(DateFormat, ClockOffsetsCarryAsTheCalendarDoes)
{
    const auto at = [](int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); };
    EXPECT_EQ(LabelDateFormat::addCalendarOffsets(at(2024, 1, 31, 10, 0, 0), {0, 1, 0, 0, 0, 0}), at(2024, 3, 2, 10, 0, 0));
    EXPECT_EQ(LabelDateFormat::addCalendarOffsets(at(2024, 1, 1, 10, 0, 10), {0, 0, 0, 0, 0, -30}), at(2024, 1, 1, 9, 59, 40));
    EXPECT_EQ(LabelDateFormat::addCalendarOffsets(at(2024, 12, 15, 0, 0, 0), {0, 1, 0, 0, 0, 0}), at(2025, 1, 15, 0, 0, 0));
    EXPECT_EQ(LabelDateFormat::addCalendarOffsets(at(2024, 1, 1, 0, 0, 5), {0, 0, 0, 0, 0, -10}), at(2023, 12, 31, 23, 59, 55));
    EXPECT_EQ(LabelDateFormat::addCalendarOffsets(at(2024, 2, 29, 23, 0, 0), {1, 0, 0, 2, 0, 0}), at(2025, 3, 2, 1, 0, 0));
    EXPECT_EQ(LabelDateFormat::addCalendarOffsets(at(2024, 3, 1, 12, 0, 0), {0, -14, -1, 0, 0, 0}), at(2022, 12, 31, 12, 0, 0));
}
