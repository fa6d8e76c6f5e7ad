// The settings of one label document: size, scale, shape, background, columns, title and variables.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/entity/lv_excel_entity.h"
#include "vevuzevido/entity/lv_variable_link.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class LabelTemplateSchema {
public:
    static constexpr const char *documentVersion = "004";

    // Label size in canvas points.
    QSizeF size;
    // Canvas points per millimetre.
    double scale = 1.0;
    bool circular = false;
    int quarterTurns = 0;
    // The background picture's image record, kept in its written key order; shared by copies.
    std::shared_ptr<const nlohmann::ordered_json> backgroundImage;
    QColor backgroundColor = QColor::fromRgba(0xFFFFFFFF);
    std::optional<TargetPlatform> device;
    std::optional<QString> version;
    std::optional<int> columnCount;
    // Millimetres.
    std::optional<double> columnSpacing;
    std::optional<QString> templateShapeId;
    std::optional<QString> title;
    // Shared link objects: a copied schema holds a new list of the same links.
    LvVariableLinks variableLinks;
    LvExcelEntityPtr excel;

    // Throws JsonTypeError for a value of the wrong kind where the document requires one.
    static LabelTemplateSchema fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    LabelTemplateSchema copy() const { return *this; }

    // Reads and re-writes an image record in its written key order; throws JsonTypeError.
    static nlohmann::ordered_json normalizeImageRecord(const nlohmann::ordered_json &record);
    // The decoded bytes an image record carries ("data" of the byte kinds, else "img_bytes").
    static QByteArray imageRecordBytes(const nlohmann::ordered_json &record);
};
