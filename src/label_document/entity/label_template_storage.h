// One label document in memory: its schema and its nodes in z-order (first = bottom).
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/template_storage.h"
#include "label_document/entity/label_template_schema.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class LabelTemplateStorage;
using LabelTemplateStoragePtr = std::shared_ptr<LabelTemplateStorage>;

// A document as every entry taking one accepts it: JSON text, a decoded map or an in-memory document.
using LabelDocumentInput = std::variant<QByteArray, nlohmann::ordered_json, LabelTemplateStoragePtr>;

// The outcome of reading a document: the document, or the reason it could not be read.
struct LabelDocumentRead {
    LabelTemplateStoragePtr storage;
    QString error;
    // Values the document was read without (LabelTemplateSchema::fromJson).
    QStringList refused;
    explicit operator bool() const { return storage != nullptr; }
};

// What a document held that this version does not know, kept so that a save writes it back as it was read:
// members of the document, of its schema and of its known nodes (at every depth, as KeptMembers keeps them),
// whole nodes of unknown kinds, and a version newer than the one this version writes. Kept as read, never
// changed, so copies share it.
struct LabelDocumentKept {
    using Kept = std::shared_ptr<const nlohmann::ordered_json>;
    Kept documentMembers;
    Kept schemaMembers;
    // By node key.
    QHash<QString, Kept> nodeMembers;
    // A node of an unknown kind: its record, and the known node it followed (by key; empty at the start) with
    // the number of known nodes before it, for when that node is gone.
    struct Node {
        QString after;
        int before = 0;
        Kept record;
    };
    QList<Node> unknownNodes;

    bool isEmpty() const
    {
        return !documentMembers && !schemaMembers && nodeMembers.isEmpty() && unknownNodes.isEmpty();
    }

    // Where each node of an unknown kind goes among `nodes`: the number of them it follows.
    std::vector<qsizetype> places(const QList<NodePtr> &nodes) const;
    // The node list a save wrote from `nodes` with all this put back, as `nodes` alone write it: each node of an
    // unknown kind and each kept member taken out again. `written` gives a node's record as the save wrote it.
    // False when something kept is not in the list as it was kept, or the list does not fit the nodes.
    bool takeOut(nlohmann::ordered_json &templates, const QList<NodePtr> &nodes,
                 const std::function<nlohmann::ordered_json(const NodePtr &node)> &written) const;
};

class LabelTemplateStorage : public TemplateStorage {
public:
    LabelTemplateStorage() = default;

    const LabelTemplateSchema &schema() const override { return schema_; }
    LabelTemplateSchema &schema() { return schema_; }
    // The nodes that are label nodes, in order.
    QList<LabelNodePtr> labelNodes() const;

    // Reads "templates" (a list; nodes of unknown kinds are kept aside) and "schema" (a map). Throws
    // JsonTypeError for a value of the wrong kind, naming the node ("templates[3] text <id>: ...") or the schema.
    static LabelTemplateStoragePtr fromJson(const nlohmann::ordered_json &json, QStringList *refused = nullptr);
    // Decodes and reads a text, reads a map, or answers an in-memory document itself; never throws.
    static LabelDocumentRead read(const LabelDocumentInput &input);
    // The document as this version writes it, with everything kept from its read put back.
    QByteArray toJsonText() const;
    nlohmann::ordered_json toDocumentJson() const;
    // How many nodes of unknown kinds the read kept aside; they are written back, not shown.
    int droppedNodes() const { return int(kept.unknownNodes.size()); }

    // What the read did not know; a copy carries it.
    LabelDocumentKept kept;

    // Copies of every node (same key and offset) and a copy of the schema; a model copy's nodes have no
    // listeners and never notify anybody.
    LabelTemplateStoragePtr copy(bool isModel = true) const;
    // One data row's document: this document's schema and a copy of each node with the serial index
    // set; with takeValues, a node whose id is also in the row document takes that node's variable value.
    LabelTemplateStoragePtr copyWithVariable(const LabelTemplateStorage *row, int serialIndex, bool takeValues) const;
    // Puts one data row into the nodes as its print reads it: every node numbered by the row, every linked
    // node given its column's value; a column missing from a short row leaves the node's value.
    void fillWithRow(const QList<LvExcelHeader> &columns, const QStringList &row, int index);

private:
    LabelTemplateSchema schema_;
};
