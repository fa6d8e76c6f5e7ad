// What the editor frame hands the label canvas: the paper, the ruler texts and the default handles.
#pragma once

#include "canvas_view/infinite_canvas.h"

class LabelCanvasFrameBuilders {
public:
    static constexpr double kCornerRadiusPixels = 10.0;
    static constexpr QRgb kHandleBorderColor = 0xFF3370FF;
    static constexpr double kLockIconPixels = 20.0;

    // Fills the label with the controller's background colour and, when one is given, the background
    // picture fitted whole; corners rounded by 10 screen pixels. picture: the decoded background
    // picture of the controller, or a null image.
    static InfiniteCanvas::BackgroundBuilder backgroundBuilder(std::function<QImage()> picture = {});
    static void paintBackground(QPainter &painter, const QRectF &box, double zoom, const std::optional<QColor> &color,
                                const QImage &picture, double radiusPixels = kCornerRadiusPixels);

    // n as decimal text for millimetres; for inches n millimetres in inches, rounded to 3 decimals.
    static ScaleRulerPainter::LabelBuilder rulerLabelBuilder(bool inches);
    static QString rulerLabel(int n, bool inches);

    // Blue-bordered handles, all eight, and the locked picture as unlock button.
    static std::shared_ptr<NodeDesktopDragDecoration> nodeDecoration();
};
