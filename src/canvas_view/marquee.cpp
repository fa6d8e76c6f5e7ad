#include "canvas_view/marquee.h"

#include "canvas/node_desktop_drag_decoration.h"

#include <QPainter>

void Marquee::paint(QPainter &painter) const
{
    QColor fill = QColor::fromRgba(NodeDesktopDragDecoration::kPrimaryColor);
    fill.setAlphaF(0.2f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), fill);
    painter.restore();
}
