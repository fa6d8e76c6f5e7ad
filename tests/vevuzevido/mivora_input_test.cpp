/*
 * Drives the label canvas with synthetic key and mouse events and checks what the controller and
 * the context menu make of them. A fixture builds a controller with two text nodes, puts a canvas
 * and its flyout target in a window, and offers helpers that send events straight to the canvas.
 * Events go in through the canvas; results are read back from the controller's nodes, selection,
 * undo stack and cursor, or from the rows of the open flyout. Canvas points must pass through
 * onView() before they serve as click positions. After an undo the tests look nodes up in
 * controller->nodes instead of using a and b.
 */
#include "design/fake_design_clock.h"
#include "doc_test_node.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/menu_flyout_sub_item_view.h"
#include "ostrel_view/label_canvas.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_pointer_cursor.h"
#include "vevuzevido/views/label_canvas_mous_right_items.h"
#include "vevuzevido/views/label_mouse_cursors.h"
#include "label_document/nodes/mv_text_node.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace mivora_input_test {

// A text node standing in for a table whose cell is edited in place.
class CellEditingNode : public MvTextNode {
public:
    using MvTextNode::MvTextNode;
    // Set by a test to pretend that a cell has the keyboard; with the node selected, the
    // controller then offers no shortcuts.
    bool cellEditing = false;
    bool editsInPlace() const override { return cellEditing; }
};

} // namespace mivora_input_test

using namespace mivora_input_test;

// Each test gets a fresh controller, window and pair of nodes, so undo counts and selections start
// from the same state.
class MivoraInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MivoraControllerArgs args;
        args.size = {60, 40};
        controller = std::make_unique<MivoraController>(args);
        // The deferrer takes a delay and a callback. This one drops the callback, so postponed
        // work never runs in the middle of a test.
        controller->setDeferrer([](int, std::function<void()>) {});
        a = std::make_shared<CellEditingNode>(QStringLiteral("a"), QStringLiteral("A"), QPointF(20, 20),
                                              QStringLiteral("Hello"), 12, 0);
        b = std::make_shared<MvTextNode>(QStringLiteral("b"), QStringLiteral("B"), QPointF(90, 60),
                                         QStringLiteral("Wide world"), 12, 0);
        // The order matters: a becomes nodes[0], the bottom of the z-order, and b becomes
        // nodes[1], the top. The tests rely on these indices.
        controller->add(a, false);
        controller->add(b, false);
        // Runs after both nodes are added, so that adding them does not count as undo steps: the
        // first move in a test is expected to bring the count to 1.
        controller->initNodesStack();
        window.resize(700, 520);
        canvas = new LabelCanvas(controller.get(), nullptr, nullptr, nullptr);
        target = LabelCanvasMousRightItems::createFlyoutTarget(*controller, canvas, &window);
        target->setGeometry(0, 0, 700, 520);
        window.show();
        QApplication::setActiveWindow(&window);
        // repaint() asks for painting at once, where update() would queue it; processEvents() then
        // delivers what showing the window has posted.
        canvas->repaint();
        QCoreApplication::processEvents();
    }

    // Sends one key event to the canvas; a held key repeats as press/release pairs flagged auto-repeat.
    void key(QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
    {
        // The event carries no text, so a binding has to be recognised by key and modifiers.
        // sendEvent() delivers it before returning and regardless of focus, so the effect can be
        // checked on the next line.
        QKeyEvent event(type, k, mods, QString(), autoRepeat);
        QApplication::sendEvent(canvas, &event);
    }
    void tap(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        key(QEvent::KeyPress, k, mods);
        key(QEvent::KeyRelease, k, mods);
    }
    // Mimics the event order Qt gives for a held key: with repeats = 3 that is one plain press,
    // three flagged release/press pairs and one plain release, eight events in all.
    void hold(Qt::Key k, int repeats, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        key(QEvent::KeyPress, k, mods);
        for (int i = 0; i < repeats; ++i) {
            key(QEvent::KeyRelease, k, mods, true);
            key(QEvent::KeyPress, k, mods, true);
        }
        key(QEvent::KeyRelease, k, mods);
    }
    // Maps a point in label coordinates to the canvas widget through the controller's current
    // transform, rounded to the nearest pixel.
    QPoint onView(QPointF canvasPoint) const { return controller->transform().map(canvasPoint).toPoint(); }
    FlyoutOverlay *overlay() const { return target->controller()->overlay(); }
    // Null when no flyout is open or when its content is not a menu, so ASSERT_TRUE(menu()) also
    // proves that a menu opened.
    FluentMenuFlyout *menu() const
    {
        return overlay() ? qobject_cast<FluentMenuFlyout *>(overlay()->content()) : nullptr;
    }
    // Flattens a menu into strings for comparison: a greyed "Paste" gives "Paste (off)", and a row
    // that is not a button, such as a separator, gives "--".
    QStringList rowTexts(FluentMenuFlyout *m) const
    {
        QStringList texts;
        for (int i = 0; i < m->rowCount(); ++i) {
            auto *row = qobject_cast<QAbstractButton *>(m->rowView(i));
            texts << (row ? row->text() + (row->isEnabled() ? "" : " (off)") : QStringLiteral("--"));
        }
        return texts;
    }
    // A click sent straight to the canvas, so no button state of an earlier gesture rides along.
    void click(Qt::MouseButton button, QPoint at)
    {
        const QPointF global = canvas->mapToGlobal(QPointF(at));
        // The last two button arguments are the button that changed and the buttons held
        // afterwards, so the press names the button twice and the release ends with none held.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
        // Lets anything the click has queued run before the caller looks at the result.
        QCoreApplication::processEvents();
    }
    void rightClick(QPoint at) { click(Qt::RightButton, at); }

    // The canvas only disposes the controller, so the test owns it; declared first, it outlives the view.
    std::unique_ptr<MivoraController> controller;
    QWidget window;
    LabelCanvas *canvas = nullptr;
    CustomFlyoutTargetBuilder *target = nullptr;
    // Kept in its concrete type so that a test can switch cellEditing. The controller shares the
    // object, which is why a move shows up in a->offset().
    std::shared_ptr<CellEditingNode> a;
    std::shared_ptr<MvTextNode> b;
};

TEST_F(MivoraInputTest, ArrowKeysMoveOnRepeatAndReleaseWithOneUndoStepPerBurst)
{
    controller->select("a");
    const QPointF start = a->offset();

    // The key down alone is swallowed: nothing moves.
    key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(a->offset(), start);
    key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(a->offset(), start + QPointF(3, 0)); // 1 mm at 3 points per mm
    EXPECT_EQ(controller->nodesStack.undoCount(), 1u);

    // Held: three repeats and the release move four times and leave one more undo step.
    hold(Qt::Key_Down, 3);
    // Four moves of 3 points make 12 downwards; the 3 to the right come from the single tap
    // before.
    EXPECT_EQ(a->offset(), start + QPointF(3, 12));
    EXPECT_EQ(controller->nodesStack.undoCount(), 2u);
    // One undo takes back the whole burst, all 12 points, and leaves the earlier tap in place.
    controller->undo();
    EXPECT_EQ(controller->nodes[0]->offset(), start + QPointF(3, 0));

    // Ctrl+arrow moves by 0.05 mm.
    controller->select("a");
    const QPointF before = controller->nodes[0]->offset();
    tap(Qt::Key_Left, Qt::ControlModifier);
    // 0.05 mm at 3 points per mm is 0.15 points, which has no exact binary form, hence the
    // tolerance.
    EXPECT_NEAR(controller->nodes[0]->offset().x(), before.x() - 0.15, 1e-9);

    // Nothing moves when only a locked node is selected, and no undo step is recorded.
    controller->nodes[0]->lock = true;
    // Recorded before the count is taken, so the change to the lock cannot be mistaken for a step
    // left by the arrow key.
    controller->addChangeStack(true);
    const size_t steps = controller->nodesStack.undoCount();
    const QPointF locked = controller->nodes[0]->offset();
    tap(Qt::Key_Up);
    EXPECT_EQ(controller->nodes[0]->offset(), locked);
    EXPECT_EQ(controller->nodesStack.undoCount(), steps);
}

TEST_F(MivoraInputTest, DeleteAndBackspaceDeleteTheSelection)
{
    // Each pass removes the top node, b first and then a. The two keys use up exactly the two
    // nodes of the fixture, so a third key here would need a third node.
    for (const Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace}) {
        controller->deselectAll();
        controller->select(controller->nodes.last()->key);
        const auto count = controller->nodes.size();
        tap(k);
        EXPECT_EQ(controller->nodes.size(), count - 1) << k;
    }
    EXPECT_TRUE(controller->nodes.isEmpty());
}

TEST_F(MivoraInputTest, CommandShortcutsMatchTheirModifiersExactly)
{
    controller->select("b");
    // The extra Shift must keep Ctrl+A from matching, so the selection stays at the one node.
    tap(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(controller->selectionLength(), 1);
    tap(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(controller->selectionLength(), 2);

    // Ctrl+B flips bold against the top-most selected text node, on every text node.
    b->bold = true;
    // The top node b is bold, so the new value is "not bold" for both. Had each node flipped its
    // own state, a would have turned bold here.
    tap(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(a->bold);
    EXPECT_FALSE(b->bold);
    tap(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(b->decoration, NodeTextDecoration::underline);

    // Ctrl+T turns the selection; Ctrl+Shift+Z does nothing, Ctrl+Z undoes the turn.
    tap(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(b->angle, 90);
    tap(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(controller->nodes[1]->angle, 90);
    tap(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(controller->nodes[1]->angle, 0);

    // Copy and paste through the keys.
    tap(Qt::Key_C, Qt::ControlModifier);
    tap(Qt::Key_V, Qt::ControlModifier);
    // Both nodes are still selected, so the copy holds two and pasting brings the total from 2 to
    // 4.
    EXPECT_EQ(controller->nodes.size(), 4);

    // Zoom keys fire on the press and on repeats.
    const double scale = controller->getScale();
    key(QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier, true);
    // Each press multiplies the scale by 1.1, and 1.1 * 1.1 = 1.21. No release is sent, so the
    // zoom cannot have come from one.
    EXPECT_NEAR(controller->getScale(), scale * 1.21, 1e-6);
}

TEST_F(MivoraInputTest, BindingsAreOffWhileATextOrACellIsEditedInPlace)
{
    controller->select("b");
    // Calls the controller's handler directly, so that the test does not depend on the timing of a
    // double click.
    controller->onDoubleTapDownNode(b);
    ASSERT_TRUE(b->editing());
    EXPECT_TRUE(controller->keyboardShortcuts().isEmpty());
    tap(Qt::Key_A, Qt::ControlModifier);
    tap(Qt::Key_Right);
    // Ctrl+A would have raised this to 2 and the arrow would have shifted b, had either binding
    // still been active.
    EXPECT_EQ(controller->selectionLength(), 1);
    EXPECT_EQ(b->offset(), QPointF(90, 60));
    controller->endTextEdit();
    EXPECT_FALSE(controller->keyboardShortcuts().isEmpty());

    // A selected node with a field that has the keyboard (a table cell) switches them off too.
    controller->select("a");
    a->cellEditing = true;
    EXPECT_TRUE(controller->keyboardShortcuts().isEmpty());
    tap(Qt::Key_Delete);
    EXPECT_EQ(controller->nodes.size(), 2);
}

TEST_F(MivoraInputTest, APendingNodeIsCreatedByAPrimaryClickOnly)
{
    controller->willNewNode = WillNewNodeInfo{.code = NodeCode::text};
    const QPoint empty = onView(QPointF(150, 100));
    rightClick(empty);
    EXPECT_EQ(controller->nodes.size(), 2);
    EXPECT_TRUE(controller->willNewNode);
    // Closes the menu the secondary click opened, so that the primary click starts from a plain
    // canvas.
    target->controller()->close();
    click(Qt::LeftButton, empty);
    EXPECT_EQ(controller->nodes.size(), 3);
    // Creating the node uses up the pending request, so a second click would not create another.
    // The new node goes to the end of the list and is selected.
    EXPECT_FALSE(controller->willNewNode);
    EXPECT_TRUE(controller->isSelected(controller->nodes.last()->key));
}

TEST_F(MivoraInputTest, CursorsFollowThePendingNodeAndTheTurnedNodeOutline)
{
    // The first call is made for its effect: the cursors are expected to be ready only once the
    // event loop has run.
    LabelMouseCursors::instance();
    QCoreApplication::processEvents();
    ASSERT_TRUE(LabelMouseCursors::instance().ready());
    struct Case {
        NodeCode code;
        std::optional<LvShapeNodeType> shape;
        // Empty when no cursor of its own exists for the case and the plain arrow is expected, as
        // for a path without a shape.
        std::optional<LabelMouseCursors::Kind> kind;
    };
    using K = LabelMouseCursors::Kind;
    for (const Case &c : {Case{NodeCode::text, {}, K::text}, Case{NodeCode::symbol, {}, K::image},
                          Case{NodeCode::path, LvShapeNodeType::oval, K::circle},
                          Case{NodeCode::path, LvShapeNodeType::square, K::rectangle},
                          Case{NodeCode::path, {}, {}}, Case{NodeCode::star, {}, {}}}) {
        controller->willNewNode = WillNewNodeInfo{.code = c.code, .shapeType = c.shape};
        const QCursor shown = controller->cursor();
        if (c.kind) {
            EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
            EXPECT_EQ(shown.hotSpot(), LabelMouseCursors::hotSpot(*c.kind));
            // Compared as images, since QPixmap has no equality operator.
            EXPECT_EQ(shown.pixmap().toImage(), LabelMouseCursors::instance().cursor(*c.kind)->pixmap().toImage());
        } else {
            EXPECT_EQ(shown.shape(), Qt::ArrowCursor) << int(c.code);
        }
    }
    // A pending node would otherwise go on deciding the cursor and hide the hover checks below.
    controller->willNewNode.reset();

    // A node turned by 45 degrees: the corner of its unturned box is outside, its centre inside.
    b->angle = 45;
    const QRectF box = b->rect();
    EXPECT_TRUE(MivoraPointerCursor::inside(*controller, *b, box.center()));
    // Seen in the turned box, a point d left of the centre lies about 0.7 * d above or below it,
    // so it is outside once that passes half the height. A box of 60 x 14 gives d = 29 and about
    // 20.5 against 7.
    const QPointF leftEnd(box.left() + 1, box.center().y());
    EXPECT_FALSE(MivoraPointerCursor::inside(*controller, *b, leftEnd));
    controller->mousePosition = onView(box.center());
    EXPECT_EQ(controller->cursor().hotSpot(), QPoint(15, 15));
    controller->mousePosition = onView(leftEnd);
    EXPECT_EQ(controller->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MivoraInputTest, RightClickOnEmptyCanvasOpensTheGeneralMenu)
{
    controller->deselectAll();
    rightClick(onView(QPointF(170, 110)));
    ASSERT_TRUE(menu());
    EXPECT_EQ(rowTexts(menu()),
              QStringList({"Select all", "Paste (off)", "Adaptation window", "--", "Label settings"}));

    // A greyed entry leaves the menu open; an enabled one runs and closes it.
    QTest::mouseClick(menu()->rowView(1), Qt::LeftButton);
    ASSERT_TRUE(menu());
    QTest::mouseClick(menu()->rowView(0), Qt::LeftButton);
    EXPECT_FALSE(target->isOpen());
    EXPECT_EQ(controller->selectionLength(), 2);

    // With something copied, "Paste" works.
    controller->copy({b});
    controller->deselectAll();
    rightClick(onView(QPointF(170, 110)));
    ASSERT_TRUE(menu());
    EXPECT_EQ(rowTexts(menu()).mid(0, 2), QStringList({"Select all", "Paste"}));
}

TEST_F(MivoraInputTest, RightClickOnASelectionOpensTheSelectionMenuAndItsSubMenus)
{
    // Replaces the running clock, so the hover delay passes only when the test advances it.
    ScopedFakeClock clock;
    // A secondary press on the lower node selects it: one node, at the bottom of the z-order.
    rightClick(onView(a->rect().center()));
    ASSERT_TRUE(menu());
    EXPECT_EQ(rowTexts(menu()),
              QStringList({"Lock", "Copy", "Cut", "Alignment", "Layer", "--", "Label settings"}));
    auto *layer = qobject_cast<MenuFlyoutSubItemView *>(menu()->rowView(4));
    ASSERT_TRUE(layer);
    QTest::mouseMove(layer);
    // Pins the delay to exactly 450 ms: the sub-menu is still closed at 449 and open one
    // millisecond later.
    clock->advance(449);
    EXPECT_FALSE(layer->isShowing());
    clock->advance(1);
    ASSERT_TRUE(layer->isShowing());
    EXPECT_EQ(rowTexts(layer->subMenu()),
              QStringList({"Bring to front", "Send to back (off)", "Bring forward", "Send backward (off)"}));

    // The screenshot of the open menu with its layer sub-menu.
    const QString shot = QCoreApplication::applicationDirPath() + QStringLiteral("/canvas_context_menu.png");
    EXPECT_TRUE(window.grab().save(shot)) << shot.toStdString();

    QTest::mouseClick(layer->subMenu()->rowView(0), Qt::LeftButton);
    // Bringing a to the front makes the order b, a, so from here on nodes[0] is b and nodes[1] is
    // a.
    EXPECT_EQ(controller->nodes.last()->key, "a");
    EXPECT_FALSE(target->isOpen());

    // Two nodes: the layer entry is a greyed plain row and the distributions are greyed.
    controller->selectAll();
    rightClick(onView(b->rect().center()));
    ASSERT_TRUE(menu());
    EXPECT_EQ(rowTexts(menu())[4], "Layer (off)");
    QTest::mouseClick(menu()->rowView(4), Qt::LeftButton);
    EXPECT_TRUE(target->isOpen());
    auto *align = qobject_cast<MenuFlyoutSubItemView *>(menu()->rowView(3));
    ASSERT_TRUE(align);
    // A click opens the sub-menu at once; the fake clock is not advanced here.
    QTest::mouseClick(align, Qt::LeftButton);
    ASSERT_TRUE(align->isShowing());
    // Skips the first six alignment rows and looks only at the two distributions, which stay
    // greyed for two nodes.
    EXPECT_EQ(rowTexts(align->subMenu()).mid(6),
              QStringList({"Horizontal Equal (off)", "Vertical Equal (off)"}));
    target->controller()->close();

    // A locked node below an unlocked one: the entry reads "Lock" and locks both in one undo step.
    controller->nodes[0]->lock = true;
    // The lock above is set directly on the node, so the one extra step expected below comes from
    // the menu entry alone.
    const size_t steps = controller->nodesStack.undoCount();
    rightClick(onView(controller->nodes[1]->rect().center()));
    ASSERT_TRUE(menu());
    EXPECT_EQ(rowTexts(menu())[0], "Lock");
    QTest::mouseClick(menu()->rowView(0), Qt::LeftButton);
    EXPECT_TRUE(controller->nodes[0]->lock && controller->nodes[1]->lock);
    EXPECT_EQ(controller->nodesStack.undoCount(), steps + 1);
}

TEST_F(MivoraInputTest, ThreeSelectedNodesCanBeSpreadEvenly)
{
    controller->add(std::make_shared<MvTextNode>(QStringLiteral("c"), QStringLiteral("C"), QPointF(140, 30),
                                                 QStringLiteral("!"), 12, 0),
                    false);
    controller->selectAll();
    // Builds the rows without opening a menu. Rows 6 and 7 are the two distributions that are
    // greyed for two nodes.
    const auto rows = LabelCanvasMousRightItems::alignItems(*controller);
    for (const int i : {6, 7}) {
        auto row = std::dynamic_pointer_cast<FluentMenuFlyoutItem>(rows[i]);
        ASSERT_TRUE(row);
        // An enabled row is recognised by having a handler and the normal text colour.
        EXPECT_TRUE(bool(row->onPressed)) << i;
        EXPECT_EQ(row->textColor, QColor::fromRgba(LabelCanvasMousRightItems::kTextColor));
    }
}
