// A spinning arc that says "working on it" without telling how far along.
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

class BNSpinner : public QWidget {
    Q_OBJECT
public:
    BNSpinner(int side, QColor colour, int stroke, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    int m_stroke;
    QVariantAnimation *m_animation;
    qreal m_angle = 0;
};
