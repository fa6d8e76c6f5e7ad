#include "vevuzevido/state/mivora_theme.h"

QFont MvTextStyle::font() const
{
    QFont result;
    result.setPixelSize(std::max(1, int(std::lround(fontSize))));
    result.setWeight(QFont::Weight(weight));
    return result;
}

MvTextStyle MivoraTheme::textStyle(const QColor &color, double fontSize)
{
    return {color, fontSize, 400};
}

MvTextStyle MivoraTheme::textStyleBold()
{
    return {QColor(0xFF242424), 15, 800};
}

const MivoraTheme &MivoraTheme::instance()
{
    static const MivoraTheme theme;
    return theme;
}
