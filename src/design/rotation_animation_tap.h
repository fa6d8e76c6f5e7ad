// A tappable icon that turns once per accepted tap (the refresh buttons of list screens).
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class BNClick;
class QVariantAnimation;

class RotationAnimationTap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 600;
    static constexpr qreal kCornerRadius = 5;

    RotationAnimationTap(QPixmap icon, QSize iconSize, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isTurning() const;
    // The turn so far, in full turns from 0 to 1.
    qreal turn() const { return m_turn; }
    QVariantAnimation *animation() const { return m_animation; }
    BNClick *click() const { return m_click; }

private:
    void onAcceptedTap();

    std::function<void()> m_onTap;
    QVariantAnimation *m_animation;
    BNClick *m_click;
    qreal m_turn = 0;
};
