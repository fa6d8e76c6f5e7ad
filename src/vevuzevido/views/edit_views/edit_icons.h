// The pictures the panel rows name (text style, alignment, text position, help, check boxes, line
// styles), from the editor's compiled-in pictures.
#pragma once

#include <QPixmap>
#include <QString>

class EditIcons {
public:
    static constexpr QRgb kIconColor = 0xFF484A4D;
    static constexpr QRgb kDisabledColor = 0xFFBBBBBB;

    // The named picture at the given size; `color`, when given, recolours it (the disabled state).
    static QPixmap pixmap(const QString &name, int width, int height, QColor color = QColor());
    static QPixmap pixmap(const QString &name, int side) { return pixmap(name, side, side); }
};
