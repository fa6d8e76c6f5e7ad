#include "ostrel/label_date_format.h"

#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace label_date_format_detail {

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// ICU drops ASCII letters it has no field for; a label prints them as they stand, so they are quoted.
QString quoteUnknownLetters(const QString &pattern)
{
    static const QString fields = QStringLiteral("GyYuUrQqMLlwWdDFgEecabBhHkKjJCmsSAzZOvVXx");
    QString out;
    QString run; // unknown letters waiting to be quoted together ('' would be a literal quote)
    bool quoted = false;
    for (const QChar c : pattern) {
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!quoted && letter && !fields.contains(c)) {
            run += c;
            continue;
        }
        if (!run.isEmpty()) {
            out += QLatin1Char('\'') + run + QLatin1Char('\'');
            run.clear();
        }
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        out += c;
    }
    if (!run.isEmpty())
        out += QLatin1Char('\'') + run + QLatin1Char('\'');
    return out;
}

// Formats, or leaves the ICU error code set.
QString format(const QString &pattern, const QDateTime &dateTime, UErrorCode &status)
{
    icu::SimpleDateFormat formatter(toIcu(quoteUnknownLetters(pattern)), status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString out;
    formatter.format(UDate(dateTime.toMSecsSinceEpoch()), out, status);
    return U_FAILURE(status) ? QString() : fromIcu(out);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace label_date_format_detail

QString LabelDateFormat::dateFormatCompose(const std::optional<QString> &datePattern, const std::optional<QString> &timePattern)
{
    const QString date = datePattern.value_or(QString());
    if (!timePattern)
        return date;
    if (date.isEmpty())
        return *timePattern;
    return date + QLatin1Char(' ') + *timePattern;
}

std::optional<QString> LabelDateFormat::dateTimeFormat(const QString &pattern, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    QString text = label_date_format_detail::format(pattern, dateTime, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

QDateTime LabelDateFormat::addCalendarOffsets(const QDateTime &tick, const std::array<int, 6> &offsets)
{
    using label_date_format_detail::floorDiv;
    const QDate day = tick.date();
    const QTime time = tick.time();
    const std::int64_t months = std::int64_t(day.year()) * 12 + (day.month() - 1) + offsets[0] * 12LL + offsets[1];
    const int year = int(floorDiv(months, 12));
    const int month = int(months - std::int64_t(year) * 12) + 1;
    const std::int64_t seconds = std::int64_t(time.hour() + offsets[3]) * 3600 + std::int64_t(time.minute() + offsets[4]) * 60
                                 + time.second() + offsets[5];
    const std::int64_t dayCarry = floorDiv(seconds, 86400);
    const QDate date = QDate(year, month, 1).addDays(std::int64_t(day.day()) - 1 + offsets[2] + dayCarry);
    const QTime clock = QTime::fromMSecsSinceStartOfDay(int(seconds - dayCarry * 86400) * 1000);
    return QDateTime(date, clock);
}
