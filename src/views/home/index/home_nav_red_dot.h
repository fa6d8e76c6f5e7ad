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

    // The badge sits at the end of `child` (the entry), taken over.
    explicit HomeNavRedDot(QWidget *child, QWidget *parent = nullptr);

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
    EventSubscription subscription_;
};
