#include "ostrel/label_localizations_delegate.h"

#include <unicode/msgfmt.h>

namespace label_localizations_detail {

struct Registry {
    QHash<QString, QList<LabelStringTable>> languages;
    std::optional<LabelStringTable> current;
};

// Used from the UI thread only.
Registry &registry()
{
    static Registry instance;
    return instance;
}

LabelStringTable firstEnglish()
{
    const auto it = registry().languages.constFind(QStringLiteral("en"));
    if (it == registry().languages.constEnd() || it->isEmpty())
        return {};
    return it->first();
}

} // namespace label_localizations_detail

using namespace label_localizations_detail;

void LabelLocalizationsDelegate::registerCustomLanguage(const QString &languageCode,
                                                        const QList<std::shared_ptr<LabelLocalizationsString>> &tables)
{
    QList<LabelStringTable> maps;
    for (const auto &table : tables)
        maps.append(table->toJson());
    registry().languages.insert(languageCode, maps);
}

LabelStringTable LabelLocalizationsDelegate::stringFromLocale(const std::optional<QLocale> &locale)
{
    if (!locale)
        return firstEnglish();
    // QLocale already maps deprecated codes ("iw" to Hebrew, "in" to Indonesian).
    const QString language = QLocale::languageToCode(locale->language()).toLower();
    const QString country = locale->territory() == QLocale::AnyTerritory ? QString()
                                                                          : QLocale::territoryToCode(locale->territory());
    const auto it = registry().languages.constFind(language);
    if (it == registry().languages.constEnd() || it->isEmpty())
        return firstEnglish();
    if (!country.isEmpty()) {
        for (const LabelStringTable &table : *it) {
            if (table.value(QStringLiteral("country_code")) == country)
                return table;
        }
    }
    return it->first();
}

void LabelLocalizationsDelegate::setCurrentString(const std::optional<LabelStringTable> &json,
                                                  const std::optional<QLocale> &locale)
{
    registry().current = json ? *json : stringFromLocale(locale);
}

const LabelStringTable &LabelLocalizationsDelegate::currentString()
{
    if (!registry().current)
        registry().current = stringFromLocale();
    return *registry().current;
}

void LabelLocalizationsDelegate::clear()
{
    registry() = Registry();
}

QString osTr(const QString &key)
{
    const LabelStringTable &table = LabelLocalizationsDelegate::currentString();
    const auto it = table.constFind(key);
    if (it == table.constEnd() || it->isNull())
        return key;
    return *it;
}

namespace label_localizations_detail {

QString formatted(const QString &pattern, qint64 count)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
    const QString language = osTr(QStringLiteral("language_code"));
    const icu::MessageFormat format(source, icu::Locale(language.toUtf8().constData()), status);
    if (U_FAILURE(status))
        return pattern;
    const icu::Formattable arguments[] = {icu::Formattable(int64_t(count))};
    icu::UnicodeString out;
    icu::FieldPosition position;
    format.format(arguments, 1, out, position, status);
    if (U_FAILURE(status))
        return pattern;
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace label_localizations_detail

QString osPlural(const QString &key, qint64 count)
{
    return label_localizations_detail::formatted(osTr(key), count);
}

QString osNumber(qint64 number)
{
    return label_localizations_detail::formatted(QStringLiteral("{0, number, integer}"), number);
}
