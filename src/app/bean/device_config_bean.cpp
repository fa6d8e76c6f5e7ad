/*
 * Turns a printer configuration into JSON and back. One table pairs keys with members and drives
 * both directions, so a row added there is read and written at once. The name and the properties
 * are handled by hand before it, the properties because they are a list of records, a type the
 * table's variant cannot hold. A member without a row would be lost on saving, yet the defaulted
 * operator== would still compare it, so a configuration read back could differ from the one
 * written.
 */
#include "app/bean/device_config_bean.h"

#include "app/bean/bean_fields.h"

namespace {

// Every key after "name" and "properties", in writing order.
constexpr bean_json::Field<DeviceConfigBean> deviceConfigFields[] = {
    {"command", &DeviceConfigBean::command},
    {"dpi", &DeviceConfigBean::dpi},
    {"enable_enable", &DeviceConfigBean::enable_enable},
    {"enable_compress", &DeviceConfigBean::enable_compress},
    {"enable_net", &DeviceConfigBean::enable_net},
    {"enable_position", &DeviceConfigBean::enable_position},
    {"bt_type", &DeviceConfigBean::bt_type},
    {"characteristic_write", &DeviceConfigBean::characteristic_write},
    {"characteristic_read", &DeviceConfigBean::characteristic_read},
    {"characteristic_mtu", &DeviceConfigBean::characteristic_mtu},
    {"paperWidth", &DeviceConfigBean::paperWidth},
    {"paperHeight", &DeviceConfigBean::paperHeight},
    {"isVirtualize", &DeviceConfigBean::isVirtualize},
    {"positionCmd", &DeviceConfigBean::positionCmd},
    {"paper_type_list", &DeviceConfigBean::paper_type_list},
    {"print_method_list", &DeviceConfigBean::print_method_list},
    {"print_after_list", &DeviceConfigBean::print_after_list},
    {"print_after_dot", &DeviceConfigBean::print_after_dot},
    {"density_min", &DeviceConfigBean::density_min},
    {"density_max", &DeviceConfigBean::density_max},
    {"speed_min", &DeviceConfigBean::speed_min},
    {"speed_max", &DeviceConfigBean::speed_max},
    {"paper_gap_min", &DeviceConfigBean::paper_gap_min},
    {"paper_gap_max", &DeviceConfigBean::paper_gap_max},
    {"offset_paper_min", &DeviceConfigBean::offset_paper_min},
    {"offset_paper_max", &DeviceConfigBean::offset_paper_max},
    {"width_print_head_min", &DeviceConfigBean::width_print_head_min},
    {"width_print_head_max", &DeviceConfigBean::width_print_head_max},
    {"enable_paper_set", &DeviceConfigBean::enable_paper_set},
    {"is_m8_model", &DeviceConfigBean::is_m8_model},
    {"is_640b_model", &DeviceConfigBean::is_640b_model},
    {"is_quillet_print", &DeviceConfigBean::is_quillet_print},
    {"enable_density_set", &DeviceConfigBean::enable_density_set},
    {"esc_density_value", &DeviceConfigBean::esc_density_value},
    {"esc_density_value_15", &DeviceConfigBean::esc_density_value_15},
    {"enable_location_set", &DeviceConfigBean::enable_location_set},
    {"esc_location_value", &DeviceConfigBean::esc_location_value},
    {"paperType", &DeviceConfigBean::paperType},
    {"enable_def_speed", &DeviceConfigBean::enable_def_speed},
    {"enable_def_density", &DeviceConfigBean::enable_def_density},
    {"print_speed_value", &DeviceConfigBean::print_speed_value},
    {"print_density_value", &DeviceConfigBean::print_density_value},
    {"print_after", &DeviceConfigBean::print_after},
    {"print_method", &DeviceConfigBean::print_method},
    {"print_margin", &DeviceConfigBean::print_margin},
    {"print_offset", &DeviceConfigBean::print_offset},
    {"print_offset_x", &DeviceConfigBean::print_offset_x},
    {"print_offset_y", &DeviceConfigBean::print_offset_y},
    {"print_content_margin", &DeviceConfigBean::print_content_margin},
    {"cmd_changed", &DeviceConfigBean::cmd_changed},
    {"compress_changed", &DeviceConfigBean::compress_changed},
    {"isSize3", &DeviceConfigBean::isSize3},
    {"isSize4", &DeviceConfigBean::isSize4},
    {"isQueryVision", &DeviceConfigBean::isQueryVision},
    {"queryCommand", &DeviceConfigBean::queryCommand},
    {"enable_calibration", &DeviceConfigBean::enable_calibration},
    {"enable_red_black_print", &DeviceConfigBean::enable_red_black_print},
};

} // namespace

// For example, an object holding only "density_max": 10 gives density_max 10 and leaves
// density_min at 1, speed_max at 12 and dpi at "203".
DeviceConfigBean DeviceConfigBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "printer configuration");
    // The member initialisers supply the defaults, so readFields must get a freshly built bean: it
    // hands each member's current value to the reader as the fallback.
    DeviceConfigBean bean;
    bean.name = NetJsonExtension::getString(json, "name");
    bean.properties = NetJsonExtension::getList(json, "properties", &PropertiesBean::fromJson);
    // The three text lists are the exception to the fallback rule: getStringList is given none, so
    // its result replaces the member outright.
    bean_json::readFields<DeviceConfigBean>(json, bean, deviceConfigFields);
    return bean;
}

DeviceConfigBean::Json DeviceConfigBean::toJson() const
{
    // An ordered_json keeps its keys in the order of insertion, so the order of these statements
    // fixes the layout: "name", "properties", then "command" through "enable_red_black_print".
    Json json = Json::object();
    json["name"] = bean_json::text(name);
    json["properties"] = bean_json::records(properties);
    // Values go out as they stand, defaults included: an untouched configuration still writes
    // "paperWidth": 0 and "print_margin": 3.0.
    bean_json::writeFields<DeviceConfigBean>(json, *this, deviceConfigFields);
    return json;
}
