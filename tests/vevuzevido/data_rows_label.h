// A small label with bound text nodes and its bound columns, for the data-row tests.
#pragma once

#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"

#include <gtest/gtest.h>

// A 50 x 30 mm label with a text node "name" bound to the variable fed by column 1 ("Product"), a
// text node "free" bound to a variable no column feeds, and a plain text node "plain".
struct DataRowsLabel {
    std::unique_ptr<MivoraController> controller;
    // The node as first put on the canvas. After rows are loaded or switched the canvas may hold
    // other objects, so such tests look the node up again with canvasNode().
    std::shared_ptr<MvTextNode> name;

    DataRowsLabel()
    {
        MivoraControllerArgs args;
        args.size = QSizeF(50, 30);
        controller = std::make_unique<MivoraController>(args);
        name = boundText(QStringLiteral("name"), QStringLiteral("Product"), QStringLiteral("canvas name"), {10, 10});
        controller->add(name);
        controller->add(boundText(QStringLiteral("free"), QStringLiteral("Lot"), QStringLiteral("canvas lot"), {10, 40}));
        controller->add(std::make_shared<MvTextNode>(QStringLiteral("plain"), std::nullopt, QPointF(10, 70),
                                                     QStringLiteral("Plain"), 12, 0));
        // A link ties a variable to the keys of the nodes that show it. "Lot" has its link too,
        // but columns() has no column for it, so "free" keeps its canvas value.
        controller->variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("Product"), QStringList{"name"}),
                                     std::make_shared<LvVariableLink>(QStringLiteral("Lot"), QStringList{"free"})};
    }

    static std::shared_ptr<MvTextNode> boundText(const QString &key, const QString &variable, const QString &value,
                                                 QPointF at)
    {
        // The node's own text is "Text" and its variable value is another string, so a test can
        // tell which one it has read.
        MvTextNodeArgs args;
        args.variable = variable;
        args.varValue = value;
        return std::make_shared<MvTextNode>(key, std::nullopt, at, QStringLiteral("Text"), 12, 0, args);
    }

    // Column 0 feeds nothing, column 1 feeds "Product".
    static LvExcelEntityPtr columns()
    {
        auto excel = std::make_shared<LvExcelEntity>();
        excel->fileName = QStringLiteral("rows.csv");
        excel->headers = {LvExcelHeader{.columnIdx = 0, .header = QStringLiteral("Code"), .variable = std::nullopt},
                          LvExcelHeader{.columnIdx = 1, .header = QStringLiteral("Name"), .variable = QStringLiteral("Product")}};
        return excel;
    }

    // importExcel only makes the documents, and importVariableStorages puts them on the
    // controller. A failed import is reported and goes on as an empty list, which changes nothing.
    // The returned list holds the stored documents themselves.
    QList<LabelTemplateStoragePtr> load(const QList<QStringList> &rows)
    {
        const auto storages = controller->importExcel(columns(), rows);
        EXPECT_TRUE(storages.has_value());
        controller->importVariableStorages(storages.value_or(QList<LabelTemplateStoragePtr>()));
        return controller->variableStorages.toList();
    }

    // A missing node is recorded as a test failure, so its nullopt is not taken for a node without
    // a value.
    static std::optional<QString> valueOf(const LabelTemplateStoragePtr &storage, const QString &key)
    {
        for (const LabelNodePtr &node : storage->labelNodes()) {
            if (node->key == key)
                return node->varValue();
        }
        ADD_FAILURE() << "no node " << key.toStdString();
        return std::nullopt;
    }
    // Gives null both for an unknown key and for a node that is not a text node.
    std::shared_ptr<MvTextNode> canvasNode(const QString &key) const
    {
        for (const NodePtr &node : controller->nodes) {
            if (node->key == key)
                return std::dynamic_pointer_cast<MvTextNode>(node);
        }
        return nullptr;
    }
};
