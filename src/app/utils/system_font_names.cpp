#include "app/utils/system_font_names.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

namespace {

struct PatternDelete {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDelete {
    void operator()(FcObjectSet *set) const { FcObjectSetDestroy(set); }
};
struct FontSetDelete {
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};

std::optional<QString> text(FcPattern *pattern, const char *object, int index)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

} // namespace

int SystemFontNames::fit(const QString &tag, const QString &locale)
{
    const QString wanted = locale.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString language = wanted.section(QLatin1Char('-'), 0, 0);
    const QString given = tag.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (given.isEmpty() || language.isEmpty())
        return 0;
    if (given == wanted)
        return 3;
    if (given == language)
        return 2;
    if (language != QLatin1String("zh") && given.startsWith(language + QLatin1Char('-')))
        return 1;
    return 0;
}

QHash<QString, QString> SystemFontNames::forLocale(const QString &locale)
{
    QHash<QString, QString> names;
    // Loads the configuration on first use; Qt's own font database has done so already in an application.
    if (!FcInit())
        return names;
    const std::unique_ptr<FcPattern, PatternDelete> all(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, ObjectSetDelete> objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    // Lists the system's fonts and the ones the application registered.
    const std::unique_ptr<FcFontSet, FontSetDelete> fonts(FcFontList(nullptr, all.get(), objects.get()));
    if (!fonts)
        return names;
    // Each style of a family is a font of its own; the best fitting name of any of them is kept.
    QHash<QString, int> fits;
    for (int at = 0; at < fonts->nfont; ++at) {
        FcPattern *font = fonts->fonts[at];
        // Qt lists a family by its first name; the others are the same family in other languages.
        const std::optional<QString> family = text(font, FC_FAMILY, 0);
        if (!family)
            continue;
        for (int index = 0;; ++index) {
            const std::optional<QString> name = text(font, FC_FAMILY, index);
            if (!name)
                break;
            const QString tag = text(font, FC_FAMILYLANG, index).value_or(QString());
            // English counts below every fit to the locale and above no fit at all.
            const int rank = fit(tag, locale) > 0 ? 1 + fit(tag, locale) : fit(tag, QStringLiteral("en")) > 0 ? 1 : 0;
            if (rank > fits.value(*family, 0)) {
                fits.insert(*family, rank);
                names.insert(*family, *name);
            }
        }
    }
    return names;
}
