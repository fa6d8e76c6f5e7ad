// Hue/saturation/value area with hue and opacity bars; shares a hexadecimal text entry with its owner.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

class HsvColorArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 14;
    static constexpr int kGap = 10;
    // Room around the tracks so that a thumb at either end of its track is drawn whole.
    static constexpr int kThumbRoom = 10;
    static constexpr qreal kSvThumbRadius = 7;
    static constexpr qreal kBarThumbRadius = kBarHeight / 2.0 + 1;
    static constexpr qreal kThumbRing = 2;

    // hexField stays the owner's: the area writes each colour it shows into it and takes a valid text
    // typed there as its new colour.
    HsvColorArea(QColor color, QLineEdit *hexField, std::function<void(QColor)> onColorChanged,
                 QWidget *parent = nullptr);

    QColor color() const;
    // Shows color without reporting it.
    void setColor(QColor color);

    // The colour of a hexadecimal text: "RRGGBB" (opaque) or "AARRGGBB", with or without "#";
    // none for anything else.
    static std::optional<QColor> parseHex(const QString &text);

    // The tracks, in the area's coordinates; the hue and opacity bars share the height below the
    // saturation/value field evenly.
    QRect svRect() const;
    QRect hueRect() const;
    QRect alphaRect() const;
    // Where each thumb is drawn now, ring included.
    QRectF svThumbRect() const;
    QRectF hueThumbRect() const;
    QRectF alphaThumbRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Part { none, sv, hue, alpha };
    void pick(QPoint at);
    void writeHex();

    double hue_ = 0; // 0..1
    double saturation_ = 0;
    double value_ = 0;
    double alpha_ = 1;
    QPointer<QLineEdit> hexField_;
    std::function<void(QColor)> onColorChanged_;
    Part dragging_ = Part::none;
};
