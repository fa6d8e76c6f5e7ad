// A captioned slider over one PDF setting's slider record, with its value shown as a whole number beside it.
#pragma once

#include <QWidget>

#include <functional>

class HomePdfSliderBean;
class QLabel;

class PdfSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 48;
    static constexpr int kBoxHeight = 32;
    static constexpr QRgb kAccent = 0xFF3370FF;
    static constexpr QRgb kRail = 0xFFE5E6EB;

    // The record is written at every move of a drag; onChangeEnd hears the final value once the drag ends.
    PdfSlider(const QString &title, HomePdfSliderBean *bean, std::function<void(double)> onChangeEnd,
              QWidget *parent = nullptr);

    QWidget *track() const { return m_track; }
    QLabel *valueBox() const { return m_value; }
    static QString valueText(double value);

    // The track's gestures, in its own coordinates.
    void dragStart(double x);
    void dragMove(double x);
    void dragEnd(double x);
    bool isDragging() const { return m_dragging; }

    // The value under a horizontal position of the track, and the thumb's centre for the record's value.
    double valueAt(double x) const;
    double thumbX() const;

private:
    void take(double value);

    HomePdfSliderBean *m_bean;
    std::function<void(double)> m_onChangeEnd;
    QWidget *m_track;
    QLabel *m_value;
    bool m_dragging = false;
};
