#include "plural_text/plural_text.h"

#include <QHash>

#include <unicode/msgfmt.h>

#include <memory>

QString PluralText::format(const QString &pattern, qint64 count, const QString &localeCode)
{
    // Making a message format loads the language's rules and number symbols, which costs more than the
    // sentence itself: a print job writes one a page, so each thread keeps the formats it made.
    constexpr qsizetype kMostKept = 64;
    thread_local QHash<QString, std::shared_ptr<const icu::MessageFormat>> kept;
    const QString key = localeCode + QChar(u'\n') + pattern;
    std::shared_ptr<const icu::MessageFormat> made = kept.value(key);
    UErrorCode status = U_ZERO_ERROR;
    if (!made) {
        const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
        auto fresh = std::make_shared<const icu::MessageFormat>(source, icu::Locale(localeCode.toUtf8().constData()), status);
        if (U_FAILURE(status))
            return pattern;
        if (kept.size() >= kMostKept)
            kept.clear();
        kept.insert(key, fresh);
        made = std::move(fresh);
    }
    const icu::Formattable arguments[] = {icu::Formattable(int64_t(count))};
    icu::UnicodeString out;
    icu::FieldPosition position;
    made->format(arguments, 1, out, position, status);
    if (U_FAILURE(status))
        return pattern;
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QString PluralText::number(qint64 value, const QString &localeCode)
{
    return format(QStringLiteral("{0, number, integer}"), value, localeCode);
}
