/*
 * Clamps width and height separately: minWidth 200 with maxWidth 100 gives a width of 200.
 */
#include "fluent_controls/box_constraints.h"

QSizeF BoxConstraints::constrain(const QSizeF &size) const
{
    const qreal w = std::max(minWidth, std::min(maxWidth, size.width()));
    const qreal h = std::max(minHeight, std::min(maxHeight, size.height()));
    return {w, h};
}
