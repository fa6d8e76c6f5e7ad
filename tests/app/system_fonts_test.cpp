// The machine's fonts listed under their names in the user's language, on a font made for it that names
// its family in English, German, Russian and Japanese, and once per family when two makers ship one
// (fonts made by tests/fixtures/app/make_localised_font.py).
#include "app/utils/catalogues.h"
#include "app/utils/system_font_names.h"
#include "locale_test_support.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Registers fixture fonts with Qt once, then loads the systemFonts catalogue under several locales
// and compares the display names with the family names Qt uses. A ScopedLocale has to be in place
// before a load whose names depend on the language. The catalogue is shared by the whole process,
// so it is emptied after each fixture test. The last test checks the ranking of name tags against
// locales directly, without fonts or catalogue.
constexpr const char *kFamily = "Tagwell Localised";

// Looks a font up by its id, which stays the family Qt knows, because the display name changes
// with the locale. Gives nullopt when the family isn't listed.
std::optional<FontBean> listed(const QString &family)
{
    for (const FontBean &font : std::as_const(Catalogues::instance().systemFonts.get()))
        if (font.id() == family)
            return font;
    return std::nullopt;
}

} // namespace

class SystemFonts : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, and the fonts stay registered with Qt for the
    // tests that follow. A font that fails to load gives id -1 and so an empty family list, which
    // the ASSERT_EQ at the start of the tests turns into a clear failure.
    static void SetUpTestSuite()
    {
        const QString path = qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/localised_family.ttf");
        registered = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
        // Both files add to one list, so twins holds one entry per file even though the family
        // name is the same.
        for (const char *twin : {"twin_a.ttf", "twin_b.ttf"})
            twins << QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(
                qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/") + QLatin1String(twin)));
    }
    void TearDown() override { Catalogues::instance().systemFonts.set({}); }

    // Static because SetUpTestSuite has no fixture object to write to.
    static inline QStringList registered;
    static inline QStringList twins;
};

TEST_F(SystemFonts, AFamilyIsListedUnderItsNameInTheUsersLanguageElseInEnglish)
{
    ASSERT_EQ(registered, QStringList{kFamily});
    const struct {
        const char *locale;
        QString name;
    } cases[] = {
        {"en_US", QStringLiteral("Tagwell Localised")},
        {"de_DE", QStringLiteral("Tagwell Lokalisiert")},
        {"ru_RU", QStringLiteral("Тагвелл Локализованный")},
        {"ja_JP", QStringLiteral("タグウェル ローカライズ")},
        {"zh_TW", QStringLiteral("Tagwell Localised")}, // no Chinese name: the English one
        {"pt_PT", QStringLiteral("Tagwell Localised")},
    };
    for (const auto &c : cases) {
        ScopedLocale locale(QString::fromLatin1(c.locale));
        // Emptied before the load, so a font found afterwards can't be left over from the previous
        // locale.
        Catalogues::instance().systemFonts.set({});
        Catalogues::instance().loadSystemFonts();
        const std::optional<FontBean> font = listed(QString::fromLatin1(kFamily));
        // Fatal, since the lines below dereference the optional.
        ASSERT_TRUE(font) << c.locale;
        EXPECT_EQ(font->name, c.name) << c.locale;
        EXPECT_TRUE(font->isSystem);
        EXPECT_EQ(font->fontFamily, kFamily) << "the family a text is set in stays the one Qt knows";
    }
    // Every family Qt knows is listed, whether fontconfig names it in a language or not, under its name
    // without the maker Qt adds where two makers ship it.
    ScopedLocale japanese(QStringLiteral("ja_JP"));
    Catalogues::instance().loadSystemFonts();
    // Strips the maker suffix before the lookup: "Tagwell Twin [TWNA]" is searched as "Tagwell
    // Twin".
    for (const QString &family : QFontDatabase::families())
        ASSERT_TRUE(listed(QString(family).remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")))))
            << family.toStdString();
}

TEST_F(SystemFonts, AFamilyTwoMakersShipIsListedOnceUnderItsOwnName)
{
    // Loaded from their own files, both fonts report the bare family name; the maker appears only
    // in the list of all families.
    ASSERT_EQ(twins, QStringList({QStringLiteral("Tagwell Twin"), QStringLiteral("Tagwell Twin")}));
    // What Qt lists: the family once per maker, each with its maker.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Tagwell Twin [TWNA]")));
    Catalogues::instance().loadSystemFonts();
    QStringList names;
    for (const FontBean &font : std::as_const(Catalogues::instance().systemFonts.get())) {
        // Checked on every listed font, not just the twins: no display name may carry a maker in
        // brackets.
        EXPECT_FALSE(font.name.contains(QLatin1Char('['))) << font.name.toStdString();
        // Joins display name and family so that one comparison covers both and the count. A second
        // entry for the other maker would make the list two long.
        if (font.name.startsWith(QLatin1String("Tagwell Twin")))
            names << font.name + QLatin1Char('/') + font.fontFamily;
    }
    EXPECT_EQ(names, QStringList{QStringLiteral("Tagwell Twin/Tagwell Twin")});
}

TEST_F(SystemFonts, ALanguageChangeListsTheFontsAgainInTheNewLanguage)
{
    ASSERT_EQ(registered, QStringList{kFamily});
    ScopedLocale japanese(QStringLiteral("ja_JP"));
    Catalogues::instance().loadSystemFonts();
    EXPECT_EQ(listed(QString::fromLatin1(kFamily))->name, QStringLiteral("タグウェル ローカライズ"));
    {
        ScopedLocale german(QStringLiteral("de_DE"));
        // No loadSystemFonts() call here: resetDataNet() alone has to bring the list into the new
        // language.
        Catalogues::instance().resetDataNet();
        EXPECT_EQ(listed(QString::fromLatin1(kFamily))->name, QStringLiteral("Tagwell Lokalisiert"));
    }
}

TEST(SystemFontNames, ANameFitsItsLanguageBestWithItsCountryAndChineseOnlyWithItsOwn)
{
    // 3 is language and country, 2 a tag with the language only, 1 the same language with another
    // country, 0 no match. So for pt_PT "pt-pt" beats a plain "pt", which beats "pt-br". Chinese
    // has no middle ground: "zh-hk" for zh_TW gives 0, not 1. Case and the choice of "-" or "_"
    // don't matter, and an empty tag or locale fits nothing.
    const struct {
        const char *tag;
        const char *locale;
        int fit;
    } cases[] = {
        {"ja", "ja_JP", 2},    {"de", "de_DE", 2},    {"pt-br", "pt_PT", 1}, {"pt-pt", "pt_PT", 3},
        {"zh-cn", "zh_CN", 3}, {"zh-tw", "zh_CN", 0}, {"zh-hk", "zh_TW", 0}, {"zh-tw", "zh_TW", 3},
        {"en", "de_DE", 0},    {"", "en_US", 0},      {"EN_us", "en_US", 3}, {"de", "", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemFontNames::fit(QString::fromLatin1(c.tag), QString::fromLatin1(c.locale)), c.fit)
            << c.tag << " for " << c.locale;
}
