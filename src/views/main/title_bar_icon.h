// A 16 px picture of the title bar, from the application's "title_bar/" pictures, optionally tinted.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class TitleBarIcon {
public:
    static constexpr int kSide = 16;

    // "assets/images/title_bar/" followed by the file name.
    static QString path(const QString &file);
    static QPixmap pixmap(const QString &file, const QColor &tint = QColor());
};
