// What a Bluetooth printer can do, from the model catalogue entry its advertised name matches.
#pragma once

#include "app/bean/device_config_bean.h"

#include <QString>
#include <QStringList>

#include <optional>

// New values for the stored configuration of the printer connected last; an absent item keeps its field.
struct AttributeArg {
    std::optional<bool> isVirtualize;
    std::optional<bool> enableDefSpeed;
    std::optional<bool> enableDefDensity;
    int paperType = 0;
    std::optional<int> speed;
    std::optional<int> density;
    std::optional<int> escDensity;
    std::optional<int> escLocation;
    std::optional<int> printAfter;
    std::optional<int> printMethod;
    std::optional<double> paperMargin;
    std::optional<double> paperOffset;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    double contentMargin = 0;
    std::optional<int> lineDot;

    // The configuration with every present item written into its field.
    DeviceConfigBean appliedTo(DeviceConfigBean config) const;
};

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

    // The stored configuration of the printer with that MAC, or none.
    static std::optional<DeviceConfigBean> storedAttribute(const QString &mac);
    // Stores the configuration with the printer of that MAC; false when no such printer is stored.
    static bool saveAttribute(const DeviceConfigBean &config, const QString &mac);
    // Applies the changes to the printer connected last and stores them; false when no printer is stored.
    static bool changeAttribute(const AttributeArg &arg);
};
