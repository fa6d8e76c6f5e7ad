// Label nodes that copy themselves the way the editor's node classes do, and a node-library controller
// fixture for tests of the controller and of the label canvas around it.
#pragma once

#include "ostrel/label_canvas_controller.h"
#include "ostrel/test_box_node.h"

#include <gtest/gtest.h>

// A label node that copies itself the way the editor's node classes do.
class CopyableBox : public TestBoxNode {
public:
    using TestBoxNode::TestBoxNode;

    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args) const override
    {
        LabelNodeArgs copied;
        copied.key = args.key;
        copied.angle = angle;
        copied.lock = lock;
        copied.color = color();
        if (args.controller)
            copied.offset = defCopyOffset(*args.controller, args.controller->pasteCount);
        else
            copied.offset = args.offset.value_or(offset() + QPointF(10, 10));
        return std::make_shared<CopyableBox>(size, copied);
    }
};

inline std::shared_ptr<CopyableBox> copyable(const QString &key, QRectF rect, double angle = 0)
{
    LabelNodeArgs args;
    args.key = key;
    args.offset = rect.topLeft();
    args.angle = angle;
    return std::make_shared<CopyableBox>(rect.size(), args);
}

class LabelControllerTest : public testing::Test {
protected:
    std::unique_ptr<LabelCanvasController> make(QList<NodePtr> nodes, NodeClipboard clipboard = {})
    {
        LabelCanvasController::Args args;
        args.nodes = std::move(nodes);
        args.size = QSizeF(100, 50);
        args.unitScale = 2; // a 200 x 100 point label
        args.arrowStep = 2;
        args.copyNodes = std::move(clipboard);
        auto controller = std::make_unique<LabelCanvasController>(args);
        // Recording 500 ms after add runs at once here.
        controller->setDeferrer([](int, std::function<void()> action) { action(); });
        return controller;
    }
    QPointF offsetOf(LabelCanvasController &c, const QString &key) { return c.getNode(key)->offset(); }
};
