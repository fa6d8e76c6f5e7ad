#include "app/bean/home_pdf_setting_bean.h"

#include "app/bean/bean_json.h"
#include "app/net/net_json_extension.h"

#include <algorithm>

using R = NetJsonExtension;

HomePdfSliderBean HomePdfSliderBean::fromJson(const Json &json)
{
    return {R::getDouble(json, "value"), R::getDouble(json, "min"), R::getDouble(json, "max")};
}

HomePdfSliderBean::Json HomePdfSliderBean::toJson() const
{
    return Json{{"value", value}, {"min", min}, {"max", max}};
}

HomePdfSettingBean::HomePdfSettingBean() = default;

HomePdfSettingBean::HomePdfSettingBean(HomePdfSliderBean blackValue, HomePdfSliderBean originValue,
                                       HomePdfSliderBean waterValue, double paperWidth, double paperHeight,
                                       double paperWidthInch, double paperHeightInch)
    : paperWidth(paperWidth), paperHeight(paperHeight), paper_width_inch(paperWidthInch),
      paper_height_inch(paperHeightInch), print_originValue(originValue), print_blackValue(blackValue),
      waterMark_value(waterValue)
{
}

HomePdfSettingBean HomePdfSettingBean::fromJson(const Json &json)
{
    HomePdfSettingBean bean;
    bean.paperWidth = R::getDouble(json, "paper_width");
    bean.paperHeight = R::getDouble(json, "paper_height");
    bean.paper_width_inch = R::getDouble(json, "paper_width_inch");
    bean.paper_height_inch = R::getDouble(json, "paper_height_inch");
    bean.printIndex = R::getInt(json, "print_index", 2);
    const auto slider = [&](const char *key, HomePdfSliderBean &field) {
        if (json.is_object() && json.contains(key) && json[key].is_object())
            field = HomePdfSliderBean::fromJson(json[key]);
    };
    slider("print_originValue", bean.print_originValue);
    slider("print_blackValue", bean.print_blackValue);
    slider("waterMark_value", bean.waterMark_value);
    bean.waterDataString = R::getString(json, "waterDataString");
    if (!bean.waterDataString.isEmpty()) {
        auto decoded = QByteArray::fromBase64Encoding(bean.waterDataString.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            bean.waterData = *decoded;
    }
    bean.columnCount = R::getInt(json, "column_count", 1);
    bean.column_gap = R::getDouble(json, "column_gap", 2);
    return bean;
}

HomePdfSettingBean::Json HomePdfSettingBean::toJson() const
{
    Json json = Json::object();
    json["paper_width"] = paperWidth;
    json["paper_height"] = paperHeight;
    json["paper_width_inch"] = paper_width_inch;
    json["paper_height_inch"] = paper_height_inch;
    json["print_index"] = printIndex;
    json["print_originValue"] = print_originValue.toJson();
    json["print_blackValue"] = print_blackValue.toJson();
    json["waterMark_value"] = waterMark_value.toJson();
    json["waterDataString"] = bean_json::text(waterDataString);
    json["column_count"] = columnCount;
    json["column_gap"] = column_gap;
    return json;
}

void HomePdfSettingBean::checkData()
{
    paperWidth = std::clamp(paperWidth, minPaperMm, maxPaperMm);
    paperHeight = std::clamp(paperHeight, minPaperMm, maxPaperMm);
}
