#include "views/mine/area_check_util.h"

#include "app/utils/app_overlay.h"
#include "app/utils/catalogues.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "views/dialog/dialog_registry.h"

#include <QWidget>

namespace {

std::optional<AreaBean> byCode(const QList<AreaBean> &list, const QString &code)
{
    for (const AreaBean &area : list) {
        if (area.code == code)
            return area;
    }
    return std::nullopt;
}

} // namespace

AreaCheckUtil::AreaCheckUtil(const SignedInUser &user, const Catalogues &catalogues)
    : countries(catalogues.all_area.get()), user_(user)
{
}

void AreaCheckUtil::rebuild()
{
    if (rebuildCallback)
        rebuildCallback();
}

void AreaCheckUtil::loadData()
{
    const UserProfileBean &profile = user_.user().profile;
    country = byCode(countries, profile.country_code);
    if (country && !country->children.isEmpty()) {
        provinces = country->children;
        province = byCode(provinces, profile.province_code);
    }
    // The cities are the chosen province's, never the country's.
    if (province && !province->children.isEmpty()) {
        cities = province->children;
        city = byCode(cities, profile.city_code);
    }
    rebuild();
}

void AreaCheckUtil::pickCountry(const AreaBean &picked)
{
    country = picked;
    province.reset();
    city.reset();
    provinces = picked.children;
    cities.clear();
}

void AreaCheckUtil::pickProvince(const AreaBean &picked)
{
    province = picked;
    city.reset();
    cities = picked.children;
}

void AreaCheckUtil::pickCity(const AreaBean &picked)
{
    city = picked;
}

QFuture<void> AreaCheckUtil::pick(QWidget *anchor, const QList<AreaBean> &list, std::optional<int> maxHeight,
                                  void (AreaCheckUtil::*apply)(const AreaBean &))
{
    BNPickerOptions options;
    options.targetContext = anchor;
    if (anchor)
        options.maxWidth = anchor->width();
    options.maxHeight = maxHeight;
    return BNDialogHelper::showSinglePickerDialog<AreaBean>([](const AreaBean &area) { return area.title(); }, list,
                                                            options)
        .then(&guard, [this, apply](std::optional<AreaBean> picked) {
            if (!picked)
                return;
            (this->*apply)(*picked);
            rebuild();
        });
}

QFuture<void> AreaCheckUtil::onCountry(QWidget *anchor)
{
    return pick(anchor, countries, std::nullopt, &AreaCheckUtil::pickCountry);
}

QFuture<void> AreaCheckUtil::onProvince(QWidget *anchor)
{
    return pick(anchor, provinces, std::nullopt, &AreaCheckUtil::pickProvince);
}

QFuture<void> AreaCheckUtil::onCity(QWidget *anchor)
{
    return pick(anchor, cities, kCityListHeight, &AreaCheckUtil::pickCity);
}

QString AreaCheckUtil::fullAreaName() const
{
    QString name = country ? country->title() : QString();
    for (const auto *level : {&province, &city}) {
        if (*level)
            name += QLatin1Char(' ') + (*level)->title();
    }
    return name;
}

QFuture<bool> AreaCheckUtil::onSend()
{
    const char *problem = nullptr;
    if (!country)
        problem = "hint_country";
    else if (!country->children.isEmpty() && !province)
        problem = "hint_province";
    else if (province && !province->children.isEmpty() && !city)
        problem = "hint_city";
    if (problem) {
        AppOverlay::toastKey(QString::fromLatin1(problem));
        return QtFuture::makeReadyFuture(false);
    }
    ProfileChange change;
    change.country_code = country->code;
    if (province)
        change.province_code = province->code;
    if (city)
        change.city_code = city->code;
    change.full_area_name = fullAreaName();
    return showLoading(UserUtil::modifyUserProfile(change)).then(&guard, [](const BNLoadingResult<bool> &stored) {
        if (stored.value() != true)
            return false;
        AppOverlay::toastKey(QStringLiteral("success_set"));
        dismissAreaCheckDialog(true);
        return true;
    });
}
