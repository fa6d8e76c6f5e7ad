/*
 * Supplies the callbacks and settings a label canvas is drawn with. The background builder reads
 * colour and zoom from the controller at paint time and passes them to paintBackground, while the
 * ruler builder fixes its unit when it is made and leaves the text to rulerLabel.
 */
#include "ostrel_view/label_canvas_frame_builders.h"

#include "canvas/canvas_pictures.h"
#include "canvas/infinite_canvas_controller.h"
#include "ostrel/label_canvas_controller.h"

#include <QPainter>
#include <QPainterPath>

InfiniteCanvas::BackgroundBuilder LabelCanvasFrameBuilders::backgroundBuilder(std::function<QImage()> picture)
{
    return [picture](QPainter &painter, const QRectF &box, InfiniteCanvasController &controller) {
        // A controller of another type casts to null and is painted without a colour; its picture
        // is still drawn.
        const auto *label = qobject_cast<LabelCanvasController *>(&controller);
        const std::optional<QColor> color = label ? label->backgroundColor : std::nullopt;
        paintBackground(painter, box, controller.getScale(), color, picture ? picture() : QImage());
    };
}

void LabelCanvasFrameBuilders::paintBackground(QPainter &painter, const QRectF &box, double zoom,
                                               const std::optional<QColor> &color, const QImage &picture,
                                               double radiusPixels)
{
    // Dividing by the zoom keeps the corners the same size on screen: 10 pixels at zoom 2 is a
    // radius of 5 canvas units. The zoom must not be zero.
    const double radius = radiusPixels / zoom;
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps a clip the caller has already set; the save and restore around it stop
    // this one from leaking out.
    painter.setClipPath(rounded, Qt::IntersectClip);
    if (color)
        painter.fillRect(box, *color);
    if (!picture.isNull()) {
        // A 200 x 100 picture in a 50 x 50 box becomes 50 x 25 and is centred, leaving 12.5 above
        // and below.
        QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), fitted);
        target.moveCenter(box.center());
        painter.drawImage(target, picture);
    }
    painter.restore();
}

QString LabelCanvasFrameBuilders::rulerLabel(int n, bool inches)
{
    if (!inches)
        return QString::number(n);
    constexpr double kMillimetresPerInch = 25.4;
    // For example, 10 mm is 0.3937 inches and gives "0.394".
    const double rounded = std::round(n / kMillimetresPerInch * 1000.0) / 1000.0;
    // Shortest text: no trailing zeros, no "-0".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 15);
}

ScaleRulerPainter::LabelBuilder LabelCanvasFrameBuilders::rulerLabelBuilder(bool inches)
{
    return [inches](Qt::Orientation, int n) { return rulerLabel(n, inches); };
}

std::shared_ptr<NodeDesktopDragDecoration> LabelCanvasFrameBuilders::nodeDecoration()
{
    NodeDesktopDragDecoration::Args args;
    args.btnBorderColor = QColor::fromRgba(kHandleBorderColor);
    args.lockIcon = CanvasPictures::image(QStringLiteral("btn_edit_locked.png"));
    args.lockIconSize = kLockIconPixels;
    return std::make_shared<NodeDesktopDragDecoration>(args);
}
