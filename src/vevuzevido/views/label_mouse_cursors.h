// The editor's twelve mouse cursors (pending new nodes and the move cursor), drawn here once per process.
#pragma once

#include "ostrel/lv_enums.h"

#include <QCursor>
#include <QPoint>
#include <QPointer>

#include <array>
#include <optional>

class LabelMouseCursors {
public:
    enum class Kind { barcode, line, image, move, qrcode, rectangle, circle, serialNumber, text, dateTime, triangle, table };
    static constexpr int kCount = 12;
    // Logical pixels of each cursor picture.
    static constexpr int kSize = 30;

    // The set, created on first use; its pictures are drawn on the next turn of the event loop.
    static LabelMouseCursors &instance();

    // The cursor, or none while its picture is not drawn yet.
    std::optional<QCursor> cursor(Kind kind) const { return cursors_[size_t(kind)]; }
    bool ready() const { return ready_; }
    static QPoint hotSpot(Kind kind);

    // The cursor of a pending new node: by code, and for shapes by shape type; none for the kinds
    // that have no cursor of their own.
    static std::optional<Kind> kindOf(NodeCode code, std::optional<LvShapeNodeType> shapeType);

    // The picture of a cursor at the given device pixel ratio.
    static QPixmap draw(Kind kind, qreal devicePixelRatio = 1);

private:
    LabelMouseCursors();
    void produce();

    std::array<std::optional<QCursor>, kCount> cursors_{};
    bool ready_ = false;
};
