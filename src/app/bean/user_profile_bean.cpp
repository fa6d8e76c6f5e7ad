/*
 * Converts the profile to and from JSON through one field table and makes two display texts from
 * it. The place name comes from walking the caller's area tree by the stored codes, the gender
 * from a translation key looked up in the current language.
 */
#include "app/bean/user_profile_bean.h"

#include "app/bean/area_bean.h"
#include "app/bean/bean_fields.h"
#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

namespace {

using P = UserProfileBean;

constexpr bean_json::Field<P> profileFields[] = {
    {"avatar", &P::avatar},
    {"nickname", &P::nickname},
    {"locale", &P::locale},
    {"industry_id", &P::industry_id},
    {"industry_name", &P::industry_name},
    {"signature", &P::signature},
    {"gender", &P::gender},
    {"new_user_flag", &P::new_user_flag},
    {"birthday", &P::birthday},
    {"country_code", &P::country_code},
    {"province_code", &P::province_code},
    {"city_code", &P::city_code},
    {"full_area_name", &P::full_area_name}};

// The first place of the list with that code.
const AreaBean *findArea(const QList<AreaBean> &areas, const QString &code)
{
    // The pointer leads into the caller's list, so it holds only while that list is alive and
    // unchanged.
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const AreaBean &area) { return area.code == code; });
    return found != areas.end() ? &*found : nullptr;
}

} // namespace

UserProfileBean UserProfileBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "profile");
    UserProfileBean bean;
    // Each member's value before reading is its default.
    bean.gender = QString::fromLatin1(unknownGender);
    // Runs after the gender is set, so that a profile without one keeps "UNKNOWN" instead of an
    // empty text.
    bean_json::readFields<P>(json, bean, profileFields);
    return bean;
}

UserProfileBean::Json UserProfileBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<P>(json, *this, profileFields);
    return json;
}

// Walks down one level at a time and appends each title after a space: three found codes give
// "Germany Bavaria Munich".
QString UserProfileBean::area_name(const QList<AreaBean> &areas) const
{
    QString name;
    if (!areas.isEmpty() && !country_code.isEmpty()) {
        if (const AreaBean *country = findArea(areas, country_code)) {
            name = country->title();
            if (!province_code.isEmpty()) {
                if (const AreaBean *province = findArea(country->children, province_code)) {
                    name += u' ' + province->title();
                    // An empty city code needs no test of its own: it matches no area unless one
                    // has an empty code.
                    if (const AreaBean *city = findArea(province->children, city_code))
                        name += u' ' + city->title();
                }
            }
        }
    }
    // The stored name serves only when the walk gave no text. A known country with an unknown
    // province gives the country's title alone, even if full_area_name says more.
    return name.isEmpty() ? full_area_name : name;
}

QString UserProfileBean::gender_name() const
{
    // The match is exact and case-sensitive, so "UNKNOWN", an empty text and "male" all take the
    // last key.
    const char *key = gender == QLatin1String("MALE")     ? "mine_gender_male"
                      : gender == QLatin1String("FEMALE") ? "mine_gender_female"
                                                          : "mine_gender_secret";
    return AppTranslation::text(QString::fromLatin1(key), LocaleUtil::getLocaleCode());
}
