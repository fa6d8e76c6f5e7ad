// Static helpers of the canvas engine: deep JSON comparison for change detection and small geometry.
#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class CanvorUtils {
public:
    // Deep comparison of two node maps: integers and reals are different types, reals are equal when
    // their first two decimals (truncated) are. Keys in ignoreKeys are left out at every level of nested
    // maps. Neither map is changed.
    static bool isMapEqual(const nlohmann::ordered_json &map1, const nlohmann::ordered_json &map2,
                           const std::vector<std::string> &ignoreKeys = {});

    // Where the top-left corner of a box of `size` lands, relative to where it was, when the box turns
    // by `angle` degrees about its own centre.
    static QPointF offsetAngleTransform(const QSizeF &size, double angle);

    // Turns insets by quarter turns (only the two low bits count).
    static QMarginsF edgeInsetsTransform(const QMarginsF &insets, int quarterTurns);

    // The largest size with the aspect ratio of `size` that fits inside `box`.
    static QSizeF sizeZoom(const QSizeF &size, const QSizeF &box);
};
