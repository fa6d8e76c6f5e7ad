/*
 * Loads, completes and saves the PDF print settings. fromStored is the entry for stored values: it
 * falls back to defaults, or runs fromJson, decodes the water mark and finally clamps the paper
 * size. fromJson itself repairs what it can, filling sliders and paper lengths, but does not clamp
 * or decode. toJson writes the keys that fromJson reads, so a new setting needs a line in both.
 */
#include "app/bean/home_pdf_setting_bean.h"

#include "app/bean/bean_json.h"
#include "app/net/net_json_extension.h"

#include <algorithm>
#include <cmath>

using R = NetJsonExtension;

namespace {

constexpr double mmPerInch = 25.4;

// Rounds to two decimals, halves away from zero: 100 mm / 25.4 = 3.937 becomes 3.94.
double round2(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

HomePdfSliderBean HomePdfSliderBean::fromJson(const Json &json)
{
    // The value is not checked against its ends.
    return {R::getDouble(json, "value"), R::getDouble(json, "min"), R::getDouble(json, "max")};
}

HomePdfSliderBean::Json HomePdfSliderBean::toJson() const
{
    return Json{{"value", value}, {"min", min}, {"max", max}};
}

HomePdfSettingBean::HomePdfSettingBean() = default;

// The black slider is the first parameter although print_originValue is declared before it. All
// three sliders share one type, so swapped arguments would still compile.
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
    bean.rotate90 = R::getBool(json, "rotate90");
    bean.paper_ai = R::getBool(json, "paper_ai");
    bean.paperWidth = R::getDouble(json, "paper_width");
    bean.paperHeight = R::getDouble(json, "paper_height");
    bean.paper_width_inch = R::getDouble(json, "paper_width_inch");
    bean.paper_height_inch = R::getDouble(json, "paper_height_inch");
    // The fallbacks passed for these indexes, the column count and the gap repeat the member
    // defaults in the header; change them together.
    bean.printIndex = R::getInt(json, "print_index", 2);
    bean.water_index = R::getInt(json, "water_index", 0);
    bean.columnCount = R::getInt(json, "column_count", 1);
    bean.column_gap = R::getDouble(json, "column_gap", 2);
    bean.water_x = R::getDouble(json, "water_x");
    bean.water_y = R::getDouble(json, "water_y");
    bean.water_width = R::getDouble(json, "water_width");
    bean.water_height = R::getDouble(json, "water_height");
    bean.waterScaleWidth = R::getDouble(json, "waterScaleWidth");
    bean.waterMark_x = R::getDouble(json, "waterMark_x");
    bean.waterMark_y = R::getDouble(json, "waterMark_y");
    bean.waterMark_width = R::getDouble(json, "waterMark_width");
    bean.waterMark_height = R::getDouble(json, "waterMark_height");
    bean.waterDataString = R::getString(json, "waterDataString");
    bean.commonSizeId = R::getString(json, "commonSizeId");
    // A slider that was never stored keeps its default: a threshold read as 0 would print blank labels.
    const auto slider = [&](const char *key, const HomePdfSliderBean &fallback) {
        // The order of the tests matters: indexing a const JSON value with an absent key is
        // undefined in nlohmann, so contains has to come first. A key holding null or a plain
        // number counts as not stored.
        const bool present = json.is_object() && json.contains(key) && json[key].is_object();
        return present ? HomePdfSliderBean::fromJson(json[key]) : fallback;
    };
    bean.print_blackValue = slider("print_blackValue", bean.print_blackValue);
    bean.waterMark_value = slider("waterMark_value", bean.waterMark_value);
    bean.print_originValue = slider("print_originValue", bean.print_originValue);
    // Catches a stored slider object whose value is 0, which the fallback above lets through. The
    // whole slider is replaced, its ends included.
    if (bean.print_originValue.value == 0)
        bean.print_originValue = {150, 0, 255};
    // Millimetres are completed before inches, so a record with one unit ends up with both: 4
    // inches gives 101.6 mm, and 100 mm gives 3.94 inches. Width and height are treated
    // separately. If both units are 0 they stay 0, and two nonzero lengths are kept even where
    // they disagree.
    if (bean.paperWidth == 0)
        bean.paperWidth = round2(bean.paper_width_inch * mmPerInch);
    if (bean.paperHeight == 0)
        bean.paperHeight = round2(bean.paper_height_inch * mmPerInch);
    if (bean.paper_width_inch == 0)
        bean.paper_width_inch = round2(bean.paperWidth / mmPerInch);
    if (bean.paper_height_inch == 0)
        bean.paper_height_inch = round2(bean.paperHeight / mmPerInch);
    return bean;
}

// The screen position and both image buffers are left out. Only waterDataString carries the
// picture, so a change to waterData alone is not saved.
HomePdfSettingBean::Json HomePdfSettingBean::toJson() const
{
    Json json = Json::object();
    json["rotate90"] = rotate90;
    json["paper_ai"] = paper_ai;
    json["paper_width"] = paperWidth;
    json["paper_height"] = paperHeight;
    json["paper_width_inch"] = paper_width_inch;
    json["paper_height_inch"] = paper_height_inch;
    json["print_index"] = printIndex;
    json["print_originValue"] = print_originValue.toJson();
    json["print_blackValue"] = print_blackValue.toJson();
    json["water_index"] = water_index;
    json["waterMark_value"] = waterMark_value.toJson();
    json["water_x"] = water_x;
    json["water_y"] = water_y;
    json["water_width"] = water_width;
    json["water_height"] = water_height;
    json["waterScaleWidth"] = waterScaleWidth;
    json["waterMark_x"] = waterMark_x;
    json["waterMark_y"] = waterMark_y;
    json["waterMark_width"] = waterMark_width;
    json["waterMark_height"] = waterMark_height;
    json["waterDataString"] = bean_json::text(waterDataString);
    json["commonSizeId"] = bean_json::text(commonSizeId);
    json["column_count"] = columnCount;
    json["column_gap"] = column_gap;
    return json;
}

// The early return skips checkData, which is what lets the 0 x 0 paper through; clamping would
// turn it into 10 x 10 mm and hide that nothing was stored.
HomePdfSettingBean HomePdfSettingBean::fromStored(const Json *stored)
{
    // Nothing stored: paper 0 x 0, which the PDF page replaces by the first common size.
    if (!stored || !stored->is_object())
        return HomePdfSettingBean({201, 0, 255}, {150, 0, 255}, {150, 0, 255}, 0, 0, 0, 0);
    HomePdfSettingBean bean = fromJson(*stored);
    if (!bean.waterDataString.isEmpty()) {
        // With this option a malformed text gives no result and waterData stays unset, while the
        // text itself is kept. Qt's default would skip the bad characters and return damaged image
        // bytes.
        auto decoded = QByteArray::fromBase64Encoding(bean.waterDataString.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            bean.waterData = *decoded;
    }
    // Has to follow fromJson, so that lengths derived from inches are clamped too. A stored object
    // with all lengths 0 therefore gets 10 x 10 mm paper.
    bean.checkData();
    return bean;
}

// The two units can differ afterwards: 12 inches is read as 304.8 mm and cut to 220, while the
// inch value still says 12.
void HomePdfSettingBean::checkData()
{
    paperWidth = std::clamp(paperWidth, minPaperMm, maxPaperMm);
    paperHeight = std::clamp(paperHeight, minPaperMm, maxPaperMm);
}
