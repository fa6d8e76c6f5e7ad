/*
 * Follows nodes from their stored code to the editor: which records become real nodes, how the
 * text adapter creates and names new ones, and how panel edits and canvas presses reach the
 * controller. Records are dispatched on the exact code, and what has no reader becomes an
 * UnknownNode instead of failing. The adapter tests share a controller whose postponed work is
 * thrown away, so each result is there as soon as the call returns. Edits go straight into the
 * selected nodes, and a separate adapter call then repaints and records the undo step.
 */
#include "doc_test_node.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/unknown_node.h"
#include "label_document/entity/label_template_storage.h"
#include "vevuzevido/entity/mv_text_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_shape_node.h"
#include "label_document/nodes/mv_text_node.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>

using Json = nlohmann::ordered_json;

// The code and id are the only parts that vary, so when two of these records load differently, the
// code is the reason.
static Json textRecord(const char *code, const char *id)
{
    return Json{{"size", {{"width", 40.0}, {"height", 20.0}}},
                {"offset", {{"x", 0.0}, {"y", 0.0}}},
                {"allow_resize", true},
                {"allow_move", true},
                {"id", id},
                {"code", code},
                {"italic", false},
                {"bold", false},
                {"reverse", false},
                {"text", "x"}};
}

static std::unique_ptr<MivoraController> adapterController(QSizeF mm = {40, 30})
{
    MivoraControllerArgs args;
    args.size = mm;
    args.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    auto controller = std::make_unique<MivoraController>(args);
    // The deferrer drops every callback it is given, so nothing the controller postpones through
    // it runs during or after a test.
    controller->setDeferrer([](int, std::function<void()>) {});
    return controller;
}

// Gives null if the controller's adapter for text is of another class; the tests use the result
// without checking.
static std::shared_ptr<MvTextAdapter> textAdapter(const MivoraController &controller)
{
    return std::dynamic_pointer_cast<MvTextAdapter>(controller.adapterOfCode(NodeCode::text));
}

TEST(MvNodeHelpersTest, DispatchesOnTheExactCodeAndLoadsOnlyEditorKinds)
{
    const auto read = [](const char *code) { return MvNodeHelpers::fromJson(textRecord(code, "n")); };
    EXPECT_TRUE(std::dynamic_pointer_cast<MvTextNode>(read("text")));
    // "Text" is here because the match is case sensitive. The others are codes that the editor
    // does not load, and the last one is not a code at all.
    for (const char *other : {"Text", "rectangle", "circle", "star", "triangle", "spiral", "frame", "graffiti",
                              "interactive_image", "lock_field", "unknown", "no such kind"})
        EXPECT_TRUE(std::dynamic_pointer_cast<UnknownNode>(read(other))) << other;
    // Even a record with nothing but an id gives an UnknownNode and does not throw.
    EXPECT_TRUE(std::dynamic_pointer_cast<UnknownNode>(MvNodeHelpers::fromJson(Json{{"id", "n"}})));

    // A shape is stored as "path" and loads as a shape; the same record under "rectangle" never does,
    // and no reader can be installed for it.
    Json shape = Json::parse(R"({"size":{"width":45.0,"height":30.0},"offset":{"x":1.0,"y":2.0},
        "allow_resize":true,"allow_move":true,"code":"path","type":"rectangle","id":"c"})");
    EXPECT_TRUE(std::dynamic_pointer_cast<MvShapeNode>(MvNodeHelpers::fromJson(shape)));
    // Only the code and id change, so the differing result cannot come from the other fields. Its
    // type is still "rectangle", which shows that the code decides and not the type.
    Json rectangle = shape;
    rectangle["code"] = "rectangle";
    rectangle["id"] = "b";
    EXPECT_TRUE(std::dynamic_pointer_cast<UnknownNode>(MvNodeHelpers::fromJson(rectangle)));
    // Registration reports failure through its return value, and the check after it confirms that
    // no reader was left behind.
    EXPECT_FALSE(MvNodeHelpers::registerReader(NodeCode::rectangle, &DocTestNode::read));
    EXPECT_FALSE(MvNodeHelpers::hasReader(NodeCode::rectangle));

    // Loading a document drops what could not be read; undo snapshots keep it (see the controller).
    Json document = Json::parse(R"({"schema": {"size": {"width": 120.0, "height": 90.0}, "scale": 3.0,
        "circular": false, "quarter_turns": 0, "background_image": null, "background_color": 4294967295,
        "version": "004", "device": "windows"}, "templates": []})");
    // Four records go in, in the order a, b, c, d. The unreadable a and b are dropped, and c and d
    // keep their order.
    document["templates"].push_back(textRecord("Text", "a"));
    document["templates"].push_back(rectangle);
    document["templates"].push_back(shape);
    document["templates"].push_back(textRecord("text", "d"));
    const LabelDocumentRead loaded = LabelTemplateStorage::read(document);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    ASSERT_EQ(loaded.storage->templates.size(), 2);
    EXPECT_EQ(loaded.storage->templates[0]->key, "c");
    EXPECT_EQ(loaded.storage->templates[1]->key, "d");

    auto controller = adapterController();
    // The same "Text" record that was dropped from the document above is kept here as an
    // UnknownNode, so undoing cannot lose a node that the editor cannot read.
    controller->applyChangesStack(QString::fromStdString(Json::array({textRecord("Text", "a")}).dump()));
    ASSERT_EQ(controller->nodes.size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<UnknownNode>(controller->nodes.front()));
}

// A label height in millimetres and the font size a new text must get on it.
struct FontSizeCase {
    double heightMm;
    double fontSize;
};

TEST(MvTextAdapterTest, NewTextTakesItsSizeFromTheLabelAndAFreeName)
{
    // The sizes fit a tenth of the height, rounded and held between 3 and 300: 125 gives 12.5 and
    // becomes 13, 20 gives 2 and is raised to 3, and 3500 gives 350 and is cut to 300. The width
    // stays at 50, so the 125 and 3500 rows also show that the height counts and not the shorter
    // side.
    for (const FontSizeCase c : {FontSizeCase{40, 4}, {20, 3}, {3500, 300}, {30, 3}, {125, 13}}) {
        auto controller = adapterController({50, c.heightMm});
        auto node = textAdapter(*controller)->createNode(*controller, {.code = NodeCode::text}, {5, 6}, QStringLiteral("k")).result();
        auto text = std::dynamic_pointer_cast<MvTextNode>(node);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->fontSize, c.fontSize) << c.heightMm;
        EXPECT_EQ(text->key, "k");
        EXPECT_EQ(text->offset(), QPointF(5, 6));
        EXPECT_EQ(text->textStyleHeight, 0.2);
        EXPECT_EQ(text->text(), osTr(QStringLiteral("text_double_input")));
    }

    auto controller = adapterController();
    const auto adapter = textAdapter(*controller);
    // The mouse position is in view coordinates, so the canvas point is mapped through the
    // transform first. The new node must then land on (30, 15) in canvas points.
    controller->mousePosition = controller->transform().map(QPointF(30, 15));
    QStringList labels;
    // All three nodes stay in the editor, so each new name must avoid those already taken: "Text",
    // then "Text1", then "Text2".
    for (int i = 0; i < 3; ++i) {
        const LabelNodePtr node = adapter->addNode(*controller, {.code = NodeCode::text}).result();
        ASSERT_TRUE(node);
        labels.append(node->label.value_or(QString()));
        // The new node alone is selected and edited by the panel.
        EXPECT_EQ(controller->selection(), QList<NodePtr>{node});
        ASSERT_TRUE(adapter->nodes());
        EXPECT_EQ(adapter->nodes()->size(), 1);
        EXPECT_EQ(node->offset(), QPointF(30, 15));
    }
    EXPECT_EQ(labels, (QStringList{"Text", "Text1", "Text2"}));
}

// A callback given to the adapter supplies the node in place of the adapter's own. It returns a
// DocTestNode, which the adapter would not build itself, and that same object must end up in the
// controller.
TEST(MvTextAdapterTest, TheHostsNodeComesFirst)
{
    auto controller = adapterController();
    auto hostNode = std::make_shared<DocTestNode>(NodeCode::text, QSizeF(10, 10), LabelNodeArgs{.key = QStringLiteral("host")},
                                                  QStringLiteral("h"));
    MvTextAdapter adapter([&](MvBaseAdapter &, MivoraController &, QPointF, const WillNewNodeInfo &) {
        return QtFuture::makeReadyFuture(LabelNodePtr(hostNode));
    });
    EXPECT_EQ(adapter.addNode(*controller, {.code = NodeCode::text}).result(), hostNode);
    EXPECT_EQ(controller->nodes.size(), 1);
}

TEST(MvBaseAdapterTest, OnePanelEditIsOneUndoStep)
{
    auto controller = adapterController();
    const auto adapter = textAdapter(*controller);
    auto a = std::make_shared<MvTextNode>(QStringLiteral("a"), std::nullopt, QPointF(), QStringLiteral("A"), 12, 0);
    auto b = std::make_shared<MvTextNode>(QStringLiteral("b"), std::nullopt, QPointF(), QStringLiteral("B"), 12, 0);
    controller->addAll({a, b}, false);
    // Started after the nodes are added, so that adding them does not count as an undo step and
    // canUndo is false until an edit is recorded.
    controller->initNodesStack();
    QSignalSpy repaints(controller.get(), &MivoraController::changed);

    // Nothing edited: nothing happens.
    adapter->updateSelectNode({.controller = controller.get()});
    // An explicit empty list is tried as well as the adapter's starting state; neither may repaint
    // or record a step.
    adapter->selectedNodes = QList<LabelNodePtr>{};
    adapter->updateSelectNode({.controller = controller.get()});
    EXPECT_FALSE(controller->nodesStack.canUndo());
    EXPECT_EQ(repaints.size(), 0);

    controller->setSelection(OrderedKeySet(QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    adapter->selectedNodes = controller->curAdapter().nodes;
    // Changing the selection may itself have repainted, so the count restarts before the edit
    // under test.
    repaints.clear();
    const QList<std::shared_ptr<MvTextNode>> edited = adapter->nodes().value();
    ASSERT_EQ(edited.size(), 2);
    for (const auto &node : edited)
        node->bold = true;
    // With addChange off the edit shows at once but is not recorded, which gives one repaint and
    // still nothing to undo.
    adapter->updateSelectNode({.controller = controller.get(), .addChange = false});
    EXPECT_EQ(repaints.size(), 1);
    EXPECT_FALSE(controller->nodesStack.canUndo());

    // Found through the scope when no controller is given is covered by MvUtils; here: one step for two nodes.
    for (const auto &node : edited)
        node->italic = true;
    adapter->updateSelectNode({.controller = controller.get()});
    EXPECT_TRUE(controller->nodesStack.canUndo());
    // A single undo empties the stack, so the change to two nodes made one step and the earlier
    // bold edit had added none.
    controller->undo();
    EXPECT_FALSE(controller->nodesStack.canUndo());
}

// A pending node survives a secondary press and is used up by the first primary one.
TEST(MvTextAdapterTest, ACanvasPressCreatesThePendingNodeUnlessItIsASecondaryPress)
{
    auto controller = adapterController();
    controller->willNewNode = WillNewNodeInfo{.code = NodeCode::text};
    const QPointF where = controller->transform().map(QPointF(10, 10));
    controller->mousePosition = where;
    QMouseEvent right(QEvent::MouseButtonPress, where, where, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // False means that the press was not used to create a node; the controller only notes that the
    // button is down and keeps the pending request.
    EXPECT_FALSE(controller->onCanvasPointerDownCustom(right));
    EXPECT_TRUE(controller->secondaryButtonDown);
    EXPECT_TRUE(controller->nodes.isEmpty());
    EXPECT_TRUE(controller->willNewNode);

    QMouseEvent left(QEvent::MouseButtonPress, where, where, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The same point with the left button creates the node and clears the request, so a further
    // press would not add a second one.
    EXPECT_TRUE(controller->onCanvasPointerDownCustom(left));
    EXPECT_EQ(controller->nodes.size(), 1);
    EXPECT_FALSE(controller->willNewNode);
}
