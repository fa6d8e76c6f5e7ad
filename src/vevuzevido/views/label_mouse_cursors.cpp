/*
 * Paints the editor's mouse cursors with QPainter and maps node codes to them. The first use of
 * the shared set queues one drawing pass on the event loop; that pass draws each kind at the
 * primary screen's pixel ratio, stores it with its hot spot and then marks the set ready. Most
 * pictures are a crosshair on the hot spot with a small symbol below and to the right, while line
 * and move have pictures of their own. The enum values serve as array indexes, so they must run
 * from 0 without gaps and agree with kCount.
 */
#include "vevuzevido/views/label_mouse_cursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace label_cursor_detail {

// Dark strokes with a light halo, so the cursor shows on the paper and on the grey canvas alike.
void strokeWithHalo(QPainter &p, const QPainterPath &path, qreal width = 1.5)
{
    // The white pass has to come first, as the dark one is painted over it. It is 2 wider, so a
    // width of 1.5 gives a 3.5 wide white line and a rim of 1 on each side.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Each moveTo starts a separate stroke, so the two arms cross without being joined at their ends.
QPainterPath crosshair(QPointF c, qreal arm)
{
    QPainterPath path;
    path.moveTo(c.x() - arm, c.y());
    path.lineTo(c.x() + arm, c.y());
    path.moveTo(c.x(), c.y() - arm);
    path.lineTo(c.x(), c.y() + arm);
    return path;
}

// The symbol of the pending kind, in the box below and right of the hot spot.
QPainterPath symbol(LabelMouseCursors::Kind kind, const QRectF &b)
{
    using Kind = LabelMouseCursors::Kind;
    QPainterPath path;
    switch (kind) {
    case Kind::barcode:
        // Fractions of the box width with uneven gaps, so the strokes read as a bar code: a box 11
        // wide starting at 17 puts them at 17, 19.2, 20.3, 23.05, 24.7 and 28.
        for (const qreal x : {0.0, 0.2, 0.3, 0.55, 0.7, 1.0}) {
            path.moveTo(b.left() + x * b.width(), b.top());
            path.lineTo(b.left() + x * b.width(), b.bottom());
        }
        break;
    case Kind::image:
        path.addRect(b);
        path.moveTo(b.left(), b.bottom() - 2);
        path.lineTo(b.left() + b.width() * 0.4, b.top() + b.height() * 0.45);
        path.lineTo(b.left() + b.width() * 0.65, b.top() + b.height() * 0.7);
        path.lineTo(b.right(), b.top() + b.height() * 0.35);
        break;
    case Kind::qrcode: {
        // In a box 11 wide the three corner squares measure 4.18, which leaves a gap of 2.64
        // between them; the fourth is half that size.
        const qreal s = b.width() * 0.38;
        path.addRect(QRectF(b.topLeft(), QSizeF(s, s)));
        path.addRect(QRectF(QPointF(b.right() - s, b.top()), QSizeF(s, s)));
        path.addRect(QRectF(QPointF(b.left(), b.bottom() - s), QSizeF(s, s)));
        path.addRect(QRectF(QPointF(b.right() - s / 2, b.bottom() - s / 2), QSizeF(s / 2, s / 2)));
        break;
    }
    case Kind::rectangle:
        // Cutting 15 percent off the top and the bottom turns the square box into a shape wider
        // than it is high, 11 by 7.7.
        path.addRect(b.adjusted(0, b.height() * 0.15, 0, -b.height() * 0.15));
        break;
    case Kind::circle:
        path.addEllipse(b);
        break;
    case Kind::serialNumber:
        // "1" and a rising step: counting.
        path.moveTo(b.left() + 2, b.top() + 3);
        path.lineTo(b.left() + 4, b.top());
        path.lineTo(b.left() + 4, b.bottom());
        path.moveTo(b.left() + b.width() * 0.45, b.bottom());
        path.lineTo(b.left() + b.width() * 0.45, b.center().y());
        path.lineTo(b.left() + b.width() * 0.75, b.center().y());
        path.lineTo(b.left() + b.width() * 0.75, b.top());
        path.lineTo(b.right(), b.top());
        break;
    case Kind::text:
        path.moveTo(b.topLeft());
        path.lineTo(b.topRight());
        path.moveTo(b.center().x(), b.top());
        path.lineTo(b.center().x(), b.bottom());
        break;
    case Kind::dateTime:
        path.addEllipse(b);
        path.moveTo(b.center().x(), b.top() + 2);
        path.lineTo(b.center());
        path.lineTo(b.right() - 2, b.center().y());
        break;
    case Kind::triangle:
        path.moveTo(b.center().x(), b.top());
        path.lineTo(b.bottomRight());
        path.lineTo(b.bottomLeft());
        path.closeSubpath();
        break;
    case Kind::table:
        path.addRect(b);
        path.moveTo(b.left(), b.center().y());
        path.lineTo(b.right(), b.center().y());
        path.moveTo(b.center().x(), b.top());
        path.lineTo(b.center().x(), b.bottom());
        break;
    // These stay empty because draw finishes both pictures before it would ask for a symbol.
    case Kind::line:
    case Kind::move:
        break;
    }
    return path;
}

} // namespace label_cursor_detail

// Without a QGuiApplication nothing is queued, and the set is constructed only once, so the
// application object has to exist before the first call of instance().
LabelMouseCursors::LabelMouseCursors()
{
    // Drawn once the event loop turns, the way the pictures of a font come in; until then the
    // default cursor stands in.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QTimer::singleShot(0, app, [this] { produce(); });
}

// The set is never deleted, so the pointer held by the queued drawing stays valid and no cursor is
// destroyed during static cleanup after the application has gone.
LabelMouseCursors &LabelMouseCursors::instance()
{
    static LabelMouseCursors *set = new LabelMouseCursors;
    return *set;
}

// Line and move are centred in the 30 pixel picture; the others sit nearer the top left to leave
// room for the symbol.
QPoint LabelMouseCursors::hotSpot(Kind kind)
{
    return kind == Kind::line || kind == Kind::move ? QPoint(15, 15) : QPoint(10, 10);
}

std::optional<LabelMouseCursors::Kind> LabelMouseCursors::kindOf(NodeCode code,
                                                                 std::optional<LvShapeNodeType> shapeType)
{
    switch (code) {
    case NodeCode::barcode:
        return Kind::barcode;
    case NodeCode::line:
        return Kind::line;
    case NodeCode::image:
    case NodeCode::material:
    case NodeCode::symbol:
        return Kind::image;
    case NodeCode::qrcode:
        return Kind::qrcode;
    case NodeCode::serialNumber:
        return Kind::serialNumber;
    case NodeCode::text:
        return Kind::text;
    case NodeCode::datetime:
        return Kind::dateTime;
    case NodeCode::table:
        return Kind::table;
    case NodeCode::path:
        if (!shapeType)
            return std::nullopt;
        switch (*shapeType) {
        case LvShapeNodeType::rectangle:
        case LvShapeNodeType::square:
            return Kind::rectangle;
        case LvShapeNodeType::circular:
        case LvShapeNodeType::oval:
            return Kind::circle;
        case LvShapeNodeType::triangle:
            return Kind::triangle;
        }
        // Reached by a shape type that has no case above, as the inner switch has no default.
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QPixmap LabelMouseCursors::draw(Kind kind, qreal devicePixelRatio)
{
    using namespace label_cursor_detail;
    // Rounded up so that a fractional ratio cuts nothing off: 30 at 1.25 is 37.5 and gives 38
    // device pixels. The ratio is set before the painter opens, so everything below is drawn in
    // logical pixels.
    const int side = int(std::ceil(kSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel moves the drawing centre into the middle of the hot spot pixel, from (10, 10)
    // to (10.5, 10.5).
    const QPointF hot = hotSpot(kind) + QPointF(0.5, 0.5);
    if (kind == Kind::move) {
        // Four arrows out of the centre.
        QPainterPath path = crosshair(hot, 11);
        const qreal a = 11, h = 3.5;
        for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
            const QPointF tip = hot + d * a;
            // The normal is the direction turned by a quarter. For (1, 0) it is (0, 1), so the
            // head runs from 3.5 behind and 3.5 beside the tip to the tip and back on the other
            // side.
            const QPointF n(-d.y(), d.x());
            path.moveTo(tip - d * h + n * h);
            path.lineTo(tip);
            path.lineTo(tip - d * h - n * h);
        }
        strokeWithHalo(p, path);
        return pixmap;
    }
    if (kind == Kind::line) {
        QPainterPath path = crosshair(hot, 6);
        path.moveTo(hot + QPointF(5, 9));
        path.lineTo(hot + QPointF(13, 1));
        strokeWithHalo(p, path);
        return pixmap;
    }
    strokeWithHalo(p, crosshair(hot, 7));
    // The box ends at 28, and the halo reaches 1.6 beyond it, which just fits the 30 pixel
    // picture.
    strokeWithHalo(p, symbol(kind, QRectF(17, 17, 11, 11)), 1.2);
    return pixmap;
}

void LabelMouseCursors::produce()
{
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    for (int i = 0; i < kCount; ++i) {
        const auto kind = Kind(i);
        const QPoint spot = hotSpot(kind);
        cursors_[size_t(i)] = QCursor(draw(kind, ratio), spot.x(), spot.y());
    }
    // Set after the loop, so ready() means that every slot is filled.
    ready_ = true;
}
