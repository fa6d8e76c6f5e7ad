// The rail of a horizontal slider: maps a position to a value and back between the thumb's two end positions,
// and turns the left button's press, moves and release into a drag its slider follows. Each slider paints
// its own rail and thumb.
#pragma once

#include <QWidget>

class BNSliderTrack : public QWidget {
public:
    static constexpr double kThumbRadius = 8;

    // What a slider does with a drag on its rail, in the rail's coordinates.
    class Drag {
    public:
        virtual ~Drag() = default;
        virtual void dragStart(double x) = 0;
        virtual void dragMove(double x) = 0;
        virtual void dragEnd(double x) = 0;
        virtual bool isDragging() const = 0;
    };

    BNSliderTrack(Drag *drag, QWidget *parent);

    // The value in [min, max] under a horizontal position.
    double valueAt(double x, double min, double max) const;
    // The thumb's centre for a value, kept on the rail.
    double thumbX(double value, double min, double max) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double railWidth() const;

    Drag *drag_;
};
