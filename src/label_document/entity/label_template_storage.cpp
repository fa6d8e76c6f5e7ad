#include "label_document/entity/label_template_storage.h"

#include "canvas/long_text_digests.h"
#include "json_input/json_input.h"
#include "json_input/kept_members.h"
#include "ostrel/label_json_util.h"
#include "label_document/entity/mv_node_helpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// Members some reader of this version takes although no writer writes them (a font's file as Base64, the serial
// flag of old barcodes): read, they are this version's, never kept.
const std::vector<std::string_view> kReadersOwn = {"family_bytes", "is_enable_serial"};

LabelDocumentKept::Kept keptOf(const Json &read, const Json &written)
{
    // Nothing to keep becomes a null pointer, which is what isEmpty() and the put-back steps test
    // for.
    Json members = KeptMembers::of(read, written, kReadersOwn);
    return members.is_null() ? nullptr : std::make_shared<const Json>(std::move(members));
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
        // A code or id that is not text is passed over, so building the message cannot itself fail
        // on a malformed record.
        for (const char *key : {"code", "id"}) {
            if (const auto value = record.find(key); value != record.end() && value->is_string())
                where += ' ' + value->get<std::string>();
        }
        try {
            LabelNodePtr node = MvNodeHelpers::fromJson(record);
            // A record that yields no node and one that yields a node of unknown code are treated
            // alike: the raw record is kept whole.
            if (node && node->code() != NodeCode::unknown) {
                // Only which members the node writes matters here: its pictures' texts are not written out.
                Json written;
                {
                    // The inner block ends this scope right after the one write, so writes made
                    // later are not marked.
                    LongTextDigests::Scope shapeOnly(nullptr, LongTextDigests::Scope::Long::mark);
                    written = node->toJson();
                }
                // Stored under the node's key, which is how a save finds them again; a node whose
                // key has changed is written without them.
                if (LabelDocumentKept::Kept members = keptOf(record, written))
                    storage->kept.nodeMembers.insert(node->key, std::move(members));
                storage->templates.append(node);
            } else {
                // The anchor is the last known node, not the last record. In A, X, Y, B with X and
                // Y unknown, both get after = A and before = 1, and their order in the list keeps
                // X ahead of Y.
                const QString after = storage->templates.isEmpty() ? QString() : storage->templates.back()->key;
                storage->kept.unknownNodes.append(
                    {after, int(storage->templates.size()), std::make_shared<const Json>(record)});
            }
        } catch (const std::exception &error) {
            // Whatever failed inside the node leaves here as one exception type with the node's
            // place in front.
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
    storage->kept.schemaMembers = keptOf(*schema, ours);
    // The schema and the nodes are kept above, each by its own writer.
    storage->kept.documentMembers = keptOf(json, Json{{"schema", nullptr}, {"templates", nullptr}});
    return storage;
}

LabelDocumentRead LabelTemplateStorage::read(const LabelDocumentInput &input)
{
    // An in-memory document is passed on as the same object, not a copy, so later changes to it
    // show in the result as well.
    if (const auto *storage = std::get_if<LabelTemplateStoragePtr>(&input))
        return *storage ? LabelDocumentRead{*storage, {}, {}}
                        : LabelDocumentRead{nullptr, QStringLiteral("no document"), {}};
    try {
        LabelDocumentRead read;
        if (const auto *text = std::get_if<QByteArray>(&input)) {
            QString error;
            const Json json = JsonInput::parse(*text, &error);
            // Bad JSON shows up as a discarded value with the reason in `error`, not as an
            // exception.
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
        // A fresh result is built here, so refused values noted before the failure are dropped
        // with the partial read.
        return {nullptr, QString::fromUtf8(error.what()), {}};
    }
}

QList<LabelNodePtr> LabelTemplateStorage::labelNodes() const
{
    QList<LabelNodePtr> result;
    for (const NodePtr &node : templates) {
        // Nodes of other types are skipped, so an index into this list need not match one into
        // `templates`.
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
        // The column index is checked at both ends: in a row of 3 cells, index 2 is taken and
        // index 3 leaves the value alone.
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
    if (kept.isEmpty())
        return json;
    Json &nodes = json["templates"];
    if (!kept.nodeMembers.isEmpty()) {
        // Record `at` is taken to belong to templates[at], which holds only while toJson writes
        // the nodes one for one and in order. This must come before the unknown nodes are merged
        // in, since they shift the positions.
        for (qsizetype at = 0; at < templates.size() && at < qsizetype(nodes.size()); ++at) {
            if (const auto members = kept.nodeMembers.constFind(templates[at]->key); members != kept.nodeMembers.cend())
                KeptMembers::putBack(nodes[size_t(at)], **members);
        }
    }
    if (!kept.unknownNodes.isEmpty()) {
        const std::vector<qsizetype> places = kept.places(templates);
        // Group g holds the records that follow g known nodes, hence one group more than there are
        // nodes. With nodes A, B and an unknown X after A, X lands in group 1 and the merged list
        // is A, X, B.
        std::vector<Json> groups(size_t(templates.size()) + 1, Json::array());
        for (qsizetype at = 0; at < kept.unknownNodes.size(); ++at)
            groups[size_t(places[size_t(at)])].push_back(*kept.unknownNodes[at].record);
        Json merged = std::move(groups[0]);
        for (size_t at = 0; at < nodes.size(); ++at) {
            merged.push_back(std::move(nodes[at]));
            for (Json &record : groups[std::min(at + 1, groups.size() - 1)])
                merged.push_back(std::move(record));
        }
        // `nodes` is a reference into `json`, so this assignment replaces the list in the document
        // itself.
        nodes = std::move(merged);
    }
    if (kept.schemaMembers)
        KeptMembers::putBack(json["schema"], *kept.schemaMembers);
    if (kept.documentMembers)
        KeptMembers::putBack(json, *kept.documentMembers);
    return json;
}

std::vector<qsizetype> LabelDocumentKept::places(const QList<NodePtr> &nodes) const
{
    // Each goes back after the node it followed; when that one is gone, after as many as stood before it.
    QHash<QString, qsizetype> positions;
    positions.reserve(nodes.size());
    for (qsizetype at = 0; at < nodes.size(); ++at)
        positions.insert(nodes[at]->key, at);
    std::vector<qsizetype> result;
    result.reserve(size_t(unknownNodes.size()));
    for (const Node &unknown : unknownNodes) {
        // An empty anchor means the very start, even when nodes have since been added there. An
        // anchor now at index 0 gives 1. When the anchor is gone, its old count is clamped: before
        // = 3 among 2 remaining nodes gives 2. Results thus lie in 0 to nodes.size(), the range
        // callers size their groups for.
        if (unknown.after.isEmpty())
            result.push_back(0);
        else if (const auto found = positions.constFind(unknown.after); found != positions.cend())
            result.push_back(*found + 1);
        else
            result.push_back(std::min(qsizetype(std::max(unknown.before, 0)), nodes.size()));
    }
    return result;
}

// Walks the written list once, comparing unknown records with the kept ones and moving known
// records into a new list. `templates` is replaced only at the end, but records are moved out of
// it on the way, so after a false answer its content can no longer be relied on.
bool LabelDocumentKept::takeOut(Json &templates, const QList<NodePtr> &nodes,
                                const std::function<Json(const NodePtr &node)> &written) const
{
    // This count also guards the walk below: it takes one entry for each node and each unknown
    // record, so templates[next++] stays in range.
    if (!templates.is_array() || templates.size() != size_t(nodes.size() + unknownNodes.size()))
        return false;
    const std::vector<qsizetype> at = places(nodes);
    // Plain pointers to records owned by unknownNodes, valid for the length of this call.
    std::vector<std::vector<const Json *>> groups(size_t(nodes.size()) + 1);
    for (qsizetype index = 0; index < unknownNodes.size(); ++index)
        groups[size_t(at[size_t(index)])].push_back(unknownNodes[index].record.get());
    Json known = Json::array();
    // The JSON type has no reserve of its own, so it is called on the array inside.
    known.get_ref<Json::array_t &>().reserve(size_t(nodes.size()));
    size_t next = 0;
    // Runs one past the last node, because the final group stands behind it; the break then stops
    // before nodes[slot] is read. For A, X, B: slot 0 takes A, slot 1 matches X and takes B, slot
    // 2 finds an empty group and ends.
    for (qsizetype slot = 0; slot <= nodes.size(); ++slot) {
        for (const Json *record : groups[size_t(slot)]) {
            if (templates[next++] != *record)
                return false;
        }
        if (slot == nodes.size())
            break;
        Json &record = templates[next++];
        if (const auto members = nodeMembers.constFind(nodes[slot]->key); members != nodeMembers.cend()) {
            // The node's record as the save wrote it is the measure for which members were added
            // to this one.
            if (!KeptMembers::takeOut(record, written(nodes[slot]), **members))
                return false;
        }
        known.push_back(std::move(record));
    }
    templates = std::move(known);
    return true;
}

LabelTemplateStoragePtr LabelTemplateStorage::copy(bool isModel) const
{
    auto result = std::make_shared<LabelTemplateStorage>();
    result->schema_ = schema_.copy();
    result->kept = kept;
    for (const auto &node : labelNodes()) {
        // The twin keeps its key, because kept members and the places of unknown nodes are looked
        // up by key when the copy is saved.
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
        // Without a row document, or without a node of the same key in it, the twin keeps the
        // value it was copied with.
        if (takeValues && row) {
            for (const auto &rowNode : row->labelNodes()) {
                if (rowNode->key != node->key)
                    continue;
                twin->setVarValue(rowNode->varValue());
                // The row's node is disposed once its value has been read. `row` being a pointer
                // to const does not prevent this, since the constness does not reach the nodes its
                // list points to.
                rowNode->dispose();
                break;
            }
        }
        // Every twin is disposed here, where copy() leaves that to isModel.
        twin->dispose();
        result->templates.append(twin);
    }
    return result;
}
