#include "app/bean/login_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<LoginCodeBean> loginCodeFields[] = {{"qrcode", &LoginCodeBean::qrcode},
                                                                   {"state", &LoginCodeBean::state},
                                                                   {"create_time", &LoginCodeBean::create_time},
                                                                   {"confirm_time", &LoginCodeBean::confirm_time}};

} // namespace

LoginBean LoginBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "sign-in");
    LoginBean bean;
    bean.token = NetJsonExtension::getString(json, "token");
    bean.user = UserBean::fromJson(NetJsonExtension::getJsonObject(json, "user"));
    bean.access = AccessBean::fromJson(NetJsonExtension::getJsonObject(json, "access"));
    return bean;
}

LoginBean::Json LoginBean::toJson() const
{
    Json json = Json::object();
    json["token"] = bean_json::text(token);
    return json;
}

LoginCodeBean LoginCodeBean::fromJson(const Json &json)
{
    LoginCodeBean bean = bean_json::readTextRecord<LoginCodeBean>(json, "sign-in code", loginCodeFields);
    bean.login_info = LoginBean::fromJson(NetJsonExtension::getJsonObject(json, "login_info"));
    return bean;
}

LoginCodeBean::Json LoginCodeBean::toJson() const
{
    Json json = bean_json::writeTextRecord<LoginCodeBean>(*this, loginCodeFields);
    json["login_info"] = login_info.toJson();
    return json;
}
