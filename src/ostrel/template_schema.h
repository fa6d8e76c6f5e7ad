// The label settings of a label document (size, scale, shape, turns, background, platform, version).
#pragma once

#include "ostrel/lv_enums.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class LvImage;

class TemplateSchema {
public:
    virtual ~TemplateSchema() = default;

    // Label size in canvas points.
    QSizeF size;
    // Canvas points per millimetre.
    double scale = 1.0;
    bool circular = false;
    int quarterTurns = 0;
    std::shared_ptr<LvImage> backgroundImage;
    QColor backgroundColor = QColor::fromRgba(0xFFFFFFFF);
    std::optional<TargetPlatform> device;
    std::optional<QString> version;

    // The label-settings keys in their fixed order; derived settings append their own keys.
    virtual nlohmann::ordered_json toJson() const;
};
