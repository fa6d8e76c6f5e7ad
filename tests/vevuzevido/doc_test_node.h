// A minimal text-coded node for document and controller tests: the common keys plus "text".
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/label_json_util.h"
#include "label_document/entity/mv_node_helpers.h"

#include <nlohmann/json.hpp>

class DocTestNode : public LabelCanvasNode {
public:
    DocTestNode(NodeCode code, std::optional<QSizeF> size, const LabelNodeArgs &args, QString text)
        : LabelCanvasNode(code, size, args), text(std::move(text))
    {
    }

    QString text;

    bool canLinkVariable() const override { return code() == NodeCode::text || code() == NodeCode::barcode; }
    QSizeF bundleSize() const override { return {40, 20}; }
    void paint(QPainter &, const QSizeF &) override {}
    nlohmann::ordered_json toJson() const override
    {
        auto json = basicJson();
        json["text"] = text.toStdString();
        return json;
    }
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override
    {
        LabelNodeArgs a = argsOf(*this);
        a.key = args.key;
        a.offset = args.offset.value_or(offset() + QPointF(10, 10));
        auto twin = std::make_shared<DocTestNode>(code(), size, a, text);
        twin->setVariable(variable());
        twin->setVarValue(varValue());
        return twin;
    }

    static LabelNodeArgs argsOf(const DocTestNode &node)
    {
        LabelNodeArgs a;
        a.allowMove = node.allowMove;
        a.allowResize = node.allowResize;
        a.angle = node.angle;
        a.clipBehavior = node.clipBehavior;
        a.color = node.color();
        a.label = node.label;
        a.lock = node.lock;
        a.quarterTurns = node.quarterTurns;
        a.ratioBox = node.ratioBoxSetting;
        a.refkey = node.refkey;
        a.variable = node.variable();
        a.varValue = node.varValue();
        return a;
    }

    static LabelNodePtr read(const nlohmann::ordered_json &json)
    {
        LabelNodeArgs a = MvNodeHelpers::readCommonArgs(json, true);
        a.ratioBox = LabelJsonUtil::readBool(json, "ratio_box").value_or(false);
        a.refkey = LabelJsonUtil::readText(json, "refkey");
        a.variable = LabelJsonUtil::readText(json, "variable");
        a.varValue = LabelJsonUtil::readText(json, "var_value");
        const auto code = LabelJsonUtil::readEnum<NodeCode>(LabelJsonUtil::readText(json, "code"));
        return std::make_shared<DocTestNode>(code.value_or(NodeCode::text), LabelJsonUtil::readSize(json), a,
                                             LabelJsonUtil::readText(json, "text").value_or(QString()));
    }

    // Installs this reader for the text and barcode codes for the lifetime of a test, then puts the
    // editor's own readers back.
    struct Readers {
        Readers()
            : text(MvNodeHelpers::registerReader(NodeCode::text, &DocTestNode::read)),
              barcode(MvNodeHelpers::registerReader(NodeCode::barcode, &DocTestNode::read))
        {
        }
        ~Readers()
        {
            MvNodeHelpers::registerReader(NodeCode::text, text);
            MvNodeHelpers::registerReader(NodeCode::barcode, barcode);
        }
        MvNodeHelpers::Reader text;
        MvNodeHelpers::Reader barcode;
    };
};
