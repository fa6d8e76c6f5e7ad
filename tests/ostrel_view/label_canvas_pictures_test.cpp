// The label canvas copies each node from a picture kept between paints: every way the editor changes a
// node's look gets that node drawn again after the notification, and the nodes left alone are copied.
#include "ostrel/label_canvas_controller.h"
#include "ostrel/line_node.h"
#include "ostrel/lv_text_node.h"
#include "ostrel/shape_node.h"
#include "ostrel_view/label_canvas.h"
#include "ostrel_view/label_canvas_frame_builders.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <optional>

namespace {

// Counts how often a node kind draws its content.
template <class Kind>
class Counted : public Kind {
public:
    using Kind::Kind;
    int paints = 0;

    void paint(QPainter &painter, const QSizeF &size) override
    {
        ++paints;
        Kind::paint(painter, size);
    }
};

struct Scene {
    std::shared_ptr<Counted<ShapeNode>> shape = std::make_shared<Counted<ShapeNode>>(
        ShapeNodeArgs{.fill = true}, QSizeF(40, 24), LabelNodeArgs{.key = "shape", .offset = QPointF(20, 20)});
    std::shared_ptr<Counted<LineNode>> line = std::make_shared<Counted<LineNode>>(
        LineNodeArgs{.width = 60, .thickness = 2}, LabelNodeArgs{.key = "line", .offset = QPointF(20, 80)});
    std::shared_ptr<Counted<LvTextNode>> text = std::make_shared<Counted<LvTextNode>>(
        QStringLiteral("Label"), TextNodeStyle{.fontSize = 12, .lvFontFamily = nullptr}, std::nullopt,
        LabelNodeArgs{.key = "text", .offset = QPointF(20, 140)});
    std::unique_ptr<LabelCanvasController> controller;
    std::unique_ptr<LabelCanvas> canvas;
    QImage target{640, 400, QImage::Format_ARGB32_Premultiplied};

    Scene()
    {
        LabelCanvasController::Args args;
        args.nodes = {shape, line, text};
        args.size = QSizeF(100, 60);
        args.unitScale = 3;
        args.backgroundColor = QColor(Qt::white);
        controller = std::make_unique<LabelCanvasController>(args);
        canvas = std::make_unique<LabelCanvas>(controller.get(), LabelCanvasFrameBuilders::backgroundBuilder(),
                                               LabelCanvasFrameBuilders::nodeDecoration(),
                                               LabelCanvasFrameBuilders::rulerLabelBuilder(false));
        canvas->resize(target.size());
        controller->viewportSize = QSizeF(target.size());
    }

    // Paints the whole canvas; answers {shape, line, text} draws.
    QList<int> paint()
    {
        shape->paints = line->paints = text->paints = 0;
        QPainter painter(&target);
        canvas->paintCanvas(painter);
        return {shape->paints, line->paints, text->paints};
    }
    // Paints until every node is copied from its picture (the zoom settled, the preparations finished).
    bool settle()
    {
        return waitUntil([&] { return paint() == QList<int>({0, 0, 0}); });
    }
    QColor shownAt(const InfiniteCanvasNode &node) const
    {
        return target.pixelColor(controller->transform().map(node.rect().center()).toPoint());
    }
};

} // namespace

TEST(LabelCanvasPictures, EveryWayOfEditingANodeDrawsItAgainAndOnlyIt)
{
    struct Case {
        const char *name;
        int edited; // 0 shape, 1 line, 2 text
        std::function<void(Scene &)> edit;
        std::optional<QColor> shapeCentre = std::nullopt; // what the shape shows afterwards
    };
    const QList<Case> cases = {
        {"colour through the node's setter", 0,
         [](Scene &s) {
             s.shape->setColor(Qt::red);
             s.controller->notifyListeners();
         },
         QColor(Qt::red)},
        {"thickness written by a panel", 1,
         [](Scene &s) {
             s.line->thickness = 6;
             s.controller->editChildren({s.line}, false);
         }},
        {"text colour written by a panel", 2,
         [](Scene &s) {
             s.text->textColor = Qt::red;
             s.controller->editChildren({s.text}, false);
         }},
        {"text told by the node itself", 2,
         [](Scene &s) {
             s.text->setText(QStringLiteral("Other"));
             s.text->notifyListeners();
         }},
        // Selected nodes are written without a word (keys, menus): the picture is made again once let go,
        // even when no paint came between.
        {"written while selected, let go before a paint", 0,
         [](Scene &s) {
             s.controller->select(QStringLiteral("shape"));
             s.shape->fill = false;
             s.controller->deselectAll();
         },
         QColor(Qt::white)},
        {"written while selected and painted, then let go", 1,
         [](Scene &s) {
             s.controller->select(QStringLiteral("line"));
             s.paint();
             s.line->thickness = 6;
             s.controller->deselectAll();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        ASSERT_TRUE(scene.settle());
        EXPECT_EQ(scene.shownAt(*scene.shape), QColor(Qt::black));

        c.edit(scene);
        const QList<int> drawn = scene.paint();
        for (int i = 0; i < 3; ++i) {
            if (i == c.edited)
                EXPECT_GE(drawn[i], 1) << "the edited node is drawn again";
            else
                EXPECT_EQ(drawn[i], 0) << "node " << i << " is copied from its picture";
        }
        EXPECT_TRUE(scene.settle());
        if (c.shapeCentre) {
            EXPECT_EQ(scene.shownAt(*scene.shape), *c.shapeCentre) << "the new look is what stays shown";
        }
    }
}

TEST(LabelCanvasPictures, ANotificationDrawsOnlyTheNodesItChanged)
{
    Scene scene;
    ASSERT_TRUE(scene.settle());
    scene.controller->notifyListeners();
    EXPECT_EQ(scene.paint(), QList<int>({0, 0, 0}));
    // A selected node is drawn directly; the others are still copied.
    scene.controller->select(QStringLiteral("line"));
    EXPECT_EQ(scene.paint(), QList<int>({0, 1, 0}));
    scene.controller->deselectAll();
    ASSERT_TRUE(scene.settle());

    // Every node's own words follow the language.
    const QLocale before = scene.controller->locale();
    scene.controller->setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(scene.paint(), QList<int>({1, 1, 1}));
    scene.controller->setLocale(before);
}
