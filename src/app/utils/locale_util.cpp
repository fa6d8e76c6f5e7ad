#include "app/utils/locale_util.h"

#include "app/utils/cache/settings.h"

#include <QLocale>

#include <unicode/locid.h>

#include <array>

namespace {

constexpr const char *kEnglishLocale = "en_US";

// Locale names in NetLocale's order.
constexpr std::array<const char *, 11> kNetLocaleNames = {"zh_CN", "zh_TW", "en_US", "ru_RU", "pt_PT", "id_ID",
                                                          "ms_MY", "th_TH", "es_ES", "ja_JP", "de_DE"};

QString &currentLocaleCode()
{
    static QString code = QString::fromLatin1(kEnglishLocale);
    return code;
}

// The current code in canonical form, made again only when the language changes: every text look-up asks
// for it, and ICU's canonicalisation costs more than the look-up itself.
QString &canonicalLocaleCode()
{
    static QString code = QString::fromLatin1(kEnglishLocale);
    return code;
}

QString operatingSystemLocale()
{
    return QLocale::system().name();
}

LocaleUtil::SystemLocale &systemLocaleSource()
{
    static LocaleUtil::SystemLocale source = operatingSystemLocale;
    return source;
}

// A stored choice names one of these; anything else (English, and the locales shown in English) is English.
bool isStoredChoice(const QString &code)
{
    static const QStringList choices = {"zh_CN", "zh_TW", "ru_RU", "pt_PT", "id_ID",
                                        "ms_MY", "th_TH", "es_ES", "ja_JP", "de_DE"};
    return choices.contains(code);
}

// The locale of a system language that is not itself a supported locale.
QString localeOfLanguage(const QString &language)
{
    static const QStringList locales = {"zh_CN", "ru_RU", "pt_PT", "id_ID", "ms_MY",
                                        "th_TH", "es_ES", "ja_JP", "de_DE"};
    for (const QString &locale : locales) {
        if (locale.section(u'_', 0, 0) == language)
            return locale;
    }
    return QString::fromLatin1(kEnglishLocale);
}

} // namespace

QString netLocaleName(NetLocale locale)
{
    return QString::fromLatin1(kNetLocaleNames[static_cast<size_t>(locale)]);
}

const QStringList &LocaleUtil::supportedLocales()
{
    static const QStringList locales = {"zh_CN", "zh_TW", "en_US", "ru_RU", "pt_PT", "vi_VN", "id_ID",
                                        "ms_MY", "ar_SA", "th_TH", "es_ES", "ja_JP", "de_DE"};
    return locales;
}

QString LocaleUtil::currentLocale()
{
    return currentLocaleCode();
}

QString LocaleUtil::updateLocal()
{
    const QString stored = AppSettings::language.get();
    QString code;
    if (!stored.isEmpty()) {
        code = isStoredChoice(stored) ? stored : QString::fromLatin1(kEnglishLocale);
    } else {
        const QString system = changeCode(systemLocaleSource()());
        code = supportedLocales().contains(system) ? system : localeOfLanguage(system.section(u'_', 0, 0));
    }
    currentLocaleCode() = code;
    canonicalLocaleCode() = LocaleUtil::changeCode(code);
    return code;
}

QString LocaleUtil::changeCode(const QString &locale)
{
    // ICU applies the registry's preferred values ("in" to "id", "iw" to "he", "BU" to "MM", "DD" to "DE" …);
    // a script subtag is not part of our codes.
    const icu::Locale canonical = icu::Locale::createCanonical(locale.toUtf8().constData());
    const QString language = QString::fromLatin1(canonical.getLanguage());
    const QString country = QString::fromLatin1(canonical.getCountry());
    return country.isEmpty() ? language : language + u'_' + country;
}

QString LocaleUtil::getLocaleCode()
{
    return canonicalLocaleCode();
}

NetLocale LocaleUtil::getNetLocale()
{
    const QString code = getLocaleCode();
    for (size_t i = 0; i < kNetLocaleNames.size(); ++i) {
        if (code == QLatin1String(kNetLocaleNames[i]))
            return static_cast<NetLocale>(i);
    }
    return NetLocale::en_US;
}

bool LocaleUtil::isForeign()
{
    return getLocaleCode() != QLatin1String("zh_CN");
}

bool LocaleUtil::isLocale(const LocaleFlags &flags)
{
    const QString code = getLocaleCode();
    const std::array<std::pair<bool, const char *>, 10> asked = {{{flags.isArSa, "ar_SA"},
                                                                  {flags.isDeDe, "de_DE"},
                                                                  {flags.isEnUs, "en_US"},
                                                                  {flags.isEsEs, "es_ES"},
                                                                  {flags.isIdId, "id_ID"},
                                                                  {flags.isJaJp, "ja_JP"},
                                                                  {flags.isMsMy, "ms_MY"},
                                                                  {flags.isPtPt, "pt_PT"},
                                                                  {flags.isRuRu, "ru_RU"},
                                                                  {flags.isThTh, "th_TH"}}};
    return std::any_of(asked.begin(), asked.end(),
                       [&](const auto &flag) { return flag.first && code == QLatin1String(flag.second); });
}

UnitType LocaleUtil::getDefaultUnit()
{
    static const QStringList metric = {"zh_CN", "zh_TW", "ru_RU", "th_TH", "ms_MY", "id_ID", "vi_VN"};
    return metric.contains(getLocaleCode()) ? UnitType::mm : UnitType::inch;
}

const QList<MenuBean> &LocaleUtil::languages()
{
    static const QList<MenuBean> entries = {
        {{}, QStringLiteral("中文（简体）"), QStringLiteral("zh_CN")},
        {{}, QStringLiteral("中文（繁體）"), QStringLiteral("zh_TW")},
        {{}, QStringLiteral("English"), QStringLiteral("en_US")},
        {{}, QStringLiteral("Русский"), QStringLiteral("ru_RU")},
        {{}, QStringLiteral("Português"), QStringLiteral("pt_PT")},
        {{}, QStringLiteral("Bahasa Indonesia"), QStringLiteral("id_ID")},
        {{}, QStringLiteral("Bahasa Melayu"), QStringLiteral("ms_MY")},
        {{}, QStringLiteral("แบบไทย"), QStringLiteral("th_TH")},
        {{}, QStringLiteral("Español"), QStringLiteral("es_ES")},
        {{}, QStringLiteral("日本語"), QStringLiteral("ja_JP")},
        {{}, QStringLiteral("Deutsch"), QStringLiteral("de_DE")},
    };
    return entries;
}

QString LocaleUtil::currentLanguageTitle()
{
    const QString code = getLocaleCode();
    for (const MenuBean &entry : languages()) {
        if (entry.value == code)
            return entry.title;
    }
    // The locales without a language entry show the English texts, so the menu names English.
    return QStringLiteral("English");
}

void LocaleUtil::setSystemLocale(SystemLocale source)
{
    systemLocaleSource() = source ? std::move(source) : operatingSystemLocale;
}
