#include "vevuzevido/entity/label_template_storage.h"

#include "ostrel/label_json_util.h"
#include "vevuzevido/entity/mv_node_helpers.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

LabelTemplateStoragePtr LabelTemplateStorage::fromJson(const Json &json)
{
    if (!json.is_object())
        throw JsonTypeError("a label document must be a map");
    const auto templates = json.find("templates");
    if (templates == json.end() || !templates->is_array())
        throw JsonTypeError("\"templates\": expected a list");
    auto storage = std::make_shared<LabelTemplateStorage>();
    for (const auto &record : *templates) {
        if (!record.is_object())
            throw JsonTypeError("\"templates\": expected node maps, found " + record.dump());
        LabelNodePtr node = MvNodeHelpers::fromJson(record);
        if (node && node->code() != NodeCode::unknown)
            storage->templates.append(node);
    }
    const auto schema = json.find("schema");
    if (schema == json.end() || !schema->is_object())
        throw JsonTypeError("\"schema\": expected a map");
    storage->schema = LabelTemplateSchema::fromJson(*schema);
    return storage;
}

LabelDocumentRead LabelTemplateStorage::read(const LabelDocumentInput &input)
{
    if (const auto *storage = std::get_if<LabelTemplateStoragePtr>(&input))
        return *storage ? LabelDocumentRead{*storage, {}} : LabelDocumentRead{nullptr, QStringLiteral("no document")};
    try {
        if (const auto *text = std::get_if<QByteArray>(&input))
            return {fromJson(Json::parse(text->toStdString())), {}};
        return {fromJson(std::get<Json>(input)), {}};
    } catch (const std::exception &error) {
        return {nullptr, QString::fromUtf8(error.what())};
    }
}

Json LabelTemplateStorage::toJson() const
{
    Json json;
    json["schema"] = schema.toJson();
    json["templates"] = Json::array();
    for (const auto &node : templates)
        json["templates"].push_back(node->toJson());
    return json;
}

QByteArray LabelTemplateStorage::toJsonText() const
{
    return QByteArray::fromStdString(toJson().dump());
}

LabelTemplateStoragePtr LabelTemplateStorage::copy(bool isModel) const
{
    auto result = std::make_shared<LabelTemplateStorage>();
    result->schema = schema.copy();
    for (const auto &node : templates) {
        LabelNodePtr twin = node->copy({.key = node->key, .offset = node->offset()});
        if (isModel)
            twin->dispose();
        result->templates.append(twin);
    }
    return result;
}

LabelTemplateStoragePtr LabelTemplateStorage::copyWithVariable(const LabelTemplateStorage *row, int serialIndex,
                                                               bool takeValues) const
{
    auto result = std::make_shared<LabelTemplateStorage>();
    result->schema = schema.copy();
    for (const auto &node : templates) {
        LabelNodePtr twin = node->copy({.key = node->key, .offset = node->offset(), .serialIndex = serialIndex});
        twin->setSerialIndex(serialIndex);
        if (takeValues && row) {
            for (const auto &rowNode : row->templates) {
                if (rowNode->key != node->key)
                    continue;
                twin->setVarValue(rowNode->varValue());
                rowNode->dispose();
                break;
            }
        }
        twin->dispose();
        result->templates.append(twin);
    }
    return result;
}
