// The user-interface locale: chosen at start and after a language change, and the rules derived from it
// (network locale, default length unit, locale tests for layout).
#pragma once

#include "app/bean/menu_bean.h"
#include "app/utils/unit_type.h"
#include "ostrel/locale_marks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The locales the server knows; the name is the "x-locale" header's value.
enum class NetLocale { zh_CN, zh_TW, en_US, ru_RU, pt_PT, id_ID, ms_MY, th_TH, es_ES, ja_JP, de_DE };
QString netLocaleName(NetLocale locale);

// Locales asked about by LocaleUtil::isLocale; any flag set and matching the current code answers true.
struct LocaleFlags {
    bool isArSa = false;
    bool isDeDe = false;
    bool isEnUs = false;
    bool isEsEs = false;
    bool isIdId = false;
    bool isJaJp = false;
    bool isMsMy = false;
    bool isPtPt = false;
    bool isRuRu = false;
    bool isThTh = false;
};

class LocaleUtil {
public:
    // The thirteen locales the interface declares, in declaration order.
    static const QStringList &supportedLocales();

    // The locale in force: "en_US" until updateLocal first runs.
    static QString currentLocale();
    // A stored language first, the operating system's locale second; makes the result current.
    static QString updateLocal();

    // Canonical "language_COUNTRY" code: legacy language and country codes replaced by their current forms.
    static QString changeCode(const QString &locale);
    static QString getLocaleCode();

    static NetLocale getNetLocale();
    static bool isForeign();
    static bool isLocale(const LocaleFlags &flags);
    static UnitType getDefaultUnit();
    // The punctuation of the current language, for joining a caption to its value.
    static LocaleMarks marks() { return LocaleMarks(getLocaleCode()); }

    // The interface languages of the language menu: own name as title, locale code as value.
    static const QList<MenuBean> &languages();
    // The current language's own name; locales shown in English ("vi_VN", "ar_SA") give English's.
    static QString currentLanguageTitle();

    // Where the operating system's locale name comes from; tests replace it, none restores the system's.
    using SystemLocale = std::function<QString()>;
    static void setSystemLocale(SystemLocale source);
};
