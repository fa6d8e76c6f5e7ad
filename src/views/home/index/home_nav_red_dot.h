// The unread-feedback badge around the feedback entry: the count on red while above 0, nothing at 0.
#pragma once

#include "app/utils/event_bus.h"

#include <QWidget>

class QLabel;
class QPropertyAnimation;

class HomeNavRedDot : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kColor = 0xFFFF5252;
    static constexpr int kPadding = 4;
    static constexpr int kSlideMs = 200;

    // Where the badge sits on the child: centred at its end (an entry), or at its top end (a tab title).
    enum class Spot { end, topEnd };

    // The badge sits on `child`, taken over, and redraws on the unread changes told on bus while shown.
    HomeNavRedDot(QWidget *child, EventBus &bus, QWidget *parent = nullptr, Spot spot = Spot::end);

    QLabel *badge() const { return badge_; }
    bool isBadgeShown() const;
    void redraw();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint badgeSpot() const;

    QLabel *badge_;
    Spot spot_;
    EventBus &bus_;
    EventSubscription subscription_;
};
