// Image resolution by label size, unit texts and the time texts through a fixed clock.
#include "app/utils/app_limit.h"
#include "app/utils/time_util.h"
#include "app/utils/unit_util.h"

#include <gtest/gtest.h>

TEST(AppLimit, UnitsAndImageSizesFollowTheirThresholds)
{
    struct Ratio {
        QSizeF size;
        int ratio;
    };
    // The upper bounds are inclusive: 400 still gives 12, 600 gives 9 and 800 gives 6, while 600.5
    // and 801 already fall into the next step. The row 10 by 600 shows that the height counts as
    // well as the width.
    const std::vector<Ratio> ratios = {
        {{100, 150}, 12}, {{400, 10}, 12}, {{420, 300}, 9}, {{10, 600}, 9},
        {{800, 10}, 6},   {{600.5, 1}, 6}, {{801, 10}, 3},  {{0, 0}, 12},
    };
    for (const Ratio &r : ratios)
        EXPECT_EQ(AppLimit::templateImageRatio(r.size), r.ratio) << r.size.width() << "x" << r.size.height();
    // Both radii are 0.16 of the shorter side: 100 gives 16 and 25 gives 4.
    EXPECT_DOUBLE_EQ(AppLimit::templateImageRadius({100, 150}), 16);
    EXPECT_DOUBLE_EQ(AppLimit::templateImageRadius({150, 25}), 4);

    EXPECT_EQ(UnitUtil::mm(1), 25.4);
    EXPECT_EQ(UnitUtil::mm(0.5), 12.7);
    // 3.937 * 25.4 is 99.9998, so the exact 100.0 shows that the result is rounded.
    EXPECT_EQ(UnitUtil::mm(3.937), 100.0);
    // Trailing zeros go, negative zero loses its sign and large values are written without an
    // exponent.
    const std::vector<std::pair<double, const char *>> decimals = {
        {3.0, "3"}, {10.0, "10"}, {2.50, "2.5"}, {0.1, "0.1"}, {-0.0, "0"}, {1234567.125, "1234567.125"}, {-7.5, "-7.5"}};
    for (const auto &[value, text] : decimals)
        EXPECT_EQ(UnitUtil::decimal0(value), QLatin1String(text)) << value;
}

TEST(AppLimit, TimeTextsFollowTheInjectedClockAndZone)
{
    const QTimeZone east(8 * 3600);
    const QTimeZone west(-5 * 3600);
    const QTimeZone halfHour(QByteArray("Asia/Kolkata"));
    const QTimeZone berlin(QByteArray("Europe/Berlin"));
    // 2024-01-01 00:00:00 UTC
    const qint64 newYear = QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();

    struct Utc {
        QTimeZone zone;
        const char *in;
        const char *out;
    };
    // Milliseconds are dropped, a date alone counts as midnight UTC, and a text that cannot be
    // read comes back unchanged.
    const std::vector<Utc> utc = {
        {east, "2024-01-01 00:00:00", "2024-01-01 08:00:00"},
        {west, "2024-01-01 00:00:00", "2023-12-31 19:00:00"},
        {halfHour, "2024-01-01 00:00:00", "2024-01-01 05:30:00"},
        {east, "2024-01-01T00:00:00.123", "2024-01-01 08:00:00"},
        {east, "2024-02-29", "2024-02-29 08:00:00"},
        {east, "", ""},
        {east, "not a time", "not a time"},
        // Each instant takes the offset of its own date, whatever the date today.
        {berlin, "2024-01-15 12:00:00", "2024-01-15 13:00:00"},
        {berlin, "2024-07-15 12:00:00", "2024-07-15 14:00:00"},
    };
    for (const Utc &u : utc) {
        // Today is in summer, so a winter time is not converted with the summer offset.
        TimeUtil::ClockOverride clock(TimeUtil::fixedClock(
            QDateTime(QDate(2024, 7, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch(), u.zone));
        EXPECT_EQ(TimeUtil::changeUtcStrToLocalStr(QLatin1String(u.in)), QLatin1String(u.out)) << u.in;
    }

    // Stays in force to the end of the test, apart from the inner block. Midnight UTC at five
    // hours west is 19:00 on the day before, hence the dates in 2023.
    TimeUtil::ClockOverride clock(TimeUtil::fixedClock(newYear, west));
    EXPECT_EQ(TimeUtil::now_timestamp(), newYear);
    EXPECT_EQ(TimeUtil::now_yyyy_MM_dd_HH_mm_ss(), QLatin1String("2023-12-31 19:00:00"));
    // 61'000 milliseconds are one minute and one second.
    EXPECT_EQ(TimeUtil::time_yyyy_MM_dd_HH_mm_ss(newYear + 61'000), QLatin1String("2023-12-31 19:01:01"));
    EXPECT_EQ(TimeUtil::dateTimeFormat(QStringLiteral("yyyyMMdd HH:mm"), TimeUtil::now()), QLatin1String("20231231 19:00"));
    {
        TimeUtil::ClockOverride inner(TimeUtil::fixedClock(newYear, east));
        EXPECT_EQ(TimeUtil::dateTimeFormat(QStringLiteral("yyyy-MM-dd HH"), TimeUtil::now()), QLatin1String("2024-01-01 08"));
    }
    // The inner override has ended, so the western clock must be back.
    EXPECT_EQ(TimeUtil::now().offsetFromUtc(), -5 * 3600);

    // Only the date part is taken, with no shift of zone: 01:02:03 moved five hours west would
    // fall on 2024-03-04. Unlike the conversion above, a text that cannot be read gives an empty
    // result.
    const std::vector<std::pair<const char *, const char *>> dates = {
        {"2024-03-05 23:59:59", "2024-03-05"}, {"2024-03-05T01:02:03", "2024-03-05"}, {"2024-03-05", "2024-03-05"},
        {"", ""}, {"05/03/2024", ""}};
    for (const auto &[in, out] : dates)
        EXPECT_EQ(TimeUtil::time_yyyy_MM_dd(QLatin1String(in)), QLatin1String(out)) << in;
}
