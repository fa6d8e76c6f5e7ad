/*
 * Fixes the caption's colour, size and weight; the base label does the rest.
 */
#include "views/home/pdf/right_bar/pdf_title_tip.h"

namespace {

constexpr QRgb kCaption = 0xFF1D2129;

} // namespace

PdfTitleTip::PdfTitleTip(const QString &text, QWidget *parent)
    : ElidedLabel(text, BNTextStyle{QColor::fromRgba(kCaption), kTextSize, 500, std::nullopt}, parent)
{
}
