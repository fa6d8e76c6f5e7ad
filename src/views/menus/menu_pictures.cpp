/*
 * Paints pictures from shapes whose positions and sizes are fractions of the requested size, so
 * the same routine serves different sizes. The drawn pictures start from a transparent canvas,
 * while the download code starts from white.
 */
#include "views/menus/menu_pictures.h"

#include "views/login/login_views.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QPixmap canvas(QSize size)
{
    QPixmap picture(size);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is painted.
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QPixmap MenuPictures::arrowRight(int side)
{
    QPixmap picture = canvas({side, side});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is a tenth of the side but at least 1: side 16 gives 1.6, while side 8 would give
    // 0.8 and gets 1.
    painter.setPen(QPen(QColor(0x91, 0x91, 0x91), qMax(1.0, side / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal s = side;
    painter.drawPolyline(QPolygonF({QPointF(s * 0.38, s * 0.22), QPointF(s * 0.66, s * 0.5), QPointF(s * 0.38, s * 0.78)}));
    return picture;
}

QPixmap MenuPictures::weatherSun(int side)
{
    QPixmap picture = canvas({side, side});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    const QColor ray(0xFF, 0xB9, 0x2E);
    painter.setPen(QPen(ray, side / 14.0, Qt::SolidLine, Qt::RoundCap));
    // Eight rays, 45 degrees apart. At side 28 each runs from 9.52 to 12.88 off the centre and its
    // round cap adds 1, which stays within the half side of 14; the disc's radius of 6.72 leaves a
    // gap.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        const QPointF direction(qCos(angle), qSin(angle));
        painter.drawLine(centre + direction * side * 0.34, centre + direction * side * 0.46);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xC8, 0x3D));
    painter.drawEllipse(centre, side * 0.24, side * 0.24);
    return picture;
}

QPixmap MenuPictures::mineUser(int side)
{
    QPixmap picture = canvas({side, side});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE3, 0xE8, 0xF4));
    painter.drawEllipse(QRectF(0, 0, side, side));
    painter.setBrush(QColor(0xA9, 0xB6, 0xD3));
    painter.drawEllipse(QPointF(side * 0.5, side * 0.38), side * 0.17, side * 0.17);
    QPainterPath body;
    // The ellipse reaches down to 0.92 + 0.3 = 1.22 of the side, past the picture; intersecting it
    // with the circle trims it to the avatar's edge.
    body.addEllipse(QPointF(side * 0.5, side * 0.92), side * 0.32, side * 0.3);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.drawPath(body.intersected(circle));
    return picture;
}

QPixmap MenuPictures::appUpdateBackground(QSize size)
{
    QPixmap picture = canvas(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, 0, size.height());
    fade.setColorAt(0, QColor(0xDC, 0xE7, 0xFF));
    fade.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
    painter.fillRect(picture.rect(), fade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x33, 0x70, 0xFF, 40));
    // Both radii come from the height, so the shapes stay round at any width. At height 100 this
    // one spans from -30 to 70 and its top is cut off.
    painter.drawEllipse(QPointF(size.width() * 0.86, size.height() * 0.2), size.height() * 0.5, size.height() * 0.5);
    painter.setBrush(QColor(0x33, 0x70, 0xFF, 70));
    painter.drawEllipse(QPointF(size.width() * 0.86, size.height() * 0.2), size.height() * 0.28, size.height() * 0.28);
    return picture;
}

QString MenuPictures::appDownloadAddress()
{
    return QStringLiteral(TAGWELL_APP_DOWNLOAD_URL);
}

QPixmap MenuPictures::appDownloadCode(int side)
{
    QImage code(side, side, QImage::Format_ARGB32_Premultiplied);
    code.fill(Qt::white);
    QPainter painter(&code);
    painter.drawImage(0, 0, loginQrImage(appDownloadAddress(), side, side / 15));
    // Painting has to be finished before the image is converted.
    painter.end();
    return QPixmap::fromImage(code);
}
