// The names the machine's fonts carry in each language, as fontconfig reads them from the fonts' name
// tables, so a font list can show a family under its name in the user's language.
#pragma once

#include <QHash>
#include <QString>

class SystemFontNames {
public:
    // Each family under the name Qt lists it by, with its name in the language of `locale` ("ja_JP",
    // "zh_TW"), else its English name. A family that carries neither is left out.
    static QHash<QString, QString> forLocale(const QString &locale);

    // How closely a name's language tag (fontconfig's: "de", "zh-tw", "en") fits the locale: 3 for the
    // language and country, 2 for the language alone, 1 for the language with another country (never for
    // Chinese, whose scripts differ by country), 0 for none.
    static int fit(const QString &tag, const QString &locale);
};
