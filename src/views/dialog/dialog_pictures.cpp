/*
 * Paints the logo, contact, warning and checkbox pictures with QPainter, each on a transparent
 * square pixmap from canvas(). Shapes are placed mostly as fractions of the side, so a picture
 * scales with the size asked for, while a few corner radii stay fixed at 2 pixels.
 */
#include "views/dialog/dialog_pictures.h"

#include "design/bn_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kOrange = 0xFFFF8A00;
constexpr QRgb kGrey = 0xFFBBBFC4;

QPixmap canvas(int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined content; without the fill, stray pixels could show around the
    // shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap DialogPictures::appLogo(int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromRgba(kBlue));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
    // A label tag: a white body with a punched hole.
    QPainterPath tag;
    // At side 100 the tag spans 22 to 78 across and 30 to 70 down. The hole is cut from the path
    // instead of painted, so the blue square shows through it.
    tag.addRoundedRect(QRectF(side * 0.22, side * 0.3, side * 0.56, side * 0.4), side * 0.06, side * 0.06);
    QPainterPath hole;
    hole.addEllipse(QPointF(side * 0.34, side * 0.5), side * 0.06, side * 0.06);
    painter.fillPath(tag.subtracted(hole), Qt::white);
    return pixmap;
}

QPixmap DialogPictures::contactService(int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(kBlue), side / 10.0, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // A headset: the arc over the head and two ear pieces.
    painter.drawArc(QRectF(side * 0.15, side * 0.12, side * 0.7, side * 0.7), 0, 180 * 16);
    // The wide pen stays set, so its outline enlarges the ear pieces: at side 40 it is 4 wide and
    // adds 2 pixels all round.
    painter.setBrush(QColor::fromRgba(kBlue));
    painter.drawRoundedRect(QRectF(side * 0.1, side * 0.45, side * 0.16, side * 0.3), 2, 2);
    painter.drawRoundedRect(QRectF(side * 0.74, side * 0.45, side * 0.16, side * 0.3), 2, 2);
    return pixmap;
}

QPixmap DialogPictures::contactEmail(int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kBlue), side / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF envelope(side * 0.1, side * 0.22, side * 0.8, side * 0.56);
    painter.drawRoundedRect(envelope, 2, 2);
    // The flap's tip lies just below the middle: at side 100 the line runs from (10, 22) through
    // (50, 52) to (90, 22).
    painter.drawPolyline(QPolygonF{envelope.topLeft(), QPointF(side * 0.5, side * 0.52), envelope.topRight()});
    return pixmap;
}

QPixmap DialogPictures::cloudOverTip(int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kOrange));
    painter.drawEllipse(QRectF(0, 0, side, side));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(side * 0.44, side * 0.2, side * 0.12, side * 0.4), side * 0.06, side * 0.06);
    painter.drawEllipse(QPointF(side * 0.5, side * 0.74), side * 0.07, side * 0.07);
    return pixmap;
}

QPixmap DialogPictures::checkSquare(int side, bool checked, bool hovered)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a one-pixel outline on the edge pixels: at side 16 the box runs
    // from 0.5 to 15.5, so the line stays sharp and inside the pixmap.
    const QRectF box(0.5, 0.5, side - 1, side - 1);
    // The hover colour shows only on an unchecked box.
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kBlue));
        painter.drawRoundedRect(box, 2, 2);
        painter.drawPixmap(QRect(0, 0, side, side), BNIcons::checkMark(side, Qt::white));
    } else {
        painter.setPen(QColor::fromRgba(hovered ? kBlue : kGrey));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 2, 2);
    }
    return pixmap;
}
