// The account settings the profile's right column shows: bound phone and e-mail, whether a password is
// set, and the other sign-in services bound to the account.
#pragma once

#include "app/bean/user_set_third_bean.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class UserSetBean {
public:
    using Json = nlohmann::ordered_json;

    // A missing or null key keeps its default; the masked texts are worked out here.
    static UserSetBean fromJson(const Json &json);
    Json toJson() const;

    QString pnumber;
    // The server's copy; held in memory only, never logged or stored.
    QString password;
    QString email;
    bool has_password = false;
    UserSetThirdBean wechat;
    UserSetThirdBean qq;
    UserSetThirdBean apple;
    UserSetThirdBean facebook;
    UserSetThirdBean google;
    UserSetThirdBean tiktok;

    QString hidePhone;
    QString hideEmail;
};
