// Date-time texts of labels: LDML date patterns (as in "yyyy-MM-dd HH:mm") formatted through ICU.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

class LabelDateFormat {
public:
    // The date pattern, one space, the time pattern; either alone when the other is absent.
    static QString dateFormatCompose(const std::optional<QString> &datePattern, const std::optional<QString> &timePattern);
    // The local date-time written with an LDML pattern in the default locale; empty when the pattern
    // cannot be used or the moment cannot be formatted.
    static std::optional<QString> dateTimeFormat(const QString &pattern, const QDateTime &dateTime);

    // The tick's local calendar fields plus offsets (years, months, days, hours, minutes, seconds);
    // out-of-range fields carry into the next larger field as the calendar does.
    static QDateTime addCalendarOffsets(const QDateTime &tick, const std::array<int, 6> &offsets);
};
