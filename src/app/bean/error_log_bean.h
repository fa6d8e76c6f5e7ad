// The local error log "error.json": one entry per failure, oldest first.
#pragma once

#include "app/bean/device_bean.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class ErrorLogDetailBean {
public:
    using Json = nlohmann::ordered_json;

    // Never reads "cur_device" back: the entry's printer is a note for whoever reads the file.
    static ErrorLogDetailBean fromJson(const Json &json);
    Json toJson() const;

    QString time;
    QString error;
    QString appVersion;
    QString deviceInfo;
    // The printer current when it failed; written as null when none.
    std::optional<DeviceBean> cur_device;
};

class ErrorLogBean {
public:
    using Json = nlohmann::ordered_json;

    static ErrorLogBean fromJson(const Json &json);
    Json toJson() const;

    QList<ErrorLogDetailBean> list;
};
