#include "canvas/canvas_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace canvas_pictures_detail {

constexpr QRgb kBlue = 0xFF3370FF;

QImage blank(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A blue disc with a white closed padlock: the button that unlocks a locked node.
QImage editLocked()
{
    QImage image = blank(CanvasPictures::kSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = CanvasPictures::kSize;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kBlue));
    p.drawEllipse(QRectF(0, 0, s, s));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.3 * s, 0.45 * s, 0.4 * s, 0.3 * s), 0.04 * s, 0.04 * s);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 0.07 * s, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shackle;
    shackle.moveTo(0.37 * s, 0.45 * s);
    shackle.lineTo(0.37 * s, 0.36 * s);
    shackle.arcTo(QRectF(0.37 * s, 0.23 * s, 0.26 * s, 0.26 * s), 180, -180);
    shackle.lineTo(0.63 * s, 0.45 * s);
    p.drawPath(shackle);
    return image;
}

// Light blue diagonal hatching: tiled behind a selected node bound to a variable.
QImage variableSelection()
{
    constexpr int side = 16;
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor hatch = QColor::fromRgba(kBlue);
    hatch.setAlphaF(0.25f);
    p.setPen(QPen(hatch, 2));
    // Lines that continue across tile edges.
    p.drawLine(QPointF(-side, side), QPointF(side, -side));
    p.drawLine(QPointF(0, side), QPointF(side, 0));
    p.drawLine(QPointF(0, 2 * side), QPointF(2 * side, 0));
    return image;
}

// A small grid with a corner arrow: the table's select-all button.
QImage tableAllSelect()
{
    QImage image = blank(CanvasPictures::kSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = CanvasPictures::kSize;
    p.setPen(QPen(QColor::fromRgba(kBlue), 0.06 * s));
    p.setBrush(Qt::white);
    const QRectF grid(0.15 * s, 0.15 * s, 0.7 * s, 0.7 * s);
    p.drawRect(grid);
    p.drawLine(QPointF(grid.center().x(), grid.top()), QPointF(grid.center().x(), grid.bottom()));
    p.drawLine(QPointF(grid.left(), grid.center().y()), QPointF(grid.right(), grid.center().y()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kBlue));
    QPainterPath corner;
    corner.moveTo(grid.topLeft());
    corner.lineTo(grid.left() + 0.3 * s, grid.top());
    corner.lineTo(grid.left(), grid.top() + 0.3 * s);
    corner.closeSubpath();
    p.drawPath(corner);
    return image;
}

} // namespace canvas_pictures_detail

QImage CanvasPictures::image(const QString &name)
{
    using namespace canvas_pictures_detail;
    QString base = name;
    if (base.endsWith(QStringLiteral(".png")))
        base.chop(4);
    if (base == QStringLiteral("btn_edit_locked"))
        return editLocked();
    if (base == QStringLiteral("bg_variable_selection"))
        return variableSelection();
    if (base == QStringLiteral("table_all_select"))
        return tableAllSelect();
    return {};
}

void CanvasPictures::tile(QPainter &painter, const QRectF &box, const QImage &picture, double scale)
{
    if (picture.isNull())
        return;
    painter.save();
    QBrush brush(picture);
    // The tile keeps its pixel size on screen.
    brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    painter.fillRect(box, brush);
    painter.restore();
}
