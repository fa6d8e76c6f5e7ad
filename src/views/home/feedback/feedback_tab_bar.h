// The bar above the feedback pane's two tabs: the titles, the refresh button and the customer-service button.
#pragma once

#include <QStringList>
#include <QWidget>

class BNClick;
class EventBus;
class QPushButton;
class RotationAnimationTap;
class SceneTabController;
class FeedbackTabRedDot;

class FeedbackTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kIcon = 20;
    static constexpr int kBox = 32;

    // The refresh button asks for a reload of the threads through bus.
    FeedbackTabBar(const QStringList &keys, SceneTabController *tabs, EventBus &bus, QWidget *parent = nullptr);

    QPushButton *tab(int index) const { return tabs_.value(index); }
    FeedbackTabRedDot *redDot() const { return redDot_; }
    RotationAnimationTap *refreshButton() const { return refresh_; }
    BNClick *serviceButton() const { return service_; }

private:
    void applySelection();

    SceneTabController *controller_;
    QList<QPushButton *> tabs_;
    FeedbackTabRedDot *redDot_ = nullptr;
    RotationAnimationTap *refresh_;
    BNClick *service_;
};
