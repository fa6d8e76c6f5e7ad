// The canvas view driven by simulated mouse, wheel and key events: selection, marquee, drags, handle
// resizing, zoom and pan, key bindings.
#include "canvas_view/infinite_canvas.h"
#include "canvas/node_renderer.h"
#include "canvas/test_scene.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

class InfiniteCanvasTest : public testing::Test {
protected:
    void SetUp() override
    {
        a = boxAt("a", {20, 20, 40, 20});
        b = boxAt("b", {100, 20, 40, 20});
        c = boxAt("c", {20, 100, 40, 20});
        controller = std::make_unique<TestSceneController>(QList<NodePtr>{a, b, c});
        decoration = std::make_shared<NodeDesktopDragDecoration>();
        canvas = std::make_unique<InfiniteCanvas>(controller.get(), nullptr, decoration, nullptr);
        canvas->resize(600, 400);
        canvas->show();
        QApplication::processEvents();
        // Canvas points equal viewport pixels from here on.
        controller->setTransform(QTransform());
    }

    void mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, pos, canvas->mapToGlobal(pos), button,
                          type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : buttons, modifiers);
        QApplication::sendEvent(canvas.get(), &event);
    }
    void click(QPointF pos)
    {
        mouse(QEvent::MouseButtonPress, pos);
        mouse(QEvent::MouseButtonRelease, pos);
    }
    void drag(QPointF from, QPointF to, int steps = 4)
    {
        mouse(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton);
        mouse(QEvent::MouseButtonRelease, to);
    }
    void key(QEvent::Type type, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, k, mods, QString(), repeat);
        QApplication::sendEvent(canvas.get(), &event);
    }
    void wheel(QPointF pos, QPoint angle, Qt::KeyboardModifiers mods)
    {
        QWheelEvent event(pos, canvas->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(canvas.get(), &event);
    }
    QStringList selected() const { return controller->selectedKeys.toList(); }
    // The viewport centre of a node's handle.
    QPointF handleCentre(const NodePtr &node, NodeDecorationPosition position)
    {
        NodeRenderer renderer(*node, *controller, decoration);
        for (const auto &h : renderer.handles())
            if (h.position == position)
                return controller->transform().map(renderer.boxTransform().map(h.rect.center()));
        ADD_FAILURE() << "no such handle";
        return {};
    }

    std::shared_ptr<TestBoxNode> a, b, c;
    std::unique_ptr<TestSceneController> controller;
    std::shared_ptr<NodeDesktopDragDecoration> decoration;
    std::unique_ptr<InfiniteCanvas> canvas;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(InfiniteCanvasTest, FirstZoomFitsTheLabel)
{
    TestSceneController other;
    InfiniteCanvas view(&other, nullptr, nullptr, nullptr);
    view.resize(520, 360);
    view.show();
    QApplication::processEvents();
    // 400 x 240 points into (520 - 120) x (360 - 120): scale 1, centred.
    EXPECT_DOUBLE_EQ(other.getScale(), 1.0);
    EXPECT_EQ(other.transform().map(QPointF(0, 0)), QPointF(60, 60));
    EXPECT_EQ(other.viewportSize, QSizeF(520, 360));
}

TEST_F(InfiniteCanvasTest, ClickShiftClickAndEmptyClick)
{
    click({30, 30});
    EXPECT_EQ(selected(), QStringList{"a"});
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    click({110, 30});
    EXPECT_EQ(selected(), (QStringList{"b", "a"}));
    click({30, 30}); // Shift-click on a selected body removes it
    EXPECT_EQ(selected(), QStringList{"b"});
    key(QEvent::KeyRelease, Qt::Key_Shift);
    click({300, 300});
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(InfiniteCanvasTest, ClickOnOneOfAMultiSelectionNarrowsAtRelease)
{
    controller->setSelection(OrderedKeySet(QStringList{"a", "b"}));
    mouse(QEvent::MouseButtonPress, {30, 30});
    EXPECT_EQ(selected().size(), 2);
    mouse(QEvent::MouseButtonRelease, {30, 30});
    EXPECT_EQ(selected(), QStringList{"a"});
}

TEST_F(InfiniteCanvasTest, MarqueeSelectsTouchedNodes)
{
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseMove, {50, 110}, Qt::NoButton);
    EXPECT_TRUE(controller->marqueeStart.has_value());
    EXPECT_TRUE(controller->isHovered("a") && controller->isHovered("c") && !controller->isHovered("b"));
    mouse(QEvent::MouseButtonRelease, {50, 110});
    EXPECT_EQ(selected(), (QStringList{"a", "c"}));
    EXPECT_FALSE(controller->marqueeStart || controller->marqueeEnd);

    // Space cancels a marquee under way; it stays cancelled.
    mouse(QEvent::MouseButtonPress, {200, 200});
    key(QEvent::KeyPress, Qt::Key_Space);
    mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton);
    EXPECT_FALSE(controller->marqueeStart.has_value());
    key(QEvent::KeyRelease, Qt::Key_Space);
    mouse(QEvent::MouseMove, {50, 110}, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, {50, 110});
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(InfiniteCanvasTest, DragMovesTheSelectionAsOneUndoStep)
{
    controller->setSelection(OrderedKeySet(QStringList{"a", "b"}));
    ASSERT_FALSE(controller->nodesStack.canUndo());
    drag({30, 30}, {45, 40});
    EXPECT_EQ(a->offset(), QPointF(35, 30));
    EXPECT_EQ(b->offset(), QPointF(115, 30));
    EXPECT_EQ(selected().size(), 2);
    EXPECT_TRUE(controller->nodesStack.canUndo());
    EXPECT_FALSE(controller->dragStart.has_value());
    EXPECT_FALSE(controller->mouseDown());

    // With Control held nothing moves.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    drag({40, 35}, {80, 80});
    key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(a->offset(), QPointF(35, 30));
}

TEST_F(InfiniteCanvasTest, SpaceDragPansTheView)
{
    key(QEvent::KeyPress, Qt::Key_Space);
    drag({300, 300}, {320, 310});
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(controller->transform().map(QPointF(0, 0)), QPointF(20, 10));
    EXPECT_TRUE(selected().isEmpty());

    // A Space let go while the keyboard was elsewhere pans no more once the canvas lost it.
    key(QEvent::KeyPress, Qt::Key_Space);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(canvas.get(), &focusOut);
    drag({300, 300}, {320, 310});
    EXPECT_EQ(controller->transform().map(QPointF(0, 0)), QPointF(20, 10));
}

TEST_F(InfiniteCanvasTest, HandleResizesARotatedNode)
{
    // A 20 x 10 node turned by 90 degrees: its right edge handle lengthens it downwards on screen,
    // its left edge (on screen: the top) stays where it is.
    auto node = boxAt("r", {200, 200, 20, 10}, 90);
    controller->add(node, false);
    controller->setSelection(OrderedKeySet(QStringList{"r"}));
    canvas->repaint();
    const QPointF topOnScreen = controller->transform().map(QPointF(210, 195));
    const QPointF handle = handleCentre(node, NodeDecorationPosition::rightCenter);
    drag(handle, handle + QPointF(3, 10));
    EXPECT_NEAR(node->realSize().width(), 30, 1e-9);
    EXPECT_NEAR(node->realSize().height(), 10, 1e-9);
    EXPECT_NEAR(node->offset().x(), 195, 1e-9);
    EXPECT_NEAR(node->offset().y(), 205, 1e-9);
    // The middle of the left edge still sits at the same canvas point.
    NodeRenderer renderer(*node, *controller, decoration);
    const QPointF leftMiddle = renderer.boxTransform().map(QPointF(0, 5));
    EXPECT_NEAR(leftMiddle.x(), topOnScreen.x(), 1e-9);
    EXPECT_NEAR(leftMiddle.y(), topOnScreen.y(), 1e-9);
    EXPECT_FALSE(controller->handleDragging);
    EXPECT_TRUE(controller->nodesStack.canUndo());
}

TEST_F(InfiniteCanvasTest, CornerHandleKeepsTheRatio)
{
    a->ratioBoxSetting = true;
    a->size = QSizeF(30, 10);
    controller->setSelection(OrderedKeySet(QStringList{"a"}));
    canvas->repaint();
    const QPointF handle = handleCentre(a, NodeDecorationPosition::bottomRight);
    drag(handle, handle + QPointF(6, 1), 1);
    EXPECT_EQ(a->realSize(), QSizeF(36, 12));
    EXPECT_EQ(a->offset(), QPointF(20, 20));
}

TEST_F(InfiniteCanvasTest, LockedNodeShowsOnlyTheUnlockButton)
{
    a->lock = true;
    controller->setSelection(OrderedKeySet(QStringList{"a"}));
    NodeRenderer renderer(*a, *controller, decoration);
    const auto handles = renderer.handles();
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles.front().kind, HandleView::Kind::unlock);
    const QPointF button = handleCentre(a, NodeDecorationPosition::bottomRight);
    // The button's centre lies 2 pixels right of and below the bottom-right corner.
    EXPECT_NEAR(button.x(), 62, 1e-9);
    EXPECT_NEAR(button.y(), 42, 1e-9);
    click(button);
    EXPECT_FALSE(a->lock);
    EXPECT_EQ(NodeRenderer(*a, *controller, decoration).handles().size(), 8u);

    // A node that may not be resized shows no handles at all.
    b->allowResize = false;
    controller->setSelection(OrderedKeySet(QStringList{"b"}));
    EXPECT_TRUE(NodeRenderer(*b, *controller, decoration).handles().empty());
}

TEST_F(InfiniteCanvasTest, ControlWheelZoomsAboutThePointer)
{
    const QPointF pointer(130, 70);
    const QPointF before = controller->toLocal(pointer);
    modifiers = Qt::ControlModifier;
    wheel(pointer, {0, 120}, Qt::ControlModifier);
    EXPECT_GT(controller->getScale(), 1.0);
    EXPECT_NEAR(controller->getScale(), std::exp(60.0 / 400.0), 1e-9);
    const QPointF after = controller->toLocal(pointer);
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);

    // At the maximum the view does not move.
    const double max = canvas->viewer().maxScale();
    controller->setTransform(QTransform::fromScale(max, max));
    const QTransform atMax = controller->transform();
    wheel(pointer, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(controller->transform(), atMax);
}

TEST_F(InfiniteCanvasTest, WheelPansButNotWhilePressed)
{
    wheel({10, 10}, {0, -120}, Qt::NoModifier); // scrolling down moves the content up
    EXPECT_EQ(controller->transform().map(QPointF(0, 0)), QPointF(0, -60));
    wheel({10, 10}, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(controller->transform().map(QPointF(0, 0)), QPointF(-60, -60));
    // Far beyond the label nothing stops the pan.
    for (int i = 0; i < 50; ++i)
        wheel({10, 10}, {0, 120}, Qt::NoModifier);
    EXPECT_EQ(controller->transform().map(QPointF(0, 0)), QPointF(-60, 2940));

    mouse(QEvent::MouseButtonPress, {300, 300});
    const QTransform pressed = controller->transform();
    wheel({10, 10}, {0, -120}, Qt::NoModifier);
    wheel({10, 10}, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(controller->transform(), pressed);
    mouse(QEvent::MouseButtonRelease, {300, 300});
}

TEST_F(InfiniteCanvasTest, DeleteBindingNeedsReleasedModifiers)
{
    controller->setSelection(OrderedKeySet(QStringList{"a"}));
    key(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(controller->nodes.size(), 3);
    key(QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_EQ(controller->nodes.size(), 2);
    controller->setSelection(OrderedKeySet(QStringList{"b"}));
    key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, true); // a repeat does not delete
    EXPECT_EQ(controller->nodes.size(), 2);
}

TEST_F(InfiniteCanvasTest, DoubleClickHandsTheNodeToTheEditor)
{
    struct Editor : TestSceneController {
        QStringList tapped;
        void onDoubleTapDownNode(const NodePtr &node) override { tapped.append(node->key); }
    } editor;
    editor.add(boxAt("n", {20, 20, 40, 20}), false);
    canvas->setController(&editor);
    editor.setTransform(QTransform());
    mouse(QEvent::MouseButtonPress, {30, 30});
    mouse(QEvent::MouseButtonRelease, {30, 30});
    mouse(QEvent::MouseButtonDblClick, {30, 30});
    mouse(QEvent::MouseButtonRelease, {30, 30});
    EXPECT_EQ(editor.tapped, QStringList{"n"});
    editor.doubleTapDisabled = true;
    mouse(QEvent::MouseButtonDblClick, {30, 30});
    mouse(QEvent::MouseButtonRelease, {30, 30});
    EXPECT_EQ(editor.tapped.size(), 1);
    canvas->setController(controller.get());
}

TEST_F(InfiniteCanvasTest, HoverMarksTheNodeUnderThePointer)
{
    mouse(QEvent::MouseMove, {110, 30}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(controller->isHovered("b"));
    EXPECT_EQ(controller->mousePosition, QPointF(110, 30));
    mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(controller->hoveredKeys.isEmpty());
}

// Nodes are copied from pictures kept between paints: an edited node is drawn again with its new look,
// the others are not drawn at all.
TEST_F(InfiniteCanvasTest, RepaintDrawsOnlyTheEditedNodeAgain)
{
    a->setColor(Qt::blue);
    c->setColor(Qt::darkGreen);
    // As the editor hands in the nodes a panel wrote into.
    controller->editChildren({a, c}, false);
    QImage target(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        a->paints = b->paints = c->paints = 0;
        QPainter painter(&target);
        canvas->paintCanvas(painter);
    };
    const auto paints = [&] { return QList<int>{a->paints, b->paints, c->paints}; };
    const auto colourAt = [&](QPointF point) { return target.pixelColor(point.toPoint()); };

    // The view was shown at its first zoom: at a new zoom nodes are drawn directly, and their pictures are
    // made when the next paint shows the same zoom.
    paint();
    paint();
    EXPECT_EQ(paints(), QList<int>({0, 1, 0})) << "b's picture waited for the zoom; a's and c's were new";
    paint();
    EXPECT_EQ(paints(), QList<int>({0, 0, 0})) << "every node is copied from its picture";
    EXPECT_EQ(colourAt({40, 30}), QColor(Qt::blue));
    EXPECT_EQ(colourAt({120, 30}), QColor(Qt::black));

    b->setColor(Qt::red);
    b->notifyListeners();
    paint();
    EXPECT_EQ(paints(), QList<int>({0, 1, 0}));
    EXPECT_EQ(colourAt({120, 30}), QColor(Qt::red)) << "the new look is shown";
    EXPECT_EQ(colourAt({40, 110}), QColor(Qt::darkGreen));
    paint();
    EXPECT_EQ(paints(), QList<int>({0, 0, 0}));

    // A selected node is drawn directly, as it is what is being edited.
    controller->select("a");
    paint();
    EXPECT_EQ(paints(), QList<int>({1, 0, 0}));
}

// A repaint of part of the viewport draws only the nodes that reach into it and leaves the rest alone.
TEST_F(InfiniteCanvasTest, RepaintOfASmallAreaDrawsOnlyTheNodesInIt)
{
    const QColor untouched(0x12, 0x34, 0x56);
    QImage target(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](const QRect &damage) {
        a->paints = b->paints = c->paints = 0;
        QPainter painter(&target);
        canvas->paintCanvas(painter, damage);
    };
    paint({});
    // At a new zoom every picture is stale, so a node reached would have to be drawn.
    controller->setTransform(QTransform::fromScale(1.5, 1.5));
    target.fill(untouched);
    paint(QRect(QPoint(20, 20), QPoint(100, 60)));
    EXPECT_EQ(a->paints, 1);
    EXPECT_EQ(b->paints, 0);
    EXPECT_EQ(c->paints, 0);
    EXPECT_EQ(target.pixelColor(60, 45), QColor(Qt::black)) << "a at 1.5 x";
    EXPECT_EQ(target.pixelColor(180, 45), untouched) << "b lies outside the area";
    EXPECT_EQ(target.pixelColor(300, 300), untouched);

    // A long node reaches the area above it once it is turned upright about its centre (60, 105).
    c->update(NodeUpdate{.size = QSizeF(80, 10)});
    c->notifyListeners();
    const QRect aboveC(QPoint(86, 99), QPoint(94, 105)); // canvas points (57, 66) to (63, 70)
    paint(aboveC);
    EXPECT_EQ(QList<int>({a->paints, b->paints, c->paints}), QList<int>({0, 0, 0}));
    c->update(NodeUpdate{.angle = 90});
    c->notifyListeners();
    paint(aboveC);
    EXPECT_EQ(QList<int>({a->paints, b->paints, c->paints}), QList<int>({0, 0, 1}));
}

// What lies wholly beside the label never prints: the editor draws its box in red; what reaches onto the label,
// however little, is drawn as it is.
TEST_F(InfiniteCanvasTest, ANodeWhollyOutsideTheLabelIsMarkedInRed)
{
    const QRectF label(QPointF(0, 0), controller->canvasSize);
    const auto outside = boxAt("outside", {label.right() + 40, 20, 40, 20});
    const auto straddling = boxAt("straddling", {label.right() - 10, 100, 40, 20});
    const auto above = boxAt("above", {20, -60, 40, 20});
    controller->addAll({outside, straddling, above});
    // Room on every side of the label.
    controller->setTransform(QTransform::fromTranslate(100, 100));
    QImage target(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        canvas->paintCanvas(painter);
    }
    // Red pixels on the border of a box, in viewport pixels.
    const auto redOnBorder = [&](const NodePtr &node) {
        const QRect box = controller->transform().mapRect(node->rect()).toAlignedRect();
        int red = 0;
        for (int x = box.left() - 1; x <= box.right() + 1; ++x)
            for (int y = box.top() - 1; y <= box.bottom() + 1; ++y) {
                const bool border = x <= box.left() + 1 || x >= box.right() - 1 || y <= box.top() + 1 ||
                                    y >= box.bottom() - 1;
                const QColor colour = target.pixelColor(x, y);
                if (border && target.rect().contains(x, y) && colour.red() > 180 && colour.green() < 120 &&
                    colour.blue() < 120)
                    ++red;
            }
        return red;
    };
    EXPECT_GT(redOnBorder(outside), 20);
    EXPECT_GT(redOnBorder(above), 20);
    EXPECT_EQ(redOnBorder(straddling), 0);
    EXPECT_EQ(redOnBorder(a), 0);
}
