/*
 * Checks text nodes first as data and then as something edited on a live canvas. The data tests
 * read JSON records, strictly and with defaults, write them back and copy nodes with and without
 * an editor. The editing tests share a fixture with a controller, one node and a shown canvas, and
 * drive it with real mouse and key events or straight through the controller. An edit runs from a
 * double click, through a text field laid over the node, to one undo step once the editing ends.
 */
#include "ostrel_view/label_canvas.h"
#include "ostrel/label_json_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/nodes/text_node_field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Trims the file, so a final line break in the fixture does not upset the byte comparison. A file
// that does not open is reported under its name.
static QByteArray textFixture(const char *name)
{
    QFile file(QStringLiteral(VEVUZEVIDO_FIXTURES) + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

static Json minimalText()
{
    // Holds just the eight keys the reader demands, so leaving out any one of them must make it
    // fail. The sizes and offsets are written with a decimal point because the reader tells whole
    // numbers from floating-point ones.
    return Json::parse(R"({"size": {"width": 40.0, "height": 20.0}, "offset": {"x": 1.0, "y": 2.0},
        "allow_resize": true, "allow_move": true, "italic": false, "bold": false, "reverse": false, "text": "x"})");
}

TEST(MvTextNodeTest, GoldenRecordIsWrittenBackByteForByte)
{
    const QByteArray golden = textFixture("text_node_golden.json");
    const auto node = MvTextNode::formJson(Json::parse(golden.toStdString()));
    EXPECT_EQ(QByteArray::fromStdString(node->toJson().dump()), golden);
    // A copy without an editor keeps everything but the id.
    auto copy = node->copy({.key = QStringLiteral("1700000000001")});
    EXPECT_EQ(QByteArray::fromStdString(copy->toJson().dump()), golden);
}

TEST(MvTextNodeTest, StrictReader)
{
    for (const char *required : {"italic", "bold", "reverse", "allow_resize", "allow_move", "offset", "size", "text"}) {
        Json record = minimalText();
        // Works on a fresh record, so only this one key is missing.
        record.erase(required);
        EXPECT_THROW(MvTextNode::formJson(record), JsonTypeError) << required;
    }
    Json record = minimalText();
    // A whole 12 is refused where 12.0 is accepted, although the two are equal as numbers.
    record["font_size"] = 12;
    EXPECT_THROW(MvTextNode::formJson(record), JsonTypeError);
    record["font_size"] = 12.0;
    EXPECT_EQ(MvTextNode::formJson(record)->fontSize, 12.0);

    // Defaults, and alignment and decoration spellings.
    const auto plain = MvTextNode::formJson(minimalText());
    EXPECT_EQ(plain->fontSize, 20.0);
    EXPECT_EQ(plain->textAlign, NodeTextAlign::left);
    EXPECT_EQ(plain->reverseTextColor, QColor::fromRgba(0xFFFFFFFF));
    EXPECT_EQ(plain->transformScaleX, 1.0);
    // The two spellings are treated differently: this alignment is not recognised and falls back
    // to left without an error, while the decoration below is read as underline.
    record["text_align"] = "Center";
    record["decoration"] = "UnderLine";
    const auto spelled = MvTextNode::formJson(record);
    EXPECT_EQ(spelled->textAlign, NodeTextAlign::left);
    EXPECT_EQ(spelled->decoration, NodeTextDecoration::underline);
}

TEST(MvTextNodeTest, CopiesThroughTheEditorAreNamedAndPlacedLikePastes)
{
    MivoraControllerArgs args;
    args.size = {40, 30};
    // Fixes the language, since the expected label contains the English word Copy and must not
    // depend on the machine.
    args.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    MivoraController controller(args);
    // Drops deferred callbacks, so no postponed work runs during the test.
    controller.setDeferrer([](int, std::function<void()>) {});
    auto source = std::make_shared<MvTextNode>(QStringLiteral("s"), QStringLiteral("Text"), QPointF(20, 20),
                                               QStringLiteral("abc"), 12, 0,
                                               MvTextNodeArgs{.color = QColor(Qt::blue), .textColor = QColor(Qt::red)});
    controller.add(source, false);

    auto first = controller.nodes.front();
    auto copy = std::dynamic_pointer_cast<MvTextNode>(source->copy({.key = QStringLiteral("c1"), .controller = &controller}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->label, "Text-Copy");
    EXPECT_EQ(copy->offset(), source->defCopyOffset(controller, controller.pasteCount));
    EXPECT_EQ(copy->color(), QColor(Qt::red));
    EXPECT_EQ(copy->textColor, QColor(Qt::red));
    // Once this copy is in the editor its label is taken, so the next copy has to be numbered.
    controller.add(copy, false);
    auto second = source->copy({.key = QStringLiteral("c2"), .controller = &controller});
    EXPECT_EQ(second->label, "Text-Copy1");

    // Pasting goes the same way.
    controller.setSelection(OrderedKeySet(QStringList{QStringLiteral("s")}));
    controller.copy(controller.selection());
    controller.paste();
    // The second copy was never added, so the nodes are the source, the first copy and the pasted
    // one, and the name Text-Copy1 was still free for the paste.
    ASSERT_EQ(controller.nodes.size(), 3);
    EXPECT_EQ(controller.nodes.back()->label, "Text-Copy1");

    // Without the editor: the given offset and the source's label.
    auto plain = source->copy({.key = QStringLiteral("p"), .offset = QPointF(1, 1)});
    EXPECT_EQ(plain->label, "Text");
    EXPECT_EQ(plain->offset(), QPointF(1, 1));
    Q_UNUSED(first);
}

class MvTextNodeEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MivoraControllerArgs args;
        args.size = {60, 40};
        controller = std::make_unique<MivoraController>(args);
        // Deferred work is dropped here too, so the tests see only what happens at once or through
        // the event loop.
        controller->setDeferrer([](int, std::function<void()>) {});
        node = std::make_shared<MvTextNode>(QStringLiteral("t"), QStringLiteral("Text"), QPointF(30, 30),
                                            QStringLiteral("Hello"), 12, 0);
        controller->add(node, false);
        // Comes after the node is added, so that undoing the first edit leads back to the node
        // with its original text.
        controller->initNodesStack();
        canvas = std::make_unique<LabelCanvas>(controller.get(), nullptr, nullptr, nullptr);
        canvas->resize(600, 450);
        canvas->show();
        // The text field can only get the keyboard focus inside an active window.
        QApplication::setActiveWindow(canvas.get());
        // Painting and running the events once lets the canvas settle before a test maps points
        // onto it.
        canvas->repaint();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The node and the canvas go first, while the controller that the canvas points to still
        // exists.
        node.reset();
        canvas.reset();
    }
    // Where a canvas point is on the view.
    QPoint onView(QPointF canvasPoint) const { return controller->transform().map(canvasPoint).toPoint(); }
    // repaint() draws at once; the events it leaves in the queue are then handled before the test
    // goes on.
    void paintAndSettle()
    {
        canvas->repaint();
        QCoreApplication::processEvents();
    }

    // The canvas only disposes the controller, so the test owns it; declared first, it outlives the view.
    std::unique_ptr<MivoraController> controller;
    std::shared_ptr<MvTextNode> node;
    std::unique_ptr<LabelCanvas> canvas;
};

TEST_F(MvTextNodeEditTest, DoubleClickEditsInPlaceAndAClickElsewhereEndsIt)
{
    // Worked out before the edit begins and used again below for the press that must not end it.
    const QPoint inside = onView(node->rect().center());
    QTest::mouseDClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, inside);
    ASSERT_TRUE(node->editing());
    EXPECT_EQ(controller->textNodeInEdit, node);
    EXPECT_TRUE(controller->keyboardShortcuts().isEmpty());
    paintAndSettle();
    QPlainTextEdit *field = TextNodeField::of(*node);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->parentWidget(), canvas.get());
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->toPlainText(), "Hello");
    // The field lies over the node, scaled with the canvas zoom.
    const QRectF shown(controller->transform().map(node->offset()), node->realSize() * controller->getScale());
    EXPECT_NEAR(field->geometry().left(), shown.left(), 1);
    EXPECT_NEAR(field->geometry().top(), shown.top(), 1);
    EXPECT_NEAR(field->geometry().height(), shown.height(), 1);
    EXPECT_NEAR(field->font().pixelSize(), 12 * controller->getScale(), 1);
    // The node's buttons are gone while it is edited and come back once the edit has ended.
    EXPECT_TRUE(node->buttonDecoration()->buildChildren(*controller, *node).empty());

    // Typing replaces the selected text.
    QTest::keyClicks(field, QStringLiteral("Bye"));
    EXPECT_EQ(node->text(), "Bye");

    // A press on the edited node keeps editing; a press elsewhere ends it and records the edit.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(node->editing());
    // The point lies in the corner of the view, away from the node.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(node->editing());
    EXPECT_FALSE(controller->textNodeInEdit);
    // The field is looked up only after the event loop has run, so that its removal may be
    // finished there.
    QCoreApplication::processEvents();
    EXPECT_FALSE(TextNodeField::of(*node));
    EXPECT_FALSE(node->buttonDecoration()->buildChildren(*controller, *node).empty());
    // The field lost the keyboard: the edit became one undo step.
    ASSERT_TRUE(controller->nodesStack.canUndo());
    controller->undo();
    // The text is read from the controller's records and not from the node held by the test,
    // because undo puts fresh nodes in place.
    EXPECT_EQ(MvTextNode::formJson(controller->nodesJson()[0])->text(), "Hello");
}

TEST_F(MvTextNodeEditTest, ABoundNodeEditsItsValueWhenItHasOne)
{
    node->setVariable(QStringLiteral("name"));
    node->setVarValue(QStringLiteral("Alice"));
    // Starts the edit through the controller directly, so this test does not depend on mouse
    // positions.
    controller->onDoubleTapDownNode(node);
    ASSERT_TRUE(TextNodeField::of(*node));
    EXPECT_EQ(TextNodeField::of(*node)->toPlainText(), "Alice");
    // A change in the field goes to the bound value and leaves the node's own text as it was.
    TextNodeField::of(*node)->setPlainText(QStringLiteral("Bob"));
    EXPECT_EQ(node->toJson()["var_value"], "Bob");
    EXPECT_EQ(node->toJson()["text"], "Hello");
    controller->endTextEdit();

    // Still bound, but without a value: now the field has to fall back to the node's own text.
    node->setVarValue(std::nullopt);
    controller->onDoubleTapDownNode(node);
    EXPECT_EQ(TextNodeField::of(*node)->toPlainText(), "Hello");
    controller->endTextEdit();
}
