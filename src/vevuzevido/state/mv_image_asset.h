// Where the editor's named pictures (menu, tool bar and panel icons) live, and loading them.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class MvImageAsset {
public:
    static constexpr const char *package = "vevuzevido";
    static constexpr const char *folder = "lib/assets/images/";

    // "packages/vevuzevido/lib/assets/images/" + name, with ".png" added when the name has no dot.
    static QString path(const QString &name);
    // The picture compiled in at ":/" + path (our pictures are drawn as SVG: a ".png" name finds the ".svg"
    // of the same name), fitted into the given size when one is given and recoloured (alpha kept) when a
    // colour is given. A name without a picture gives a placeholder of that size and is logged once, so
    // callers never draw pictures of their own.
    static QImage load(const QString &name, int width = 0, int height = 0, const QColor &color = QColor());
    // The same for a picture anywhere among the compiled-in resources, named by its path under ":/"
    // (the application's own "assets/images/..." pictures).
    static QImage loadResource(const QString &path, int width = 0, int height = 0, const QColor &color = QColor());
};
