// The white rounded card with a soft shadow that centred dialogs and attached pop-ups stand on.
#pragma once

#include <QWidget>

class BNDialogCard : public QWidget {
    Q_OBJECT
public:
    // Centred dialogs: radius 8, blur 8; attached pop-ups: radius 4, spread 1, blur 2.
    BNDialogCard(QWidget *view, qreal radius, qreal blur, qreal spread, QWidget *parent = nullptr);

    QWidget *view() const { return m_view; }
    qreal radius() const { return m_radius; }

private:
    QWidget *m_view;
    qreal m_radius;
};
