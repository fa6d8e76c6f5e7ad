/*
 * Keeps the string tables of the registered languages in one static registry and answers text
 * lookups from the current table. stringFromLocale picks a table, setCurrentString stores a copy
 * of it, and osTr, osPlural and osNumber read that copy. Languages must be registered before the
 * first lookup, because currentString settles on a table then and later registrations leave it as
 * it is.
 */
#include "ostrel/label_localizations_delegate.h"

#include "plural_text/plural_text.h"

namespace label_localizations_detail {

// A registered table, converted to its text map the first time it is read: a process that makes a
// controller registers every language but reads one or two of them.
struct Registered {
    std::shared_ptr<LabelLocalizationsString> source;
    mutable std::optional<LabelStringTable> table;

    // The cache is mutable so that tables reached through const iterators can still be converted.
    // The source must not be null.
    const LabelStringTable &texts() const
    {
        if (!table)
            table = source->toJson();
        return *table;
    }
};

struct Registry {
    QHash<QString, QList<Registered>> languages;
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
    return it->first().texts();
}

} // namespace label_localizations_detail

using namespace label_localizations_detail;

void LabelLocalizationsDelegate::registerCustomLanguage(const QString &languageCode,
                                                        const QList<std::shared_ptr<LabelLocalizationsString>> &tables)
{
    QList<Registered> registered;
    for (const auto &table : tables)
        registered.append(Registered{table, std::nullopt});
    registry().languages.insert(languageCode, registered);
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
    // Territory codes are upper case, so country_code has to be too. With zh tables for CN and TW,
    // a TW locale gets the second and an SG locale falls through to the first. Each table tested
    // is converted on the way.
    if (!country.isEmpty()) {
        for (const Registered &table : *it) {
            if (table.texts().value(QStringLiteral("country_code")) == country)
                return table.texts();
        }
    }
    return it->first().texts();
}

void LabelLocalizationsDelegate::setCurrentString(const std::optional<LabelStringTable> &json,
                                                  const std::optional<QLocale> &locale)
{
    registry().current = json ? *json : stringFromLocale(locale);
}

const LabelStringTable &LabelLocalizationsDelegate::currentString()
{
    // An empty table counts as chosen too and stays until setCurrentString or clear replaces it.
    // The returned reference points into the registry, so do not keep it across either call.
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
    // A null text counts as missing; an empty text that is not null is returned as it stands.
    if (it == table.constEnd() || it->isNull())
        return key;
    return *it;
}

QString osPlural(const QString &key, qint64 count)
{
    // Pattern and language come from the same table, so the plural rules fit the text.
    return PluralText::format(osTr(key), count, osTr(QStringLiteral("language_code")));
}

QString osNumber(qint64 number)
{
    return PluralText::number(number, osTr(QStringLiteral("language_code")));
}
