/*
 * Checks how the system locale, the stored language and the stored unit together decide the locale
 * in force, and what is then derived from it: the locale sent to the network, the unit, the
 * language title and the line height of texts. Each case enters its settings through ScopedLocale
 * and then queries the utilities, which answer from shared state rather than from arguments. Code
 * canonicalisation is the exception, as it works on its argument alone.
 */
#include "app/utils/locale_text_style.h"
#include "app/utils/unit_util.h"
#include "locale_test_support.h"

#include <gtest/gtest.h>

TEST(LocaleUtil, ChoosesTheLocaleAndWhatFollowsFromIt)
{
    struct Case {
        const char *system;
        const char *stored;
        // No value leaves the unit unstored, so the default of the locale is expected; 0 selects
        // mm and 1 selects inch.
        std::optional<int> unit;
        const char *locale;
        NetLocale net;
        UnitType unitType;
        bool foreign;
        const char *title;
    };
    // A stored language wins over the system, but the two sources are not treated alike. vi_VN
    // from the system stays vi_VN with mm and only its title and network locale are English,
    // whereas vi_VN as the stored language over a German system gives en_US and therefore inch.
    // Whether a user counts as foreign follows the resulting locale: zh_HK ends as zh_CN and is
    // not foreign, zh_TW is.
    const Case cases[] = {
        {"vi_VN", "", {}, "vi_VN", NetLocale::en_US, UnitType::mm, true, "English"},
        {"zh_HK", "", {}, "zh_CN", NetLocale::zh_CN, UnitType::mm, false, "中文（简体）"},
        {"de_DE", "vi_VN", {}, "en_US", NetLocale::en_US, UnitType::inch, true, "English"},
        {"in_ID", "", {}, "id_ID", NetLocale::id_ID, UnitType::mm, true, "Bahasa Indonesia"},
        {"in", "", {}, "id_ID", NetLocale::id_ID, UnitType::mm, true, "Bahasa Indonesia"},
        {"de_DD", "", {}, "de_DE", NetLocale::de_DE, UnitType::inch, true, "Deutsch"},
        {"pt_BR", "", {}, "pt_PT", NetLocale::pt_PT, UnitType::inch, true, "Português"},
        {"ar_SA", "", {}, "ar_SA", NetLocale::en_US, UnitType::inch, true, "English"},
        {"iw_IL", "", {}, "en_US", NetLocale::en_US, UnitType::inch, true, "English"},
        {"ru_RU", "zh_TW", {}, "zh_TW", NetLocale::zh_TW, UnitType::mm, true, "中文（繁體）"},
        {"zh_CN", "en_US", {}, "en_US", NetLocale::en_US, UnitType::inch, true, "English"},
        {"zh_CN", "", 1, "zh_CN", NetLocale::zh_CN, UnitType::inch, false, "中文（简体）"},
        {"en_US", "", 0, "en_US", NetLocale::en_US, UnitType::mm, true, "English"},
        {"ja_JP", "", 5, "ja_JP", NetLocale::ja_JP, UnitType::inch, true, "日本語"}, // no such unit: default
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("system %1, stored %2").arg(c.system, c.stored).toStdString());
        const ScopedLocale locale(c.system, QString::fromUtf8(c.stored), c.unit);
        EXPECT_EQ(LocaleUtil::currentLocale(), c.locale);
        EXPECT_EQ(LocaleUtil::getNetLocale(), c.net);
        EXPECT_EQ(CacheUtil::getUnit(), c.unitType);
        EXPECT_EQ(UnitUtil::isInch(), c.unitType == UnitType::inch);
        EXPECT_EQ(UnitUtil::localName(), c.unitType == UnitType::inch ? "inch" : "mm");
        EXPECT_EQ(LocaleUtil::isForeign(), c.foreign);
        EXPECT_EQ(LocaleUtil::currentLanguageTitle(), QString::fromUtf8(c.title));
    }
}

TEST(LocaleUtil, CanonicalCodesAndLocaleTests)
{
    const std::pair<const char *, const char *> codes[] = {
        {"in_ID", "id_ID"}, {"iw", "he"},     {"my_BU", "my_MM"}, {"de_DD", "de_DE"}, {"fr_FX", "fr_FR"},
        {"pt_TP", "pt_TL"}, {"ar_YD", "ar_YE"}, {"fr_ZR", "fr_CD"}, {"zh-TW", "zh_TW"}, {"en_US", "en_US"},
    };
    // Retired language and region codes are replaced one by one, so my_BU keeps its language and
    // changes its region, and a hyphen becomes an underscore. A current code passes through
    // unchanged.
    for (const auto &[in, out] : codes)
        EXPECT_EQ(LocaleUtil::changeCode(in), out) << in;

    const ScopedLocale german("de_DE");
    EXPECT_TRUE(LocaleUtil::isLocale({.isDeDe = true}));
    // The flags are alternatives: one match is enough, and a set with no flag matches no locale.
    EXPECT_TRUE(LocaleUtil::isLocale({.isDeDe = true, .isEnUs = true}));
    EXPECT_FALSE(LocaleUtil::isLocale({.isEnUs = true}));
    EXPECT_FALSE(LocaleUtil::isLocale({}));
    EXPECT_EQ(netLocaleName(LocaleUtil::getNetLocale()), "de_DE");
    EXPECT_EQ(LocaleUtil::languages().size(), 11);
}

TEST(LocaleUtil, LineHeightOnlyInTheLanguagesAsked)
{
    BNTextStyle loose;
    loose.lineHeight = 1.5;
    const BNTextStyle plain;
    {
        const ScopedLocale spanish("es_ES");
        // In a language that was asked for, the height becomes 1.0 whether the style had 1.5 or
        // none at all. In another language the style comes back as it was, so an unset height
        // stays unset and is not turned into 1.0.
        EXPECT_EQ(LocaleTextStyle::lHeight(loose, {.isEsEs = true}).lineHeight, 1.0);
        EXPECT_EQ(LocaleTextStyle::lHeight(plain, {.isEsEs = true}).lineHeight, 1.0);
        EXPECT_EQ(LocaleTextStyle::lHeight(loose, {.isDeDe = true}), loose);
    }
    const ScopedLocale english("en_US");
    EXPECT_EQ(LocaleTextStyle::lHeight(loose, {.isEsEs = true}), loose);
    EXPECT_EQ(LocaleTextStyle::lHeight(plain, {.isEsEs = true}).lineHeight, std::nullopt);
}
