// Look shared by the list bars, cells and empty views: the accent colour, tooltips and pictures.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace scene_style {

inline constexpr QRgb kBlue = 0xFF3370FF;
inline constexpr QRgb kLightBlue = 0xFFEBF0FA;
inline constexpr QRgb kLine = 0xFFE1E1E1;
inline constexpr QRgb kTextDark = 0xFF333333;
inline constexpr QRgb kTextGrey = 0xFF999999;
inline constexpr QRgb kLightGrey = 0xFFF3F4F5;
// List bars show their tooltips only after the pointer rests this long.
inline constexpr int kTooltipWaitMs = 800;

// The text of a translation key in the current language.
QString text(const QString &key);
// A picture under the application's image folder ("nav/nav_call.png"), square at side.
QPixmap picture(const QString &name, int side);
// A tooltip of a translation key that waits kTooltipWaitMs.
void attachTooltip(QWidget *widget, const QString &key);

} // namespace scene_style
