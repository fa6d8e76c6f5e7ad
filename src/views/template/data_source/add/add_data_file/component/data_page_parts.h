// Pieces the pages of the add-data-source dialog share: texts, the heading and the framed input.
#pragma once

#include <QColor>
#include <QString>

class BNTextController;
class BNTextField;
class QFrame;
class QLabel;
class QWidget;

namespace data_page {

constexpr QRgb kAccent = 0xFF3370FF;
constexpr QRgb kText = 0xFF3B434F;
constexpr QRgb kGrey = 0xFF999999;
constexpr QRgb kBorder = 0xFFDCDFE6;
constexpr int kMargin = 24;
constexpr int kFieldHeight = 32;

QString translated(const char *key);
QLabel *heading(const QString &text);
QLabel *label(const QString &text, QRgb color = kText, int size = 12);
// A one-line field inside a rounded frame; the frame's border takes the accent colour when highlighted.
QFrame *framedField(BNTextField *field);
void highlight(QFrame *frame, bool on);

} // namespace data_page
