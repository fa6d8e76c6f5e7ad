// The 180 double-arrow resize cursors, one per degree of direction, drawn by us on first use.
#pragma once

#include <QCursor>
#include <QImage>

#include <optional>
#include <vector>

class ResizeMouseCursor {
public:
    static constexpr int kCount = 180;
    static constexpr int kSize = 28;           // logical pixels
    static constexpr QPoint kHotSpot{14, 16};  // logical pixels
    static constexpr QRgb kColor = 0xFF000001;

    // Entry i is the cursor for the direction i degrees clockwise from the horizontal; empty until loaded.
    static const std::vector<std::optional<QCursor>> &resizeCursors();

    // Starts a load on the event loop when the list is missing or has gaps; otherwise does nothing.
    // Handles built before it completes show the cursor of what lies below them.
    static void initLoadResizesCursor();

    // The cursor for index i, or empty while it is not loaded.
    static std::optional<QCursor> cursorAt(int index);

    // The drawing of glyph i: a double arrow along i degrees, centred on the hot spot.
    static QImage glyph(int degrees, qreal devicePixelRatio = 1.0);

private:
    static void loadResizesCursor();
    static QCursor loadCursor(int index);
};
