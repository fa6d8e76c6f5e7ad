// A captioned slider over one PDF setting's slider record, with its value shown as a whole number beside it.
#pragma once

#include "design/bn_slider_track.h"

#include <QWidget>

#include <functional>

class HomePdfSliderBean;
class QLabel;

class PdfSlider : public QWidget, public BNSliderTrack::Drag {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 48;
    static constexpr int kBoxHeight = 32;
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr QRgb kRail = 0xFFE5E6EB;

    // The record is written at every move of a drag; onChangeEnd hears the final value once the drag ends.
    PdfSlider(const QString &title, HomePdfSliderBean *bean, std::function<void(double)> onChangeEnd,
              QWidget *parent = nullptr);

    BNSliderTrack *track() const { return track_; }
    QLabel *valueBox() const { return value_; }
    static QString valueText(double value);

    // The track's gestures, in its own coordinates.
    void dragStart(double x) override;
    void dragMove(double x) override;
    void dragEnd(double x) override;
    bool isDragging() const override { return dragging_; }

    // The value under a horizontal position of the track, and the thumb's centre for the record's value.
    double valueAt(double x) const;
    double thumbX() const;

private:
    void take(double value);

    HomePdfSliderBean *bean_;
    std::function<void(double)> onChangeEnd_;
    BNSliderTrack *track_;
    QLabel *value_;
    bool dragging_ = false;
};
