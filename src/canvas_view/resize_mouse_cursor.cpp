#include "canvas_view/resize_mouse_cursor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QtMath>

#include <numbers>

namespace resize_mouse_cursor_detail {

std::vector<std::optional<QCursor>> &cursorList()
{
    static std::vector<std::optional<QCursor>> list;
    return list;
}

bool &loadScheduled()
{
    static bool scheduled = false;
    return scheduled;
}

// One arrow head and half shaft pointing along +x from the centre; mirrored for the other half.
QPainterPath doubleArrowPath()
{
    constexpr double half = 11.0;   // tip distance from the centre
    constexpr double head = 5.0;    // head length
    constexpr double wing = 4.5;    // head half width
    constexpr double shaft = 1.25;  // shaft half width
    QPainterPath path;
    path.moveTo(half, 0);
    path.lineTo(half - head, -wing);
    path.lineTo(half - head, -shaft);
    path.lineTo(-(half - head), -shaft);
    path.lineTo(-(half - head), -wing);
    path.lineTo(-half, 0);
    path.lineTo(-(half - head), wing);
    path.lineTo(-(half - head), shaft);
    path.lineTo(half - head, shaft);
    path.lineTo(half - head, wing);
    path.closeSubpath();
    return path;
}

} // namespace resize_mouse_cursor_detail

const std::vector<std::optional<QCursor>> &ResizeMouseCursor::resizeCursors()
{
    return resize_mouse_cursor_detail::cursorList();
}

std::optional<QCursor> ResizeMouseCursor::cursorAt(int index)
{
    const auto &list = resizeCursors();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

void ResizeMouseCursor::initLoadResizesCursor()
{
    using namespace resize_mouse_cursor_detail;
    const auto &list = cursorList();
    const bool complete = list.size() == static_cast<std::size_t>(kCount)
        && std::all_of(list.begin(), list.end(), [](const auto &entry) { return entry.has_value(); });
    // Cursors are pixmaps: without a GUI application (a command-line tool) there is nothing to draw on.
    if (complete || loadScheduled() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    loadScheduled() = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        loadResizesCursor();
        loadScheduled() = false;
    });
}

void ResizeMouseCursor::loadResizesCursor()
{
    auto &list = resize_mouse_cursor_detail::cursorList();
    list.assign(kCount, std::nullopt);
    for (int i = 0; i < kCount; ++i)
        list[static_cast<std::size_t>(i)] = loadCursor(i);
}

QCursor ResizeMouseCursor::loadCursor(int index)
{
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(glyph(index, ratio));
    pixmap.setDevicePixelRatio(ratio);
    return QCursor(pixmap, kHotSpot.x(), kHotSpot.y());
}

QImage ResizeMouseCursor::glyph(int degrees, qreal devicePixelRatio)
{
    const int side = qCeil(kSize * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kHotSpot);
    painter.rotate(degrees);
    // A white rim keeps the dark arrow visible over dark content.
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor::fromRgba(kColor));
    painter.drawPath(resize_mouse_cursor_detail::doubleArrowPath());
    return image;
}
