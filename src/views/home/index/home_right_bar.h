// The fixed column at the right edge of the home page: today's greeting, the user, the cloud quota and
// the home banners.
#pragma once

#include "app/bean/banner_bean.h"

#include <QColor>
#include <QWidget>

struct AppServices;
class BNClick;
class EventBus;
class HomeRightBarUtil;
class QLabel;
class QVBoxLayout;
class SignedInUser;

// Today, the date and the greeting of the time of day.
class HomeRightDayBar : public QWidget {
    Q_OBJECT
public:
    explicit HomeRightDayBar(QWidget *parent = nullptr);
    QLabel *today() const { return today_; }
    QLabel *date() const { return date_; }
    QLabel *greeting() const { return greeting_; }

private:
    QLabel *today_;
    QLabel *date_;
    QLabel *greeting_;
};

// The avatar, the name line and the id line in one clickable area.
class HomeRightUserBar : public QWidget {
    Q_OBJECT
public:
    HomeRightUserBar(HomeRightBarUtil *util, bool quotaFollows, QWidget *parent = nullptr);
    QLabel *nameLabel() const { return name_; }
    QLabel *idLabel() const { return id_; }
    BNClick *click() const { return click_; }

private:
    QLabel *name_;
    QLabel *id_;
    BNClick *click_;
};

// The cloud document quota: the count and a bar filled to its share of the limit.
class HomeRightCloudBar : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kCountColor = 0xFFFFAA34;
    static constexpr QRgb kBarColor = 0xFF3370FF;
    static constexpr QRgb kFullColor = 0xFFFF5252;

    HomeRightCloudBar(qint64 total, qint64 limit, QWidget *parent = nullptr);
    QColor countColor() const;
    QColor barColor() const;
    bool full() const { return total_ >= limit_; }
    qint64 total() const { return total_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 total_;
    qint64 limit_;
};

// The banners, each opening its page in the browser.
class HomeRightAdBar : public QWidget {
    Q_OBJECT
public:
    explicit HomeRightAdBar(const QList<BannerBean> &banners, QWidget *parent = nullptr);
    QList<BNClick *> entries() const { return entries_; }

private:
    QList<BNClick *> entries_;
};

class HomeRightBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;

    // The bar shows `user` and follows its changes.
    HomeRightBar(SignedInUser &user, EventBus &bus, QWidget *parent = nullptr);
    ~HomeRightBar() override;

    // Makes the bar the home page's right column.
    static void install(const AppServices &services);

    HomeRightBarUtil *util() const { return util_; }
    HomeRightDayBar *dayBar() const { return day_; }
    HomeRightUserBar *userBar() const { return user_; }
    // None while the quota area is absent.
    HomeRightCloudBar *cloudBar() const { return cloud_; }
    HomeRightAdBar *adBar() const { return ads_; }

    void rebuild();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Now while the bar is shown, else when it is shown next.
    void rebuildWhenShown();

    HomeRightBarUtil *util_;
    QWidget *content_ = nullptr;
    HomeRightDayBar *day_ = nullptr;
    HomeRightUserBar *user_ = nullptr;
    HomeRightCloudBar *cloud_ = nullptr;
    HomeRightAdBar *ads_ = nullptr;
    bool shown_ = false;
    // A refresh came while the bar was hidden.
    bool stale_ = false;
};
