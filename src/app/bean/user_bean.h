// The signed-in user with profile and access rights; the sign-in token is kept apart from it.
#pragma once

#include "app/bean/access_bean.h"
#include "app/bean/user_profile_bean.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class UserBean {
public:
    using Json = nlohmann::ordered_json;

    // The right that lets a user publish templates.
    static constexpr const char *publishPath = "/api/v1/template/publish";

    static UserBean fromJson(const Json &json);
    Json toJson() const;

    // Grants publishing when a back-end right names the publish path exactly; never takes it back.
    void checkUserAccess();

    QString id;
    QString name;
    QString email;
    QString pnumber;
    QString pregion;
    QString xid;
    UserProfileBean profile;
    AccessBean access;
    // Not stored: recomputed from the rights by checkUserAccess.
    bool canPublish = false;
};
