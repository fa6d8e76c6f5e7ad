/*
 * Reads and writes the user: the flat texts go through one table, while profile and access convert
 * themselves as nested objects. The publish flag takes no part in either direction, so
 * checkUserAccess has to run after fromJson before the flag reflects the rights.
 */
#include "app/bean/user_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<UserBean> userFields[] = {
    {"id", &UserBean::id},           {"name", &UserBean::name},       {"email", &UserBean::email},
    {"pnumber", &UserBean::pnumber}, {"pregion", &UserBean::pregion}, {"xid", &UserBean::xid}};

} // namespace

UserBean UserBean::fromJson(const Json &json)
{
    UserBean bean = bean_json::readTextRecord<UserBean>(json, "user", userFields);
    bean.profile = UserProfileBean::fromJson(NetJsonExtension::getJsonObject(json, "profile"));
    bean.access = AccessBean::fromJson(NetJsonExtension::getJsonObject(json, "access"));
    // A user named "Ann" without a nickname gets "Ann" here, and toJson then writes it as the
    // profile's own nickname.
    if (bean.profile.nickname.isEmpty())
        bean.profile.nickname = bean.name;
    return bean;
}

UserBean::Json UserBean::toJson() const
{
    Json json = bean_json::writeTextRecord<UserBean>(*this, userFields);
    json["profile"] = profile.toJson();
    json["access"] = access.toJson();
    return json;
}

void UserBean::checkUserAccess()
{
    for (const AccessAllowBean &right : access.backend) {
        if (right.path == QLatin1String(publishPath))
            canPublish = true;
    }
}
