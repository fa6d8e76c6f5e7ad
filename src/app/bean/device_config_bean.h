// The configuration of one printer model (its entry in the server's device catalogue) completed by the
// user's own printer settings.
#pragma once

#include "app/bean/properties_bean.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

class DeviceConfigBean {
public:
    using Json = nlohmann::ordered_json;

    DeviceConfigBean() = default;
    explicit DeviceConfigBean(QString name) : name(std::move(name)) {}

    // Starts from the defaults below; each key read tolerantly, keeping the default when unreadable.
    static DeviceConfigBean fromJson(const Json &json);
    // Every key, in the catalogue's order.
    Json toJson() const;
    bool operator==(const DeviceConfigBean &) const = default;

    QString name;
    QList<PropertiesBean> properties;
    // "TSPL", "ESC" or "CPCL".
    QString command = QStringLiteral("TSPL");
    QString dpi = QStringLiteral("203");
    bool enable_enable = true;
    bool enable_compress = true;
    bool enable_net = false;
    bool enable_position = true;
    QString bt_type;
    QString characteristic_write;
    QString characteristic_read;
    QString characteristic_mtu;
    int paperWidth = 0;
    int paperHeight = 0;
    bool isVirtualize = false;
    QString positionCmd;
    QStringList paper_type_list;
    QStringList print_method_list;
    QStringList print_after_list;
    int print_after_dot = 0;
    int density_min = 1;
    int density_max = 15;
    int speed_min = 1;
    int speed_max = 12;
    int paper_gap_min = 0;
    int paper_gap_max = 10;
    int offset_paper_min = -15;
    int offset_paper_max = 15;
    int width_print_head_min = 0;
    // 0 when unknown.
    int width_print_head_max = 0;
    bool enable_paper_set = false;
    bool is_m8_model = false;
    bool is_640b_model = false;
    bool is_quillet_print = false;
    bool enable_density_set = false;
    int esc_density_value = 1;
    int esc_density_value_15 = 8;
    bool enable_location_set = false;
    int esc_location_value = 1;
    int paperType = 0;
    bool enable_def_speed = true;
    bool enable_def_density = true;
    int print_speed_value = 6;
    int print_density_value = 8;
    // 0 none, 1 tear, 2 cut, 3 peel, 4 dotted-line cut.
    int print_after = 0;
    int print_method = 0;
    double print_margin = 3.0;
    double print_offset = 0.0;
    double print_offset_x = 0.0;
    double print_offset_y = 0.0;
    double print_content_margin = 1.0;
    // The user changed "command" / "enable_compress"; a refreshed catalogue entry leaves them alone.
    bool cmd_changed = false;
    bool compress_changed = false;
    bool isSize3 = false;
    bool isSize4 = false;
    bool isQueryVision = true;
    QString queryCommand;
    bool enable_calibration = false;
    bool enable_red_black_print = false;
};
