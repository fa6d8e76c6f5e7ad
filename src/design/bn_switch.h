// The kit's on/off switch: a rounded track with a white thumb that slides on a tap, a drag or the activation keys.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// The stateful switch: gestures, animations, keyboard activation and drawing. It reports through onChanged,
// always with the opposite of its value, and moves to a new end only when the owner sets a new value.
class BNSwitchContent : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(bool)>;

    static constexpr QRgb kActiveColor = 0xFF3370FF;
    static constexpr QSize kBoxSize{42, 40};
    static constexpr QSizeF kTrackSize{34, 22};
    static constexpr int kToggleMs = 200;   // the thumb's whole travel
    static constexpr int kReactionMs = 300; // the thumb's stretch under a press
    static constexpr qreal kDragTravel = 12; // pointer movement that carries the thumb end to end
    static constexpr qreal kFocusRingOutset = 1.75;
    static constexpr qreal kFocusRingWidth = 3.5;

    BNSwitchContent(bool value, Callback onChanged, QColor activeColor, QColor trackColor, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);

    // The thumb's place from 0 (off) to 1 (on) through its current curve, and the press stretch from 0 to 1.
    qreal position() const;
    qreal reaction() const;
    QVariantAnimation *positionAnimation() const { return m_positionAnimation; }
    QVariantAnimation *reactionAnimation() const { return m_reactionAnimation; }
    bool isFocusHighlighted() const { return m_focused; }

    QColor trackColorAt(qreal t) const;
    QColor focusColor() const;
    QRectF trackRect() const;
    QRectF thumbRect() const;

    QSize sizeHint() const override { return kBoxSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class BNSwitchAccessible;

    void handleTapDown();
    void handleTapUp();
    void handleTapCancel();
    void handleTap();
    void handleDragUpdate(qreal dx);
    void handleDragEnd();
    // Settles the thumb at the end that matches the value: linearly after a drag, eased after a tap.
    void resumePositionAnimation(bool isLinear = true);
    static void runTo(QVariantAnimation *animation, qreal from, qreal to, int fullMs);
    bool isRightToLeft() const { return layoutDirection() == Qt::RightToLeft; }

    bool m_value;
    Callback m_onChanged;
    QColor m_activeColor;
    QColor m_trackColor;

    qreal m_positionT;
    qreal m_reactionT = 0;
    bool m_linearCurve = true;
    bool m_positionForward = true;
    QVariantAnimation *m_positionAnimation;
    QVariantAnimation *m_reactionAnimation;

    bool m_needsPositionAnimation = false;
    bool m_focused = false;
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_lastX = 0;
    qreal m_pressX = 0;
};

// The switch screens place: value and an optional callback, the kit's colours. Without a callback it still
// follows the pointer and then returns to its value's end, reporting nothing.
class BNSwitch : public BNSwitchContent {
    Q_OBJECT
public:
    static constexpr QRgb kTrackColor = 0xFFDCDCDC;

    explicit BNSwitch(bool value, Callback onChanged = {}, QWidget *parent = nullptr);
};
