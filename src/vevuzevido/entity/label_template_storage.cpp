/*
 * Reads whole label documents and makes the copies of them that are handed on. read() accepts a
 * finished storage, JSON text or parsed JSON, and turns the exceptions of fromJson into an error
 * text, so its callers check the result instead of catching. fromJson builds the nodes first and
 * the schema after them. Both copy methods start from labelNodes(), duplicate each node under its
 * own key and return a new storage.
 */
#include "vevuzevido/entity/label_template_storage.h"

#include "json_input/json_input.h"
#include "ostrel/label_json_util.h"
#include "vevuzevido/entity/mv_node_helpers.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

LabelTemplateStoragePtr LabelTemplateStorage::fromJson(const Json &json, QStringList *refused)
{
    if (!json.is_object())
        throw JsonTypeError("a label document must be a map");
    const auto templates = json.find("templates");
    if (templates == json.end() || !templates->is_array())
        throw JsonTypeError("\"templates\": expected a list");
    auto storage = std::make_shared<LabelTemplateStorage>();
    for (size_t at = 0; at < templates->size(); ++at) {
        const Json &record = (*templates)[at];
        // A large document is mended by hand: the message names the node by position, kind and id.
        std::string where = "templates[" + std::to_string(at) + "]";
        if (!record.is_object())
            throw JsonTypeError(where + ": expected a node map, found " + record.dump());
        // Appends whichever of the two is present as text, code first: the third record with code
        // "text" and id "n7" is reported as "templates[2] text n7".
        for (const char *key : {"code", "id"}) {
            if (const auto value = record.find(key); value != record.end() && value->is_string())
                where += ' ' + value->get<std::string>();
        }
        try {
            LabelNodePtr node = MvNodeHelpers::fromJson(record);
            // A node of an unknown kind does not fail the document: it is left out and counted.
            // Only an exception from the node's reader stops the reading.
            if (node && node->code() != NodeCode::unknown)
                storage->templates.append(node);
            else
                ++storage->droppedNodes_;
        } catch (const std::exception &error) {
            // Rethrown with the position in front, since the inner message knows nothing of where
            // in the list the node stood.
            throw JsonTypeError(where + ": " + error.what());
        }
    }
    const auto schema = json.find("schema");
    if (schema == json.end() || !schema->is_object())
        throw JsonTypeError("\"schema\": expected a map");
    try {
        storage->schema_ = LabelTemplateSchema::fromJson(*schema, refused);
    } catch (const std::exception &error) {
        throw JsonTypeError(std::string("schema: ") + error.what());
    }
    return storage;
}

LabelDocumentRead LabelTemplateStorage::read(const LabelDocumentInput &input)
{
    // A finished storage is passed on as the same shared object, not copied, so changes made
    // through the result show in the caller's document.
    if (const auto *storage = std::get_if<LabelTemplateStoragePtr>(&input))
        return *storage ? LabelDocumentRead{*storage, {}, {}}
                        : LabelDocumentRead{nullptr, QStringLiteral("no document"), {}};
    try {
        LabelDocumentRead read;
        if (const auto *text = std::get_if<QByteArray>(&input)) {
            QString error;
            const Json json = JsonInput::parse(*text, &error);
            // The parser reports bad text through a discarded value and the error string, not by
            // throwing, so this must be tested before fromJson.
            if (json.is_discarded()) {
                read.error = QStringLiteral("the document is not JSON: %1").arg(error);
                return read;
            }
            read.storage = fromJson(json, &read.refused);
        } else {
            read.storage = fromJson(std::get<Json>(input), &read.refused);
        }
        return read;
    } catch (const std::exception &error) {
        // Nothing half-read gets out: the storage is null, and any refusals collected up to the
        // exception are dropped with the local result.
        return {nullptr, QString::fromUtf8(error.what()), {}};
    }
}

QList<LabelNodePtr> LabelTemplateStorage::labelNodes() const
{
    QList<LabelNodePtr> result;
    for (const NodePtr &node : templates) {
        // The list holds nodes by their base type; those that are not label nodes are skipped here
        // and are therefore missing from both kinds of copy.
        if (auto labelNode = std::dynamic_pointer_cast<LabelCanvasNode>(node))
            result.append(labelNode);
    }
    return result;
}

QByteArray LabelTemplateStorage::toJsonText() const
{
    return QByteArray::fromStdString(toJson().dump());
}

LabelTemplateStoragePtr LabelTemplateStorage::copy(bool isModel) const
{
    auto result = std::make_shared<LabelTemplateStorage>();
    result->schema_ = schema_.copy();
    for (const auto &node : labelNodes()) {
        // The key is passed on explicitly so that a twin keeps its identity; copyWithVariable
        // pairs nodes of two storages by key.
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
    result->schema_ = schema_.copy();
    for (const auto &node : labelNodes()) {
        LabelNodePtr twin = node->copy({.key = node->key, .offset = node->offset(), .serialIndex = serialIndex});
        twin->setSerialIndex(serialIndex);
        // Without a row, or without takeValues, the twins keep the values they were copied with.
        // The same holds for a node whose key the row lacks.
        if (takeValues && row) {
            for (const auto &rowNode : row->labelNodes()) {
                if (rowNode->key != node->key)
                    continue;
                twin->setVarValue(rowNode->varValue());
                // The row is const but its nodes are not: each matched one is disposed once its
                // value has been taken. The first node with the key wins.
                rowNode->dispose();
                break;
            }
        }
        // Comes last, after the serial index and the row's value have been set on the twin.
        twin->dispose();
        result->templates.append(twin);
    }
    return result;
}
