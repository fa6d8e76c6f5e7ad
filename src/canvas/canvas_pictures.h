// The canvas's named pictures, drawn by us: the locked-node button, the variable-selection tile and the
// table's select-all corner.
#pragma once

#include <QImage>
#include <QString>

class CanvasPictures {
public:
    static constexpr int kSize = 40; // pixels of the drawn pictures

    // "btn_edit_locked.png", "bg_variable_selection" or "table_all_select.png" (the ".png" suffix is
    // optional); a null image for any other name.
    static QImage image(const QString &name);

    // The picture tiled over a box, as the variable-selection background is.
    static void tile(QPainter &painter, const QRectF &box, const QImage &picture, double scale);
};
