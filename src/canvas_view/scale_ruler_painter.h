// One ruler along the visible top (horizontal) or left (vertical) edge, graduated in label units.
#pragma once

#include <QRectF>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

class ScaleRulerPainter {
public:
    // Text of a major tick for the axis and a whole number of label units.
    using LabelBuilder = std::function<QString(Qt::Orientation, int)>;

    static constexpr double kThickness = 28.0; // screen pixels across the ruler
    static constexpr QRgb kHighlightColor = 0xFFD1DFFF;
    static constexpr QRgb kLineColor = 0xFF666666;

    struct Tick {
        int n;           // label units
        double position; // canvas points along the axis
        double length;   // canvas points across the ruler, from the inner edge outwards
        bool major;
        bool labelled;
    };

    // visible: the visible canvas rectangle; scale: the zoom; unit: canvas points per label unit;
    // labelExtent: the label's size along the axis; selection: the selection's extent along the axis
    // (start, end) or none.
    ScaleRulerPainter(Qt::Orientation axis, QRectF visible, double scale, double unit, double labelExtent,
                      std::optional<std::pair<double, double>> selection, LabelBuilder labelBuilder);

    double thickness() const { return kThickness / scale_; }
    // The font size in canvas points: 12 screen pixels, to one decimal.
    double fontSize() const;
    // h: major ticks fall every 10 h label units.
    int step() const;
    // Spacing of the major ticks on screen, in pixels.
    double majorSpacing() const;
    // The ticks that are drawn, in order.
    std::vector<Tick> ticks() const;
    // The highlighted stretch along the axis, in canvas points.
    std::pair<double, double> highlight() const;

    // Paints in canvas coordinates (the painter carries the view transform).
    void paint(QPainter &painter) const;

private:
    double axisStart() const;
    double axisEnd() const;
    // Maps (along, across) ruler coordinates to canvas coordinates.
    QRectF rulerRect(double alongStart, double alongEnd, double acrossStart, double acrossEnd) const;

    Qt::Orientation axis_;
    QRectF visible_;
    double scale_;
    double unit_;
    double labelExtent_;
    std::optional<std::pair<double, double>> selection_;
    LabelBuilder labelBuilder_;
};
