// The white rounded card with a soft shadow that centred dialogs and attached pop-ups stand on.
#pragma once

#include <QWidget>

class QPainter;

class BNDialogCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kShadowColor = 0x4C000000;

    // Centred dialogs: radius 8, blur 8; attached pop-ups: radius 4, spread 1, blur 2. The shadow stands in a
    // margin around the view.
    BNDialogCard(QWidget *view, qreal radius, qreal blur, qreal spread, QWidget *parent = nullptr);

    // The kit's dialog shadow: fading outlines around box, moved by offset, standing in for a blur.
    static void paintShadow(QPainter &painter, const QRectF &box, qreal radius, QColor colour, qreal blur,
                            qreal spread, QPointF offset = {});
    // Clips a view (and its children) to rounded corners.
    static void clipToRoundedCorners(QWidget *view, qreal radius);

    QWidget *view() const { return m_view; }
    qreal radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    qreal m_radius;
    qreal m_blur;
    qreal m_spread;
};
