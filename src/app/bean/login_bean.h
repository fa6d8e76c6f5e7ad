// The answer of a sign-in: the token with the user and the rights granted with it.
#pragma once

#include "app/bean/access_bean.h"
#include "app/bean/user_bean.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class LoginBean {
public:
    using Json = nlohmann::ordered_json;

    static LoginBean fromJson(const Json &json);
    // Only the token: the user and rights are stored on their own.
    Json toJson() const;

    QString token;
    UserBean user;
    AccessBean access;
};

// A QR-code sign-in ticket and, once confirmed, its sign-in.
class LoginCodeBean {
public:
    using Json = nlohmann::ordered_json;

    static LoginCodeBean fromJson(const Json &json);
    Json toJson() const;

    QString qrcode;
    QString state;
    QString create_time;
    QString confirm_time;
    LoginBean login_info;
};
