// The settings of one label document: size, scale, shape, background, columns, title and variables.
#pragma once

#include "ostrel/lv_enums.h"
#include "ostrel/template_schema.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class LabelTemplateSchema : public TemplateSchema {
public:
    static constexpr const char *documentVersion = "004";

    std::optional<int> columnCount;
    // Millimetres.
    std::optional<double> columnSpacing;
    std::optional<QString> templateShapeId;
    std::optional<QString> title;
    // Shared link objects: a copied schema holds a new list of the same links.
    LvVariableLinks variableLinks;
    LvExcelEntityPtr excel;

    // Throws JsonTypeError for a value of the wrong kind where the document requires one. A size side or
    // scale that means nothing (negative, not finite; a scale of 0) is refused: it reads as absent, and a
    // line naming the key and value is added to `refused` when given.
    static LabelTemplateSchema fromJson(const nlohmann::ordered_json &json, QStringList *refused = nullptr);
    nlohmann::ordered_json toJson() const override;
    LabelTemplateSchema copy() const { return *this; }
};
