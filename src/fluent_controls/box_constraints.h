// Minimum and maximum width and height a box may take; unbounded sides are infinity.
#pragma once

#include <QSizeF>

#include <limits>

struct BoxConstraints {
    static constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

    qreal minWidth = 0;
    qreal maxWidth = unbounded;
    qreal minHeight = 0;
    qreal maxHeight = unbounded;

    static BoxConstraints tightWidth(qreal width) { return {width, width, 0, unbounded}; }

    // The size closest to the given one that lies within the limits; the minimum wins a conflict.
    QSizeF constrain(const QSizeF &size) const;

    bool operator==(const BoxConstraints &) const = default;
};
