/*
 * Converts a bound sign-in service to and from JSON through one table of three texts, and gives
 * the title to show for it.
 */
#include "app/bean/user_set_third_bean.h"

#include "app/bean/bean_json.h"
#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"

namespace {

constexpr bean_json::TextField<UserSetThirdBean> thirdFields[] = {{"uuid", &UserSetThirdBean::uuid},
                                                                  {"nickname", &UserSetThirdBean::nickname},
                                                                  {"name", &UserSetThirdBean::name}};

} // namespace

UserSetThirdBean UserSetThirdBean::fromJson(const Json &json)
{
    UserSetThirdBean bean = bean_json::readTextRecord<UserSetThirdBean>(json, "bound service", thirdFields);
    // With nickname "Ann" and no name, both become "Ann", and toJson writes both.
    if (bean.name.isEmpty())
        bean.name = bean.nickname;
    return bean;
}

UserSetThirdBean::Json UserSetThirdBean::toJson() const
{
    return bean_json::writeTextRecord<UserSetThirdBean>(*this, thirdFields);
}

QString UserSetThirdBean::title() const
{
    // After fromJson the name is empty only if the nickname was too. The language is asked for on
    // each call.
    return name.isEmpty() ? AppTranslation::text(QStringLiteral("generic_bound"), LocaleUtil::getLocaleCode()) : name;
}
