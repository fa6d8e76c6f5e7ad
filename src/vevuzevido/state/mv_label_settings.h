// The label's own settings as an undo step holds them: size, scale, shape, turns, background, columns, shape
// template and title.
#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class LvImage;
class MivoraController;

struct MvLabelSettings {
    QSizeF size; // canvas points
    double scale = 1;
    bool circular = false;
    int quarterTurns = 0;
    std::optional<QColor> backgroundColor;
    std::shared_ptr<LvImage> backgroundImage;
    int columnCount = 1;
    double columnSpacing = 2;
    std::optional<QString> templateShapeId;
    std::optional<QString> title;

    static MvLabelSettings of(const MivoraController &controller);
    // Written exactly (reals round-trip), so that equal settings give equal text.
    nlohmann::ordered_json toJson() const;
    // The settings a step holds, read over `current`: a missing size, scale, turn, column or spacing keeps the
    // current one; the colour, picture, shape template and title are the step's (none when it has none). A
    // picture equal to the current one keeps the current object, and with it what it has loaded.
    static MvLabelSettings fromJson(const nlohmann::ordered_json &json, const MvLabelSettings &current);
    void applyTo(MivoraController &controller) const;

    // Whether two background pictures are the same picture: the name and the cached bytes do not count.
    static bool samePicture(const std::shared_ptr<LvImage> &a, const std::shared_ptr<LvImage> &b);
};
