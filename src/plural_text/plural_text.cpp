#include "plural_text/plural_text.h"

#include <QHash>

#include <unicode/msgfmt.h>

#include <memory>
#include <optional>

namespace {

// Making a message format loads the language's rules and number symbols, which costs more than the sentence
// itself: a print job writes one a page, so each thread keeps the formats it made. None for a text that is no
// pattern.
std::shared_ptr<const icu::MessageFormat> madeFormat(const QString &pattern, const QString &localeCode)
{
    constexpr qsizetype kMostKept = 64;
    thread_local QHash<QString, std::shared_ptr<const icu::MessageFormat>> kept;
    const QString key = localeCode + QChar(u'\n') + pattern;
    if (std::shared_ptr<const icu::MessageFormat> made = kept.value(key))
        return made;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
    auto fresh = std::make_shared<const icu::MessageFormat>(source, icu::Locale(localeCode.toUtf8().constData()), status);
    if (U_FAILURE(status))
        return nullptr;
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.insert(key, fresh);
    return fresh;
}

// `made` applied to count; none when ICU refuses.
std::optional<QString> formatted(const icu::MessageFormat &made, qint64 count)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Formattable arguments[] = {icu::Formattable(int64_t(count))};
    icu::UnicodeString out;
    icu::FieldPosition position;
    made.format(arguments, 1, out, position, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace

QString PluralText::format(const QString &pattern, qint64 count, const QString &localeCode)
{
    const std::shared_ptr<const icu::MessageFormat> made = madeFormat(pattern, localeCode);
    if (!made)
        return pattern;
    return formatted(*made, count).value_or(pattern);
}

QString PluralText::number(qint64 value, const QString &localeCode)
{
    static const QString pattern = QStringLiteral("{0, number, integer}");
    // A print job writes a number a page, always in one locale: the last one's format is at hand without
    // building the key of the kept formats.
    thread_local QString lastLocale;
    thread_local std::shared_ptr<const icu::MessageFormat> last;
    if (!last || lastLocale != localeCode) {
        last = madeFormat(pattern, localeCode);
        lastLocale = localeCode;
        if (!last)
            return pattern;
    }
    return formatted(*last, value).value_or(pattern);
}
