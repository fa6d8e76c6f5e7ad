#include "vevuzevido/state/mv_utils.h"

#include "design/overlay_manager.h"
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
    if (const auto &hook = controller.config->showToast()) {
        hook(context, text);
        return;
    }
    if (controller.config->buttonDelegate()->isDefault())
        return;
    OverlayManager::instance().showToast(text);
}

bool MvLocaleTextUtil::isLocale()
{
    const LabelStringTable &strings = LabelLocalizationsDelegate::currentString();
    return strings.value(QStringLiteral("language_code")) + QLatin1Char('_') + strings.value(QStringLiteral("country_code")) ==
           QStringLiteral("ru_RU");
}
