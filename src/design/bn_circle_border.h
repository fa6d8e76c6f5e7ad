// A rounded frame: a ring of one colour around a child standing on another.
#pragma once

#include <QWidget>

class BNCircleBorder : public QWidget {
    Q_OBJECT
public:
    BNCircleBorder(qreal ringWidth, qreal outerRadius, QColor ringColor, QColor innerColor, QWidget *child,
                   QWidget *parent = nullptr);

    // Corner radius of the inner area; 0 means square corners.
    qreal innerRadius() const { return std::max<qreal>(0, m_outerRadius - m_ringWidth); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_ringWidth;
    qreal m_outerRadius;
    QColor m_ringColor;
    QColor m_innerColor;
};
