#include "app/utils/app_fun_util.h"
#include "app/utils/string_util.h"
#include "app/utils/time_util.h"
#include "app/utils/unit_util.h"
#include "locale_test_support.h"

#include <gtest/gtest.h>

TEST(DisplayHelpers, MasksAndPasswordRule)
{
    struct Mask {
        const char *in;
        const char *email;
        const char *phone;
    };
    const Mask masks[] = {
        {"", "", ""},
        {"abcdef@mail.com", "ab****@mail.com", "abc****mail.com"},
        {"ab.cd@x.io", "ab.**@x.io", "ab.****.io"},
        {"a@b", "*@b", "a@b"},
        {"no at sign here", "no at sign here", "no ****ign here"},
        {"13812345678", "13812345678", "138****5678"},
        {"1234567", "1234567", "1234567"}, // seven characters stay as they are
        {"x_1@y z9@w", "***@y **@w", "x_1****9@w"},
    };
    for (const Mask &m : masks) {
        EXPECT_EQ(StringUtil::hideEmail(m.in), m.email) << m.in;
        EXPECT_EQ(StringUtil::hidePhone(m.in), m.phone) << m.in;
    }

    struct Pwd {
        const char *text;
        bool ok;
    };
    const Pwd passwords[] = {
        {"abcdef", false},        {"123456", false},        {"abc123", true},  {"abc12", false},
        {"abcdef123456", true},   {"abcdef1234567", false}, {"ab c12", true},  {"abc\n12", false},
        {"äöü123", false},        {"Äbc_1x", true},
    };
    for (const Pwd &p : passwords)
        EXPECT_EQ(StringUtil::isPwd(QString::fromUtf8(p.text)), p.ok) << p.text;
}

TEST(LocaleTextBreak, SpaceAfterPartNBecomesALineBreak)
{
    struct Case {
        const char *text;
        int n;
        const char *result;
    };
    const Case cases[] = {
        {"Change template", 0, "Change\ntemplate"},
        {"Change template", 1, "Change template"}, // two parts, n = 1: unchanged
        {"New Template Import", 1, "New Template\nImport"},
        {"Create new variable component and import", 2, "Create new variable\ncomponent and import"},
        {"one", 0, "one"},
        {"a b ", 0, "a\nb"}, // no trailing space
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringUtil::replaceSpaceToLine(c.text, c.n), c.result) << c.text << " n=" << c.n;
}

TEST(DisplayHelpers, LengthsInTheChosenUnit)
{
    EXPECT_EQ(UnitUtil::inch(12.7), 0.5);
    EXPECT_EQ(UnitUtil::inch(0.635), 0.02); // not 0.03: the factor is a little above 25.4
    EXPECT_EQ(UnitUtil::round1(2.45), 3);
    EXPECT_EQ(UnitUtil::round1(-2.45), -3);
    EXPECT_EQ(UnitUtil::round1(2.44), 2);

    struct Case {
        int unit;
        double length;
        double local;
        const char *size;
        const char *ten;
    };
    const Case cases[] = {
        {0, 12.5, 13, "50*30mm", "10mm"},
        {0, -12.5, -13, "50*30mm", "10mm"},
        {1, 12.7, 0.5, "1.97*1.18inch", "0.39inch"},
    };
    for (const Case &c : cases) {
        const ScopedLocale locale("en_US", {}, c.unit);
        EXPECT_EQ(UnitUtil::local(c.length), c.local) << c.length;
        EXPECT_EQ(UnitUtil::localString(c.length), UnitUtil::decimal0(c.local));
        EXPECT_EQ(UnitUtil::localSizeString(50, 30), c.size);
        EXPECT_EQ(UnitUtil::localUnitString(), c.ten);
    }
}

TEST(DisplayHelpers, DateTexts)
{
    const QTimeZone plus8(8 * 3600);
    // 2024-01-01 08:00 at UTC+8, a Monday.
    const TimeUtil::ClockOverride clock(TimeUtil::fixedClock(1704067200000, plus8));
    EXPECT_EQ(TimeUtil::now_yyyyMMdd(), "20240101");
    EXPECT_EQ(TimeUtil::now_yyyy1MM1dd(), "2024/01/01");
    EXPECT_EQ(TimeUtil::date_time_yyyy_MM_dd(QDate(2024, 3, 9)), "2024-03-09");

    struct Case {
        const char *text;
        qint64 ms;
    };
    const Case cases[] = {
        {"", 0},
        {"not a time", 0},
        {"2024-01-01 08:00:00", 1704067200000},     // no zone: local time
        {"2024-01-01T00:00:00Z", 1704067200000},
        {"2024-01-01T08:00:00.250+08:00", 1704067200250},
        {"2024-01-01", 1704067200000 - 8 * 3600000}, // local midnight
        {"2024-01-01T00:00:00.9999Z", 1704067200999}, // cut below the millisecond, never rounded up
        {"1969-12-31T23:59:59.9995Z", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimeUtil::timestamp(c.text), c.ms) << c.text;

    const ScopedLocale english("en_US");
    EXPECT_EQ(TimeUtil::now_weekDay(), "Monday");
}

TEST(DisplayHelpers, DataKindTitles)
{
    const ScopedLocale english("en_US");
    const std::tuple<FileDocType, AppFun, const char *> kinds[] = {
        {FileDocType::pdf, AppFun::pdf, "PDF"},
        {FileDocType::excel, AppFun::excel, "Excel"},
        {FileDocType::csv, AppFun::csv, "Text File"},
        {FileDocType::my_sql, AppFun::my_sql, "My SQL"},
        {FileDocType::sql_server, AppFun::sql_server, "SQL Server"},
        {FileDocType::postgres_sql, AppFun::postgres_sql, "Postgre SQL"},
        {FileDocType::sqlite3, AppFun::sqlite3, "Sqlite3"},
        {FileDocType::oracle, AppFun::oracle, "Oracle"},
        {FileDocType::word, AppFun::other, ""},
        {FileDocType::ppt, AppFun::fill, ""},
        {FileDocType::txt, AppFun::image, ""},
        {FileDocType::other, AppFun::template_, ""},
    };
    for (const auto &[type, fun, title] : kinds) {
        EXPECT_EQ(AppFunUtil::funTitleDocType(type), title) << title;
        EXPECT_EQ(AppFunUtil::funTitle(fun), title) << title;
    }
}

// A date or date-time shown to the user, where no format was chosen, is written as the language writes it.
TEST(DisplayHelpers, ShownDatesFollowTheLanguage)
{
    const QDate date(2024, 3, 9);
    const QDateTime time(date, QTime(14, 5));
    for (const char *code : {"de_DE", "ru_RU", "ja_JP", "en_US"}) {
        const ScopedLocale locale(QString::fromLatin1(code), QString::fromLatin1(code));
        const QLocale qt(QString::fromLatin1(code));
        EXPECT_EQ(TimeUtil::shownDate(date), qt.toString(date, QLocale::ShortFormat)) << code;
        EXPECT_EQ(TimeUtil::shownDateTime(QStringLiteral("2024-03-09 14:05:00")), qt.toString(time, QLocale::ShortFormat))
            << code;
        EXPECT_EQ(TimeUtil::shownDateTime(QStringLiteral("2024-03-09")), qt.toString(date, QLocale::ShortFormat)) << code;
        EXPECT_EQ(TimeUtil::shownDateTime(QStringLiteral("not a time")), QStringLiteral("not a time"));
    }
}
