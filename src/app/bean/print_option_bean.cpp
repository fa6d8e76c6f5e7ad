#include "app/bean/print_option_bean.h"

#include "app/utils/locale_text_util.h"

#include "app/bean/bean_json.h"

using bean_json::Json;
using bean_json::text;

Json PrintDPIBean::toJson() const
{
    return {{"value", value}, {"dotn", dotn}};
}

Json PrintDensityBean::toJson() const
{
    return {{"density", density}, {"densityDes", text(densityDes)}};
}

Json PrintLocationBean::toJson() const
{
    return {{"location", location}, {"locationDes", text(locationDes)}};
}

Json PrintMethodBean::toJson() const
{
    return {{"printMethod", printMethod}, {"printMethodDes", text(printMethodDes)}};
}

Json PrintVirtualizeBean::toJson() const
{
    return {{"printVirtualize", printVirtualize}, {"printMethodDes", text(printMethodDes)}};
}

Json PrintAfterBean::toJson() const
{
    return {{"printAfter", printAfter},
            {"printAfterString", text(printAfterString)},
            {"printAfterDes", text(printAfterDes)}};
}

Json PrintPaperBean::toJson() const
{
    return {{"paperType", paperType}, {"paperTypeString", text(paperTypeString)}, {"paperTypeDes", text(paperTypeDes)}};
}

Json PrintSpeedBean::toJson() const
{
    return {{"value", value}, {"inchValue", text(inchValue)}, {"mmValue", text(mmValue)}};
}

QString PrintSpeedBean::shownText(bool inch) const
{
    if (value == 0)
        return LocaleTextUtil::text(QStringLiteral("generic_default"));
    return inch ? inchValue : mmValue;
}
