// The kit's check box: a 16-pixel box in the kit's colours, two or three states, with a replaceable tap target.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

class BNCheckbox : public QWidget {
    Q_OBJECT
public:
    // nullopt is the mixed state, allowed only with three states.
    using Value = std::optional<bool>;
    using Callback = std::function<void(Value)>;

    static constexpr qreal kEdgeSize = 16;
    static constexpr int kTapTarget = 48;
    static constexpr int kToggleMs = 200;

    struct Colors {
        QColor uncheckedFill;
        QColor checkedFill;
        QColor check;
        QColor uncheckedBorder;
        qreal uncheckedBorderWidth = 1;
    };

    // The kit's check box: onChanged none (or disabled) shows it disabled and ignores taps.
    static BNCheckbox *general(Callback onChanged, Value value, bool disabled = false,
                               std::optional<QSize> toggleableSize = {}, bool tristate = false,
                               QWidget *parent = nullptr);

    BNCheckbox(Value value, Callback onChanged, bool tristate, std::optional<QSize> toggleableSize,
               QWidget *parent = nullptr);

    Value value() const { return m_value; }
    // The owner passes the value it keeps; a different value starts the change animation.
    void setValue(Value value);
    bool isTristate() const { return m_tristate; }
    bool isDisabledBox() const { return !m_onChanged; }
    const Colors &colors() const { return m_colors; }
    QVariantAnimation *animation() const { return m_animation; }
    // The painted box's top-left corner.
    QPointF boxOrigin() const;

    // The value a tap moves to from value.
    static Value nextValue(Value value, bool tristate);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggle();
    void paintBoxAt(QPainter &painter, qreal s, QColor borderColor, qreal borderWidth) const;
    void paintMark(QPainter &painter, Value mark, qreal u) const;

    Value m_value;
    Value m_previous;
    Callback m_onChanged;
    bool m_tristate;
    std::optional<QSize> m_toggleableSize;
    Colors m_colors;
    QVariantAnimation *m_animation;
    qreal m_t = 1;
};
