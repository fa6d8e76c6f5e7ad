// The small pictures of the main window's dialogs, drawn in code at any size.
#pragma once

#include <QPixmap>

class DialogPictures {
public:
    static QPixmap appLogo(int side);
    static QPixmap contactService(int side);
    static QPixmap contactEmail(int side);
    static QPixmap cloudOverTip(int side);
    static QPixmap checkSquare(int side, bool checked, bool hovered);
};
