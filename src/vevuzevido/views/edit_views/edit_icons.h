// The pictures the panel rows name (text style, alignment, text position, help, check boxes, line
// styles, table structure and borders, picture and background actions): the editor's own asset when it
// has one, else drawn here in the row's colour.
#pragma once

#include <QPixmap>
#include <QString>

class EditIcons {
public:
    static constexpr QRgb kIconColor = 0xFF484A4D;
    static constexpr QRgb kDisabledColor = 0xFFBBBBBB;

    // A name ending in "_selected" is drawn in the accent colour; `color` overrides both.
    static QPixmap pixmap(const QString &name, int width, int height, QColor color = QColor());
    static QPixmap pixmap(const QString &name, int side) { return pixmap(name, side, side); }
};
