// The signed-in user's profile: picture, nickname, gender, birthday and where the user lives.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class AreaBean;

class UserProfileBean {
public:
    using Json = nlohmann::ordered_json;

    // What a profile read without "gender" says.
    static constexpr const char *unknownGender = "UNKNOWN";

    static UserProfileBean fromJson(const Json &json);
    Json toJson() const;

    // Country, province and city titles from the area tree `areas`, each level only below a found one;
    // "full_area_name" when that finds nothing.
    QString area_name(const QList<AreaBean> &areas) const;
    // Male, female or undisclosed, in the current language.
    QString gender_name() const;

    QString avatar;
    QString nickname;
    QString locale;
    QString industry_id;
    QString industry_name;
    QString signature;
    // "MALE", "FEMALE"; anything else is not disclosed.
    QString gender;
    bool new_user_flag = false;
    QString birthday;
    QString country_code;
    QString province_code;
    QString city_code;
    QString full_area_name;
};
