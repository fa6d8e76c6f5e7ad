// The water mark over the PDF page: its picture inside a border and a margin, movable by dragging the picture
// and resizable (keeping its ratio) by the handle at the bottom-right corner while it is being edited; the
// handle at the top-left corner removes it.
#pragma once

#include <QImage>
#include <QWidget>

#include <cmath>
#include <functional>

// Where the mark sits in unscaled page-view pixels: the frame's left and top, the picture's size (without
// the frame), its ratio and the display factor.
struct PdfWaterState {
    static constexpr double kMinSide = 15;

    double waterLeft = 0;
    double waterTop = 0;
    double waterWidth = 0;
    double waterHeight = 0;
    double waterRatio = 1;
    double waterScale = 1;

    bool placed() const
    {
        return waterWidth != 0 && waterHeight != 0 && std::isfinite(waterWidth) && std::isfinite(waterHeight);
    }
    // A drag by (dx, dy) screen pixels, at `factor` screen pixels per unscaled one.
    void move(double dx, double dy, double factor);
    // The wider side follows the horizontal drag, otherwise the vertical one; the ratio stays.
    void resize(double dx, double dy, double factor);
};

class PdfWaterFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 10;
    static constexpr int kBorder = 2;
    static constexpr int kHandle = 20;
    static constexpr QRgb kAccent = 0xFF3370FF;

    PdfWaterFrame(PdfWaterState *state, std::function<void()> onRemove, QWidget *parent = nullptr);

    // `factor`: screen pixels per unscaled page-view pixel (the mark's scale times the zoom).
    void apply(const QImage &mark, double factor, bool editing);
    // Puts the frame where the state says.
    void place();

    QWidget *imageView() const { return image_; }
    QWidget *removeHandle() const { return remove_; }
    QWidget *scaleHandle() const { return scale_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { none, move, resize };

    PdfWaterState *state_;
    std::function<void()> onRemove_;
    QImage mark_;
    double factor_ = 1;
    bool editing_ = false;
    QWidget *image_;
    QWidget *remove_;
    QWidget *scale_;
    Drag drag_ = Drag::none;
    QPointF last_;
};
