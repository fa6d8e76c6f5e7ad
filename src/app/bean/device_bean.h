// A printer known to the application: a Bluetooth label printer or a system printer, with its
// configuration.
#pragma once

#include "app/bean/device_config_bean.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

class DeviceBean {
public:
    using Json = nlohmann::ordered_json;

    DeviceBean() = default;
    DeviceBean(QString name, QString mac) : name(std::move(name)), mac(std::move(mac)) {}

    static DeviceBean fromJson(const Json &json);
    // The whole record, the configuration embedded under "attribute".
    Json toJson() const;

    // The Bluetooth name, or the system printer's name.
    QString name;
    // The Bluetooth address, or the system printer's name again.
    QString mac;
    QString localName;
    // Kept as read; never set here.
    bool isNetOk = false;
    QString printerVersion;
    QString printerSn;
    QString printerModel;
    DeviceConfigBean attribute;
    // A Bluetooth printer driven directly, rather than a system printer.
    bool bluetooth = false;
    // The entry of a printer list that is the current printer; never stored.
    bool isCurrent = false;
};
