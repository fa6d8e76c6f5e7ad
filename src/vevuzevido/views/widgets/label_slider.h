// A horizontal slider with a number box beside it; reports live changes and, separately, their end.
#pragma once

#include "design/bn_slider_track.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class FluentNumberBox;

struct LabelSliderOptions {
    double value = 0;
    double min = 0;
    double max = 100;
    // Integer sliders report the value truncated toward zero; real ones rounded to one decimal.
    bool integer = false;
    std::function<void(double)> onChanged; // required
    std::function<void(double)> onChangeEnd;
};

class LabelSlider : public QWidget, public BNSliderTrack::Drag {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kGap = 10;
    static constexpr int kBoxWidth = 48;
    static constexpr int kBoxHeight = 32;
    static constexpr QRgb kInactiveTrack = 0xFFDADADA;
    static constexpr QRgb kFocusBorder = 0xFFEFEEEE;

    explicit LabelSlider(LabelSliderOptions options, QWidget *parent = nullptr);

    // The caller's value: replaces the shown one when it differs.
    void setValue(double value);
    double currentValue() const { return current_; }
    // What is reported for the shown value.
    double precisionValue() const { return precisionOf(current_, options_.integer); }
    static double precisionOf(double value, bool integer);
    // The text of the value label shown while the thumb is dragged.
    QString valueLabel() const;

    BNSliderTrack *track() const { return track_; }
    FluentNumberBox *numberBox() const { return box_; }
    bool wheelChanged() const { return wheelChanged_; }
    bool isDragging() const override { return dragging_; }

    // The slider's own gestures, in its track's coordinates.
    void dragStart(double x) override;
    void dragMove(double x) override;
    void dragEnd(double x) override;
    // A scroll by (dx, dy) in the toolkit's sense: negative dy scrolls up.
    void scrollBy(double dx, double dy);
    void pointerLeft();

    // The value under a horizontal position of the track.
    double valueAt(double x) const;
    // The thumb's centre on the track.
    double thumbX() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(double value);
    void rebuild();

    LabelSliderOptions options_;
    double current_;
    bool wheelChanged_ = false;
    bool dragging_ = false;
    BNSliderTrack *track_;
    FluentNumberBox *box_;
};
