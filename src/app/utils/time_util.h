// Timestamps and time texts, all taken from one replaceable clock (current time and local zone), so
// tests and date-dependent defaults see a fixed moment.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

class TimeUtil {
public:
    // Milliseconds since the epoch, and the zone local times are written in.
    struct Clock {
        std::function<qint64()> nowMs;
        QTimeZone zone;
    };

    // Replaces the clock until the override is destroyed; overrides nest.
    class ClockOverride {
    public:
        explicit ClockOverride(Clock clock);
        ~ClockOverride();
        ClockOverride(const ClockOverride &) = delete;
        ClockOverride &operator=(const ClockOverride &) = delete;

    private:
        Clock previous_;
    };

    // A clock standing still at `nowMs` in `zone`.
    static Clock fixedClock(qint64 nowMs, const QTimeZone &zone);

    static qint64 now_timestamp();
    // The current moment in the clock's zone.
    static QDateTime now();
    static QTimeZone localZone();

    // The time written with an LDML date pattern (yyyy, MM, dd, HH, mm, ss) in the clock's zone.
    static QString dateTimeFormat(const QString &pattern, const QDateTime &time);
    // The local time of a timestamp as "yyyy-MM-dd HH:mm:ss".
    static QString time_yyyy_MM_dd_HH_mm_ss(qint64 milliseconds);
    static QString now_yyyy_MM_dd_HH_mm_ss();
    // A date-time text rewritten as "yyyy-MM-dd"; empty for an empty or unreadable text.
    static QString time_yyyy_MM_dd(const QString &text);
    // A server time text in UTC ("2024-01-01 00:00:00") as local time text, using the zone's offset at
    // that instant; an empty or unreadable text is returned as it is.
    static QString changeUtcStrToLocalStr(const QString &text);

    // Today as "yyyyMMdd" and as "yyyy/MM/dd"; a date as "yyyy-MM-dd".
    static QString now_yyyyMMdd();
    static QString now_yyyy1MM1dd();
    static QString date_time_yyyy_MM_dd(const QDate &date);
    // An ISO 8601 date-time text (local time when it names no zone) in milliseconds since the epoch; 0 for
    // an empty text or one that is no date-time.
    static qint64 timestamp(const QString &text);
    // Today's weekday in the current language.
    static QString now_weekDay();
    // A date, and a local date-time text ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"), as the current language writes
    // them (the locale's short forms); a text that is no date-time is shown as it is.
    static QString shownDate(const QDate &date);
    static QString shownDateTime(const QString &localText);

    // Reads the date-time texts the server and local rows carry ("yyyy-MM-dd HH:mm:ss[.fff]", with "T"
    // or a space, or a date alone); `zone` applies when the text names none.
    static std::optional<QDateTime> parse(const QString &text, const QTimeZone &zone);

private:
    static Clock &clock();
};
