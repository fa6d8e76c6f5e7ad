#include "vevuzevido/state/mv_utils.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/mivora_inherited.h"

QString MvUtils::colorToHex(const QColor &color)
{
    return QStringLiteral("#%1").arg(uint(color.rgba()), 8, 16, QLatin1Char('0')).toUpper();
}

bool MvUtils::isUrl(const QString &text)
{
    const QString lower = text.toLower();
    return lower.startsWith(QStringLiteral("https://")) || lower.startsWith(QStringLiteral("http://"));
}

MivoraController *MvUtils::controllerOf(QWidget *context)
{
    MivoraInherited *scope = MivoraInherited::maybeOf(context);
    return scope ? scope->controller() : nullptr;
}

const MivoraTheme *MvUtils::themeOf(QWidget *context)
{
    return MivoraInherited::maybeThemeOf(context);
}

void MvUtils::showToast(QWidget *context, const QString &text, const MivoraController &controller)
{
    if (!controller.config->host()->isDefault())
        controller.config->host()->showToast(context, text);
}

bool MvLocaleTextUtil::isLocale()
{
    const LabelStringTable &strings = LabelLocalizationsDelegate::currentString();
    return strings.value(QStringLiteral("language_code")) + QLatin1Char('_') + strings.value(QStringLiteral("country_code")) ==
           QStringLiteral("ru_RU");
}
