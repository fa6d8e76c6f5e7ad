// One other sign-in service bound to the account.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class UserSetThirdBean {
public:
    using Json = nlohmann::ordered_json;

    static UserSetThirdBean fromJson(const Json &json);
    Json toJson() const;

    // The name, or the translated "generic_bound" when there is none.
    QString title() const;

    QString uuid;
    QString nickname;
    // Read as the nickname when the service gave no name.
    QString name;
};
