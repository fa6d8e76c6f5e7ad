#include "app/bean/phone_country_bean.h"

#include "app/bean/bean_json.h"
#include "app/utils/locale_util.h"

namespace {

constexpr bean_json::TextField<PhoneCountryBean> phoneCountryFields[] = {
    {"id", &PhoneCountryBean::id},
    {"zh_cn", &PhoneCountryBean::zh_cn},
    {"en_us", &PhoneCountryBean::en_us},
    {"code", &PhoneCountryBean::code}};

} // namespace

PhoneCountryBean PhoneCountryBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<PhoneCountryBean>(json, "phone country", phoneCountryFields);
}

PhoneCountryBean::Json PhoneCountryBean::toJson() const
{
    return bean_json::writeTextRecord<PhoneCountryBean>(*this, phoneCountryFields);
}

QString PhoneCountryBean::title() const
{
    return LocaleUtil::isForeign() ? en_us : zh_cn;
}
