// The settings of one label document: size, scale, shape, background, columns, title and variables.
#pragma once

#include "ostrel/lv_enums.h"
#include "ostrel/template_schema.h"
#include "vevuzevido/entity/lv_excel_entity.h"
#include "vevuzevido/entity/lv_variable_link.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class LabelTemplateSchema : public TemplateSchema {
public:
    static constexpr const char *documentVersion = "004";

    // The background picture's image record, kept in its written key order and shared by copies; it
    // stands for the picture until the image entity carries it.
    std::shared_ptr<const nlohmann::ordered_json> backgroundImageRecord;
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
    nlohmann::ordered_json toJson() const override;
    LabelTemplateSchema copy() const { return *this; }

    // Reads and re-writes an image record in its written key order; throws JsonTypeError.
    static nlohmann::ordered_json normalizeImageRecord(const nlohmann::ordered_json &record);
    // The decoded bytes an image record carries ("data" of the byte kinds, else "img_bytes").
    static QByteArray imageRecordBytes(const nlohmann::ordered_json &record);
};
