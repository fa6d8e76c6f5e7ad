// tagwell-dev tr: the application's text of keys, as a screen in a given locale would show them.
#include "dev_command.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

namespace translation_dev {

// Prints the application's text for a list of keys in one locale. The arguments are sorted into a
// locale and keys, the locale is settled once, and the keys are then looked up in the order given.
constexpr const char *kUsage =
    "usage: tagwell-dev tr [--locale CODE] KEY...\n"
    "  Prints the text of each key, one line per key, in the locale CODE (\"de_DE\", legacy codes such as\n"
    "  \"in_ID\" taken in their current form); without it, in the locale the application would choose: the\n"
    "  stored language (with --data DIR), else the system's.\n"
    "  A key missing from the locale's table comes from its language's other table, then from English;\n"
    "  a key that no table holds prints as itself.\n";

int translate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    std::optional<QString> locale;
    QStringList keys;
    for (qsizetype at = 0; at < args.size(); ++at) {
        // The code is normalised while parsing, so the lookup sees only current codes. If the
        // option is repeated, the last one counts.
        if (args[at] == QLatin1String("--locale") && at + 1 < args.size())
            locale = LocaleUtil::changeCode(args[++at]);
        else if (args[at].startsWith(QLatin1Char('-')))
            return devUsageError(err, kUsage);
        else
            keys << args[at];
    }
    if (keys.isEmpty())
        return devUsageError(err, kUsage);
    // The application's own choice is asked for only when no locale was given, so an explicit one
    // does not depend on stored settings.
    const QString code = locale ? *locale : LocaleUtil::updateLocal();
    for (const QString &key : keys)
        out << AppTranslation::text(key, code) << '\n';
    return 0;
}

} // namespace translation_dev

TAGWELL_DEV_COMMAND("tr", "the application's text of keys in a locale (--locale CODE)", translation_dev::kUsage,
                    translation_dev::translate);
