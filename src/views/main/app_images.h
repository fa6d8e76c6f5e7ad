// The application's own pictures under "assets/images/", drawn at the size a control asks for.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class AppImages {
public:
    // The picture of a file name under "assets/images/" (a ".png" name finds our drawing of that name),
    // square at `side`, tinted when a colour is given.
    static QPixmap pixmap(const QString &file, int side, const QColor &tint = QColor());
};
