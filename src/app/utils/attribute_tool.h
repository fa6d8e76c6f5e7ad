// What a Bluetooth printer can do, from the model catalogue entry its advertised name matches.
#pragma once

#include "app/bean/device_config_bean.h"

#include <QString>
#include <QStringList>

#include <optional>

class AttributeTool {
public:
    // Accepted model words, compared case-sensitively; the catalogue load replaces them with the server's.
    static QStringList ALLOW_NAME;

    // "_" and then "-" become spaces.
    static QString unifyName(QString name);
    static std::optional<DeviceConfigBean> _extractAttribute(const QString &name);
    static bool include(const QString &name) { return _extractAttribute(name).has_value(); }
    // The matched entry with its properties applied, or the defaults under the given name.
    static DeviceConfigBean getAttribute(const QString &name);
    // Lower-case hexadecimal MD5 of the MAC text: the key a printer is stored under.
    static QString generateKey(const QString &mac);
};
