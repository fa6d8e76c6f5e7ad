/*
 * Translates the account settings between the server's JSON and the bean. One table of keys and
 * members drives both directions for the sign-in services, so reading and writing use the same
 * names. The masked texts are derived while reading and are not written back.
 */
#include "views/mine/user_set_bean.h"

#include "app/bean/bean_json.h"
#include "app/net/net_json_extension.h"
#include "app/utils/string_util.h"

namespace {

using Json = UserSetBean::Json;

// A new service needs its member in the bean and a row here; both loops then pick it up.
constexpr std::pair<const char *, UserSetThirdBean UserSetBean::*> thirdFields[] = {
    {"wechat", &UserSetBean::wechat},     {"qq", &UserSetBean::qq},         {"apple", &UserSetBean::apple},
    {"facebook", &UserSetBean::facebook}, {"google", &UserSetBean::google}, {"tiktok", &UserSetBean::tiktok}};

} // namespace

UserSetBean UserSetBean::fromJson(const Json &json)
{
    UserSetBean bean;
    // Anything but an object gives the default bean, masked texts empty.
    if (!json.is_object())
        return bean;
    bean.pnumber = NetJsonExtension::getString(json, "pnumber");
    bean.password = NetJsonExtension::getString(json, "password");
    bean.email = NetJsonExtension::getString(json, "email");
    bean.has_password = NetJsonExtension::getBool(json, "has_password");
    for (const auto &[key, field] : thirdFields) {
        const Json third = NetJsonExtension::getJsonObject(json, key);
        // An absent or empty entry leaves the service's default bean.
        if (third.is_object() && !third.empty())
            bean.*field = UserSetThirdBean::fromJson(third);
    }
    // Must follow the reads above; a later change of pnumber or email does not renew the masks.
    bean.hidePhone = StringUtil::hidePhone(bean.pnumber);
    bean.hideEmail = StringUtil::hideEmail(bean.email);
    return bean;
}

Json UserSetBean::toJson() const
{
    Json json = {{"pnumber", bean_json::text(pnumber)},
                 {"password", bean_json::text(password)},
                 {"email", bean_json::text(email)},
                 {"has_password", has_password}};
    for (const auto &[key, field] : thirdFields)
        json[key] = (this->*field).toJson();
    return json;
}
