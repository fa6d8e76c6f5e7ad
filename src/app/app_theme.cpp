#include "app/app_theme.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

QPalette AppTheme::palette()
{
    const QColor primary = QColor::fromRgba(primaryColor);
    const QColor page = QColor::fromRgba(pageColor);
    QPalette palette(primary, page);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, page);
        palette.setColor(group, QPalette::Base, page);
        palette.setColor(group, QPalette::Highlight, primary);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, primary);
        palette.setColor(group, QPalette::PlaceholderText, QColor::fromRgba(hintColor));
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, page);
    palette.setColor(QPalette::Disabled, QPalette::Base, page);
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, QColor::fromRgba(hintColor));
    return palette;
}

QString AppTheme::title()
{
    constexpr const char *chinese = "zh_CN";
    if (LocaleUtil::isForeign())
        return QStringLiteral("Tagwell");
    return AppTranslation::text(QStringLiteral("app_name"), QString::fromLatin1(chinese));
}
