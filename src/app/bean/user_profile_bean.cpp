#include "app/bean/user_profile_bean.h"

#include "app/bean/bean_json.h"

namespace {

using P = UserProfileBean;

// The members before and after "new_user_flag", in writing order.
constexpr bean_json::TextField<P> profileHead[] = {
    {"avatar", &P::avatar},     {"nickname", &P::nickname},   {"locale", &P::locale},
    {"industry_id", &P::industry_id}, {"industry_name", &P::industry_name}, {"signature", &P::signature}};
constexpr bean_json::TextField<P> profileTail[] = {
    {"birthday", &P::birthday}, {"country_code", &P::country_code}, {"province_code", &P::province_code},
    {"city_code", &P::city_code}, {"full_area_name", &P::full_area_name}};

} // namespace

UserProfileBean UserProfileBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "profile");
    UserProfileBean bean;
    bean_json::readTexts<P>(json, bean, profileHead);
    bean.gender = NetJsonExtension::getString(json, "gender", QString::fromLatin1(unknownGender));
    bean.new_user_flag = NetJsonExtension::getBool(json, "new_user_flag");
    bean_json::readTexts<P>(json, bean, profileTail);
    return bean;
}

UserProfileBean::Json UserProfileBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeTexts<P>(json, *this, profileHead);
    json["gender"] = bean_json::text(gender);
    json["new_user_flag"] = new_user_flag;
    bean_json::writeTexts<P>(json, *this, profileTail);
    return json;
}
