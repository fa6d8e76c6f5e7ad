// A minimal concrete label node for engine tests: a box of a given natural size that reads its own JSON.
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/label_json_util.h"

#include <QPainter>

#include <nlohmann/json.hpp>

// The sizes and counters are public so that a test can set or read them directly. They are not
// part of the JSON reader, so a node read back starts again with the defaults below.
class TestBoxNode : public LabelCanvasNode {
public:
    explicit TestBoxNode(std::optional<QSizeF> size = QSizeF(20, 10), const LabelNodeArgs &args = {},
                         NodeCode code = NodeCode::path)
        : LabelCanvasNode(code, size, args)
    {
    }

    // Differs from the constructor's default size of 20 by 10, so a test can tell the natural size
    // from the box's current one.
    QSizeF natural{30, 15};
    QSizeF minSize{9, 9};
    QSizeF maxSize{kInfiniteSize, kInfiniteSize};
    int initCalls = 0;
    int paints = 0;

    QSizeF bundleSize() const override { return natural; }
    QSizeF minBundleSize() const override { return minSize; }
    QSizeF maxBundleSize() const override { return maxSize; }
    QFuture<void> init() override
    {
        // Counts the call first, then leaves the work and the returned future to the base class.
        ++initCalls;
        return LabelCanvasNode::init();
    }
    void paint(QPainter &painter, const QSizeF &size) override
    {
        ++paints;
        // Fills from the origin, so the painter must already be moved to the node's place.
        painter.fillRect(QRectF(QPointF(0, 0), size), color());
    }
    nlohmann::ordered_json toJson() const override { return basicJson(); }

    // Reads back what toJson wrote, the way the editor's readers do.
    static std::shared_ptr<TestBoxNode> fromJson(const nlohmann::ordered_json &json)
    {
        // Arguments not read here, such as ratioBox and variable, keep their defaults.
        LabelNodeArgs args;
        args.key = LabelJsonUtil::readKey(json);
        args.offset = LabelJsonUtil::readOffset(json);
        args.angle = LabelJsonUtil::readAngle(json);
        args.lock = LabelJsonUtil::readLock(json);
        args.color = LabelJsonUtil::readColor(json);
        args.quarterTurns = LabelJsonUtil::readQuarterTurns(json);
        args.clipBehavior = LabelJsonUtil::readClip(json);
        args.label = LabelJsonUtil::readText(json, "label");
        // A missing flag means the node may be moved or resized.
        args.allowMove = LabelJsonUtil::readBool(json, "allow_move").value_or(true);
        args.allowResize = LabelJsonUtil::readBool(json, "allow_resize").value_or(true);
        const auto code = LabelJsonUtil::readEnum<NodeCode>(LabelJsonUtil::readText(json, "code"));
        // A code name that matches no enum value gives an unknown node, not the constructor's
        // default of path.
        return std::make_shared<TestBoxNode>(LabelJsonUtil::readSize(json), args, code.value_or(NodeCode::unknown));
    }
};
