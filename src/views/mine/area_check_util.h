// The area picker's controller: a country and, where the chosen entry has them, a province and a city
// from the area tree, preselected from the profile and stored in it.
#pragma once

#include "app/bean/area_bean.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class Catalogues;
class QWidget;
class SignedInUser;

class AreaCheckUtil {
public:
    static constexpr int kCityListHeight = 250;

    // The area tree of `catalogues` as it is now, preselected from the profile of `user`.
    AreaCheckUtil(const SignedInUser &user, const Catalogues &catalogues);

    void loadData();
    QFuture<void> onCountry(QWidget *anchor);
    QFuture<void> onProvince(QWidget *anchor);
    QFuture<void> onCity(QWidget *anchor);
    // True when the area was stored; the picker then closes with true.
    QFuture<bool> onSend();

    // What a pick from each list does.
    void pickCountry(const AreaBean &picked);
    void pickProvince(const AreaBean &picked);
    void pickCity(const AreaBean &picked);
    // The chosen titles joined by blanks.
    QString fullAreaName() const;

    QList<AreaBean> countries;
    QList<AreaBean> provinces;
    QList<AreaBean> cities;
    std::optional<AreaBean> country;
    std::optional<AreaBean> province;
    std::optional<AreaBean> city;
    std::function<void()> rebuildCallback;
    // Answers that arrive after the picker closed find no controller to act on.
    QObject guard;

private:
    void rebuild();

    const SignedInUser &user_;
    QFuture<void> pick(QWidget *anchor, const QList<AreaBean> &list, std::optional<int> maxHeight,
                       void (AreaCheckUtil::*apply)(const AreaBean &));
};
