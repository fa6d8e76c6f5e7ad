/*
 * Formats the size once, at construction, so a later unit change needs a new label; the font and
 * colour are fixed.
 */
#include "views/template/subview/unit_text.h"

#include "app/utils/unit_util.h"
#include "design/bn_palette.h"
#include "design/bn_style.h"

UnitText::UnitText(double width, double height, QWidget *parent)
    : QLabel(UnitUtil::localSizeString(width, height), parent)
{
    setFont(BNTextStyle{QColor::fromRgba(kColor), 12, 400, std::nullopt}.font());
    BNPalette::setTextColor(this, QColor::fromRgba(kColor));
}
