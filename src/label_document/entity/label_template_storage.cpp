#include "label_document/entity/label_template_storage.h"

#include "canvas/long_text_digests.h"
#include "json_input/json_input.h"
#include "ostrel/label_json_util.h"
#include "label_document/entity/mv_node_helpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// A version text as a number ("004" is 4); none when it is not one.
std::optional<long long> versionNumber(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const long long number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// The members of `read` that `written` (what this version writes of it) leaves out, and its version when that
// is newer; empty when there are none.
QByteArray unknownMembers(const Json &read, const Json &written, std::initializer_list<const char *> known = {})
{
    Json members = Json::object();
    for (const auto &[key, value] : read.items()) {
        if (std::any_of(known.begin(), known.end(), [&key](const char *name) { return key == name; }))
            continue;
        const auto ours = written.find(key);
        if (ours == written.end())
            members[key] = value;
        else if (key == "version" && versionNumber(value) > versionNumber(*ours))
            members[key] = value;
    }
    return members.empty() ? QByteArray() : QByteArray::fromStdString(members.dump());
}

// Puts kept members back: one this version writes itself stays as written, except a newer version.
void putBack(Json &written, const QByteArray &kept)
{
    if (kept.isEmpty() || !written.is_object())
        return;
    const Json members = Json::parse(kept.constData(), kept.constData() + kept.size(), nullptr, false);
    if (!members.is_object())
        return;
    for (const auto &[key, value] : members.items()) {
        const auto ours = written.find(key);
        if (ours == written.end())
            written[key] = value;
        else if (key == "version" && versionNumber(value) > versionNumber(*ours))
            *ours = value;
    }
}

} // namespace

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
        for (const char *key : {"code", "id"}) {
            if (const auto value = record.find(key); value != record.end() && value->is_string())
                where += ' ' + value->get<std::string>();
        }
        try {
            LabelNodePtr node = MvNodeHelpers::fromJson(record);
            if (node && node->code() != NodeCode::unknown) {
                // Only which members the node writes matters here: its pictures' texts are not written out.
                Json written;
                {
                    LongTextDigests::Scope shapeOnly(nullptr, LongTextDigests::Scope::Long::mark);
                    written = node->toJson();
                }
                if (QByteArray members = unknownMembers(record, written); !members.isEmpty())
                    storage->kept.nodeMembers.insert(node->key, std::move(members));
                storage->templates.append(node);
            } else {
                const QString after = storage->templates.isEmpty() ? QString() : storage->templates.back()->key;
                storage->kept.unknownNodes.append(
                    {after, int(storage->templates.size()), QByteArray::fromStdString(record.dump())});
            }
        } catch (const std::exception &error) {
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
    // Measured against what a save writes, which is this version's own document version.
    Json ours = storage->schema_.toJson();
    ours["version"] = LabelTemplateSchema::documentVersion;
    storage->kept.schemaMembers = unknownMembers(*schema, ours);
    storage->kept.documentMembers = unknownMembers(json, Json::object(), {"schema", "templates"});
    return storage;
}

LabelDocumentRead LabelTemplateStorage::read(const LabelDocumentInput &input)
{
    if (const auto *storage = std::get_if<LabelTemplateStoragePtr>(&input))
        return *storage ? LabelDocumentRead{*storage, {}, {}}
                        : LabelDocumentRead{nullptr, QStringLiteral("no document"), {}};
    try {
        LabelDocumentRead read;
        if (const auto *text = std::get_if<QByteArray>(&input)) {
            QString error;
            const Json json = JsonInput::parse(*text, &error);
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
        return {nullptr, QString::fromUtf8(error.what()), {}};
    }
}

QList<LabelNodePtr> LabelTemplateStorage::labelNodes() const
{
    QList<LabelNodePtr> result;
    for (const NodePtr &node : templates) {
        if (auto labelNode = std::dynamic_pointer_cast<LabelCanvasNode>(node))
            result.append(labelNode);
    }
    return result;
}

void LabelTemplateStorage::fillWithRow(const QList<LvExcelHeader> &columns, const QStringList &row, int index)
{
    for (const LabelNodePtr &node : labelNodes()) {
        node->setSerialIndex(index);
        if (!node->isLinkVariable())
            continue;
        const std::optional<QString> variable = node->variable();
        const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                         [&](const LvExcelHeader &candidate) { return candidate.variable == variable; });
        if (column != columns.cend() && column->columnIdx >= 0 && column->columnIdx < row.size())
            node->setVarValue(row[int(column->columnIdx)]);
    }
}

QByteArray LabelTemplateStorage::toJsonText() const
{
    return QByteArray::fromStdString(toDocumentJson().dump());
}

nlohmann::ordered_json LabelTemplateStorage::toDocumentJson() const
{
    Json json = toJson();
    if (!kept.isEmpty()) {
        Json &nodes = json["templates"];
        for (qsizetype at = 0; at < templates.size() && at < qsizetype(nodes.size()); ++at) {
            if (const auto members = kept.nodeMembers.constFind(templates[at]->key); members != kept.nodeMembers.cend())
                putBack(nodes[size_t(at)], *members);
        }
        if (!kept.unknownNodes.isEmpty()) {
            // Each goes back after the node it followed; when that one is gone, after as many as stood before it.
            std::vector<Json> groups(size_t(templates.size()) + 1, Json::array());
            for (const LabelDocumentKept::Node &unknown : kept.unknownNodes) {
                qsizetype slot = std::min(qsizetype(std::max(unknown.before, 0)), templates.size());
                if (unknown.after.isEmpty()) {
                    slot = 0;
                } else {
                    for (qsizetype at = 0; at < templates.size(); ++at) {
                        if (templates[at]->key == unknown.after) {
                            slot = at + 1;
                            break;
                        }
                    }
                }
                groups[size_t(slot)].push_back(
                    Json::parse(unknown.record.constData(), unknown.record.constData() + unknown.record.size(), nullptr, false));
            }
            Json merged = std::move(groups[0]);
            for (size_t at = 0; at < nodes.size(); ++at) {
                merged.push_back(std::move(nodes[at]));
                for (Json &record : groups[std::min(at + 1, groups.size() - 1)])
                    merged.push_back(std::move(record));
            }
            nodes = std::move(merged);
        }
        putBack(json["schema"], kept.schemaMembers);
        putBack(json, kept.documentMembers);
    }
    return json;
}

LabelTemplateStoragePtr LabelTemplateStorage::copy(bool isModel) const
{
    auto result = std::make_shared<LabelTemplateStorage>();
    result->schema_ = schema_.copy();
    result->kept = kept;
    for (const auto &node : labelNodes()) {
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
    result->kept = kept;
    for (const auto &node : labelNodes()) {
        LabelNodePtr twin = node->copy({.key = node->key, .offset = node->offset(), .serialIndex = serialIndex});
        twin->setSerialIndex(serialIndex);
        if (takeValues && row) {
            for (const auto &rowNode : row->labelNodes()) {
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
