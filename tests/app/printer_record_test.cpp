// Printer records: defaults, tolerant reading of catalogue values, and the whole record written back.
#include "app/bean/commodity_bean.h"
#include "app/bean/consumable_bean.h"
#include "app/bean/device_bean.h"
#include "app/bean/feature_bean.h"
#include "app/net/net_json_extension.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

DeviceConfigBean config(const char *text)
{
    return DeviceConfigBean::fromJson(Json::parse(text));
}

} // namespace

TEST(PrinterRecord, ConfigurationDefaultsAndTolerantValues)
{
    const DeviceConfigBean fresh;
    EXPECT_EQ(config("{}"), fresh);
    EXPECT_EQ(fresh.command, QStringLiteral("TSPL"));
    EXPECT_EQ(fresh.dpi, QStringLiteral("203"));
    EXPECT_EQ(std::make_pair(fresh.density_min, fresh.density_max), std::make_pair(1, 15));
    EXPECT_EQ(std::make_pair(fresh.speed_min, fresh.speed_max), std::make_pair(1, 12));
    EXPECT_EQ(std::make_pair(fresh.offset_paper_min, fresh.offset_paper_max), std::make_pair(-15, 15));
    EXPECT_EQ(fresh.print_margin, 3.0);
    EXPECT_TRUE(fresh.isQueryVision);

    struct Case {
        const char *json;
        std::function<bool(const DeviceConfigBean &)> holds;
    };
    const std::vector<Case> cases = {
        {R"({"density_max":"12"})", [](const DeviceConfigBean &c) { return c.density_max == 12; }},
        {R"({"density_max":null})", [](const DeviceConfigBean &c) { return c.density_max == 15; }},
        {R"({"density_max":"abc"})", [](const DeviceConfigBean &c) { return c.density_max == 15; }},
        {R"({"command":5})", [](const DeviceConfigBean &c) { return c.command == QLatin1String("5"); }},
        {R"({"command":null})", [](const DeviceConfigBean &c) { return c.command == QLatin1String("TSPL"); }},
        {R"({"enable_compress":"0","is_m8_model":1})",
         [](const DeviceConfigBean &c) { return !c.enable_compress && c.is_m8_model; }},
        {R"({"print_margin":"2.5","print_offset_x":-1})",
         [](const DeviceConfigBean &c) { return c.print_margin == 2.5 && c.print_offset_x == -1.0; }},
        {R"({"paper_type_list":["GAP",2],"properties":[{"property":"DPI","value":300}]})",
         [](const DeviceConfigBean &c) {
             return c.paper_type_list == QStringList({QStringLiteral("GAP"), QStringLiteral("2")}) &&
                    c.properties.size() == 1 && c.properties[0].value == QLatin1String("300");
         }},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.holds(config(c.json))) << c.json;
    EXPECT_THROW(config(R"({"properties":["DPI"]})"), NetJsonError);
}

TEST(PrinterRecord, DeviceIsWrittenWholeAndReadBackUnchanged)
{
    const DeviceBean bare = DeviceBean::fromJson(Json::parse(R"({"name":"P1","mac":"AA:BB"})"));
    const Json written = bare.toJson();
    std::vector<std::string> keys;
    for (const auto &item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "mac", "localName", "isNetOk", "printerVersion", "printerSn",
                                              "printerModel", "attribute", "bluetooth"}));
    EXPECT_EQ(written["attribute"], DeviceConfigBean().toJson());
    EXPECT_EQ(written["attribute"].size(), 59u);
    EXPECT_EQ(written["attribute"]["print_content_margin"].dump(), "1.0");

    DeviceBean stored(QStringLiteral("P2"), QStringLiteral("11:22"));
    stored.bluetooth = true;
    stored.isNetOk = true;
    stored.isCurrent = true;
    stored.attribute.print_speed_value = 3;
    stored.attribute.cmd_changed = true;
    stored.attribute.command = QStringLiteral("ESC");
    stored.attribute.print_after_list = {QStringLiteral("CUT")};
    stored.attribute.properties = {PropertiesBean{QStringLiteral("COMMAND"), QStringLiteral("ESC")}};
    const Json json = stored.toJson();
    const DeviceBean back = DeviceBean::fromJson(json);
    EXPECT_EQ(back.toJson(), json);
    EXPECT_EQ(back.attribute, stored.attribute);
    EXPECT_FALSE(back.isCurrent);

    EXPECT_EQ(FeatureBean::fromJson(Json::parse(R"({"id":1,"name":"n"})")).toJson().dump(),
              R"({"id":"1","ctime":"","app":"","locale":"","name":"n"})");
    EXPECT_EQ(CommodityBean::fromJson(Json::parse(R"({"value":2.5})")).toJson().dump(), R"({"name":"","value":"2.5"})");
    EXPECT_EQ(ConsumableBean::fromJson(Json::parse(R"({"title":"T"})")).toJson().dump(),
              R"({"id":"","title":"T","link":"","specification_id":""})");
}
