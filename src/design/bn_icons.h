// The kit's small pictures (close, arrows, check marks), drawn in code at any size.
#pragma once

#include <QColor>
#include <QPixmap>

class BNIcons {
public:
    static QPixmap close(int side, QColor color = QColor::fromRgba(0xFF3B434F));
    static QPixmap arrowDown(int side, QColor color = QColor::fromRgba(0xFF484A4D));
    static QPixmap checkMark(int side, QColor color = QColor::fromRgba(0xFF3370FF));
    // A filled circle with a cross, the clear button of text fields.
    static QPixmap cancel(int side, QColor color = QColor::fromRgba(0xFF858585));
    static QPixmap chevron(int side, bool left, QColor color = QColor::fromRgba(0xFF484A4D));
    static QPixmap refresh(int side, QColor color = QColor::fromRgba(0xFF484A4D));
};
