// The right bar's controller: the user, the cloud quota and the home banners, kept current from the
// event bus; the user as shown follows the signed-in user's changes.
#pragma once

#include "app/bean/banner_bean.h"
#include "app/utils/event_bus.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;
class SignedInUser;

class HomeRightBarUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int kBannerLimit = 5;
    static constexpr int kAfternoonHour = 12;

    HomeRightBarUtil(SignedInUser &user, EventBus &bus, QObject *parent = nullptr);

    // Starts the user, quota and banner loads without waiting for any.
    void loadData();
    QFuture<void> loadUserData();
    QFuture<void> loadUserCloud();
    // Only an answer from the server replaces the banners; a failed request keeps those stored.
    QFuture<void> loadBannerData();
    void loadConfig();
    void dispose();
    // A click on the user area: the user menu when signed in, else the sign-in dialog.
    void onInfo(QWidget *anchor);

    void updateUI();

    // What the bar shows.
    static bool showUserCloud();
    static bool isAfternoon();
    QString nameLine() const;
    QString idLine() const;
    QString avatar() const;
    SignedInUser &user() const { return user_; }

    QList<BannerBean> banners;
    std::function<void()> refresh;

private:
    SignedInUser &user_;
    EventBus &bus_;
    EventSubscription subscription_;
};
