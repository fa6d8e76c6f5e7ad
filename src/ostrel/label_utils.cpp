/*
 * Composes variable texts, measures and fits sizes, and converts between date-times and texts
 * through ICU. Formatting and parsing both pass their pattern through quoteUnknownLetters, so a
 * text written with a pattern can be read back with the same one. ICU failures end as an empty
 * optional.
 */
#include "ostrel/label_utils.h"

#include "ostrel/lv_text_layout.h"

#include "canvas/canvor_utils.h"

#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace label_utils_detail {

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    // The ICU buffer need not end in a null character, so the length is passed along.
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
        // For "yyyy-MM-ddTHH:mm" the T waits in run and is written as 'T' when the H arrives.
        // Letters inside existing quotes pass through unchanged.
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
    // A pattern that ends in unknown letters has no later character to flush them.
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
    // Only the absolute moment is handed over; ICU writes it in its own default time zone,
    // whatever zone dateTime carries.
    formatter.format(UDate(dateTime.toMSecsSinceEpoch()), out, status);
    return U_FAILURE(status) ? QString() : fromIcu(out);
}

} // namespace label_utils_detail

QString LabelUtils::variableTextCompose(const QString &name, const QString &value)
{
    // Whole code points are compared, so a surrogate half is never tested alone. A name ending in
    // a Chinese character gets the full-width colon. A name starting with an Arabic one puts the
    // value first, as in value:name. The Chinese test wins when both hold.
    const QList<uint> codePoints = name.toUcs4();
    if (!codePoints.isEmpty() && codePoints.last() >= 0x4E00 && codePoints.last() <= 0x9FA5)
        return name + QChar(0xFF1A) + value;
    if (!codePoints.isEmpty() && codePoints.first() >= 0x0600 && codePoints.first() <= 0x06FF)
        return value + QLatin1Char(':') + name;
    return name + QLatin1Char(':') + value;
}

QSizeF LabelUtils::getTextSize(const LvTextStyle &style, const QString &text)
{
    LvTextLayout layout(text, style);
    // The width and height are read only after the layout has run.
    layout.layout();
    return {layout.width(), layout.height()};
}

QString LabelUtils::dateFormatCompose(const std::optional<QString> &datePattern, const std::optional<QString> &timePattern)
{
    const QString date = datePattern.value_or(QString());
    if (!timePattern)
        return date;
    // A date pattern that is present but empty counts as absent, so no leading space appears.
    if (date.isEmpty())
        return *timePattern;
    return date + QLatin1Char(' ') + *timePattern;
}

std::optional<QString> LabelUtils::dateTimeFormat(const QString &pattern, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    QString text = label_utils_detail::format(pattern, dateTime, status);
    // ICU warnings, such as a fallback to another locale, are not failures and still give a text.
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

QSizeF LabelUtils::sizeZoom(const QSizeF &size, const QSizeF &box, bool force)
{
    // A NaN side never compares greater, so it counts as fitting.
    const bool fits = !(size.width() > box.width()) && !(size.height() > box.height());
    // A 50 x 20 size in a 100 x 100 box is returned unchanged unless force is set; 200 x 50 is
    // always refitted.
    if (fits && !force)
        return size;
    return CanvorUtils::sizeZoom(size, box);
}

std::optional<QDateTime> LabelUtils::dateFormatParse(const QString &text, const QString &pattern)
{
    using namespace label_utils_detail;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat parser(toIcu(quoteUnknownLetters(pattern)), status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Lenient parsing rolls excess values over: 2024-02-30 reads as 1 March 2024.
    parser.setLenient(true);
    const QString trimmed = text.trimmed();
    icu::ParsePosition position(0);
    // This parse overload reports no status; failure shows only in the position. For "2024-01-05x"
    // the index stops at 10 of 11, so the text is refused.
    const UDate date = parser.parse(toIcu(trimmed), position);
    // The whole text must be a date: trailing characters make it an ordinary text.
    if (position.getErrorIndex() >= 0 || position.getIndex() != trimmed.size() || trimmed.isEmpty())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date));
}
