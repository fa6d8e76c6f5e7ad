// Undo steps as a user makes them in the editor frame: each edit through a bar, a panel, the label
// settings or the canvas is one step of its own, never folded into the next one, and undo and redo give
// back the document byte for byte.
#include "editor_frame_fixture.h"
#include "undo_test_support.h"

#include "support/wait_until.h"

#include "canvas_view/infinite_canvas.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/fluent_drop_down_button.h"
#include "fluent_controls/fluent_menu_flyout.h"
#include "fluent_controls/flyout_overlay.h"
#include "ostrel/lv_image.h"
#include "ostrel_view/label_canvas.h"
#include "vevuzevido/state/mivora_host.h"
#include "label_document/nodes/mv_shape_node.h"
#include "vevuzevido/views/tabs/edit_tool_bar.h"
#include "vevuzevido/views/tabs/new_node_bar.h"
#include "vevuzevido/views/tabs/right_edit_view.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "vevuzevido/views/widgets/hsv_color_area.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_color_picker.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

// Named, as the test sources of one program are built as one unit.
namespace undo_steps_test {

using Box = TopTabsGeometry::Box;

// A small picture as a file holds it.
std::shared_ptr<LvImage> picture(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<LvImage>(bytes, QStringLiteral("bg.png"), QStringLiteral("/tmp/bg.png"), LvImageType::bytes);
}

// A host with two rectangular presets that puts a picture in when asked for a background.
class LabelHost : public MivoraHost {
public:
    QList<LabelTemplateShapeEntity> builderTemplateSizeList(bool circular) override
    {
        if (circular)
            return {};
        return {{50, 30, QStringLiteral("r50"), QString(), QColor::fromRgba(0xFFFFEEDD)},
                {40, 20, QStringLiteral("r40"), QString(), Qt::white}};
    }
    QFuture<bool> onPressedChangeBackgroundImage(MivoraController &controller) override
    {
        controller.updateTemplate(MivoraTemplateUpdate{.backgroundImage = picture(Qt::red)});
        return QtFuture::makeReadyFuture(true);
    }
};

class UndoStepsTest : public EditorFrameFixture {
public:
    // ---- the labels the cases start from; the first node is the one selected ----

    static QList<LabelNodePtr> texts() { return {text(QStringLiteral("t")), text(QStringLiteral("u"), {40, 60})}; }
    static QList<LabelNodePtr> shapes()
    {
        LabelNodeArgs args;
        args.key = QStringLiteral("t");
        args.offset = QPointF(30, 30);
        return {std::make_shared<MvShapeNode>(ShapeNodeArgs{.type = LvShapeNodeType::rectangle}, QSizeF(40, 30),
                                              args)};
    }
    static QList<LabelNodePtr> empty() { return {}; }

    // ---- bars and panels ----

    VevuzeVido &view() { return *frame; }
    void pressTool(const char *image) { undo_test::click(frame->toolBar()->button(QString::fromLatin1(image))); }
    void pressTop(const char *key) { undo_test::click(frame->topBar()->button(QString::fromLatin1(key))); }
    bool topEnabled(const char *key) { return !frame->topBar()->button(QString::fromLatin1(key))->options().disabled; }
    // A control of the shown property panel (the label settings while nothing is selected) by its name.
    template <class W = QWidget>
    W *panelChild(const char *name) const
    {
        return frame->rightPanel()->panel()->findChild<W *>(QString::fromLatin1(name));
    }
    QWidget *numberBox(const char *name) const { return panelChild<EditNumberBox>(name); }
    // Opens a drop-down of the panel with a click and clicks its menu row `index`.
    void pickRow(const char *name, int index)
    {
        QWidget *row = panelChild(name);
        ASSERT_TRUE(row);
        auto *button = row->findChild<FluentDropDownButton *>();
        ASSERT_TRUE(button);
        undo_test::click(button);
        ASSERT_TRUE(button->menu());
        undo_test::click(button->menu()->rowView(index));
    }

    // ---- the canvas, in viewport pixels ----

    LabelCanvas *canvas() const { return frame->canvas(); }
    QPointF onView(QPointF canvasPoint) const { return controller->transform().map(canvasPoint); }
    QPointF centreOf(const QString &key) const
    {
        return onView(controller->getNodeAngleRect(*controller->getNode(key)).center());
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, at, canvas()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &event);
    }
    void drag(QPointF from, QPointF to, int ticks = 8)
    {
        mouse(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= ticks; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / ticks);
        mouse(QEvent::MouseButtonRelease, to);
        QApplication::processEvents();
    }
    void clickCanvas(QPointF at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        QApplication::processEvents();
    }
    // The viewport centre of the selected node's handle at `position`, found by asking the canvas.
    std::optional<QPointF> handle(const QString &key, NodeDecorationPosition position) const
    {
        const QRectF around = QRectF(onView(controller->getNodeAngleRect(*controller->getNode(key)).topLeft()),
                                     onView(controller->getNodeAngleRect(*controller->getNode(key)).bottomRight()))
                                  .adjusted(-20, -20, 20, 20);
        for (double y = around.top(); y <= around.bottom(); y += 1) {
            for (double x = around.left(); x <= around.right(); x += 1) {
                const auto hit = canvas()->handleAt({x, y});
                if (hit && hit->handle.position == position && hit->handle.kind == HandleView::Kind::resize)
                    return QPointF(x, y) + QPointF(2, 2);
            }
        }
        return std::nullopt;
    }
    // Arrow keys as the keyboard sends them: a held key repeats as release/press pairs marked auto-repeat.
    void key(QEvent::Type type, Qt::Key k, bool autoRepeat = false)
    {
        QKeyEvent event(type, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(canvas(), &event);
    }
    // Without `release` the key's final release never reaches the canvas.
    void holdKey(Qt::Key k, int repeats, bool release = true)
    {
        key(QEvent::KeyPress, k);
        for (int i = 0; i < repeats; ++i) {
            key(QEvent::KeyRelease, k, true);
            key(QEvent::KeyPress, k, true);
        }
        if (release)
            key(QEvent::KeyRelease, k);
        QApplication::processEvents();
    }
    // After a hold that moved the selected text from `start` to `held`, two steps of the Y box are a step of
    // their own: undo takes them back alone, then the hold.
    void expectYStepsUndoneApartFromTheHold(QPointF start, QPointF held)
    {
        undo_test::keyInBox(frame->topBar()->box(Box::y), Qt::Key_Up, 2);
        ASSERT_NE(controller->getNode(QStringLiteral("t"))->offset().y(), held.y());
        EXPECT_EQ(controller->nodesStack.undoCount(), 2u);

        pressTop("tbar_undo");
        EXPECT_EQ(controller->getNode(QStringLiteral("t"))->offset(), held);
        pressTop("tbar_undo");
        EXPECT_EQ(controller->getNode(QStringLiteral("t"))->offset(), start);
    }

    // Runs what the controller put off (the first layout of an added node closes its step).
    void runDeferred()
    {
        while (!deferred.isEmpty())
            deferred.takeFirst()();
        QApplication::processEvents();
    }
    void makeLabelWithDeferrer(const QList<LabelNodePtr> &nodes)
    {
        makeLabel(nodes);
        controller->setDeferrer([this](int, std::function<void()> action) { deferred.append(std::move(action)); });
    }

    QList<std::function<void()>> deferred;
};

struct Case {
    const char *edit;
    std::function<QList<LabelNodePtr>()> label;
    QStringList selected;
    std::function<void(UndoStepsTest &)> change;
    // Settings the label starts with, if any.
    std::function<void(MivoraController &)> setup = nullptr;
    // Whether the host with presets and pictures is installed.
    bool host = false;
};

using T = UndoStepsTest;
const QStringList one{QStringLiteral("t")};
const QStringList none{};

// clang-format off
const Case kCases[] = {
    // The label's own settings, in the panel shown while nothing is selected, and the label rotation.
    {"label width typed", T::texts, none, [](T &t) { undo_test::typeInBox(t.numberBox("label_width"), "64"); }},
    {"label height by arrow", T::texts, none, [](T &t) { undo_test::keyInBox(t.numberBox("label_height")); }},
    {"label height held arrow", T::texts, none, [](T &t) { undo_test::keyInBox(t.numberBox("label_height"), Qt::Key_Up, 5); }},
    {"label columns by arrow", T::texts, none, [](T &t) { undo_test::keyInBox(t.numberBox("label_column")); }},
    {"label column spacing typed", T::texts, none,
     [](T &t) { undo_test::typeInBox(t.numberBox("label_column_space"), "4"); },
     [](MivoraController &c) { c.columnCount = 2; }}, // the spacing box shows from two columns on
    {"label made round", T::texts, none, [](T &t) { undo_test::click(t.panelChild("label_circular")); }},
    {"label background colour dragged in the picker", T::texts, none, [](T &t) {
        auto *target = t.panelChild<CustomFlyoutTargetBuilder>("background_color");
        ASSERT_TRUE(target);
        undo_test::click(target->findChild<LabelButton *>());
        FlyoutOverlay *overlay = target->controller()->overlay();
        ASSERT_TRUE(overlay);
        auto *picker = qobject_cast<LabelColorPicker *>(overlay->content());
        ASSERT_TRUE(picker);
        HsvColorArea *area = picker->area();
        const QPoint from(area->width() / 4, area->height() / 4);
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 6; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(8 * i, 6 * i)),
                             area->mapToGlobal(QPointF(from + QPoint(8 * i, 6 * i))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, from + QPoint(48, 36));
        // Closed as a user does: a click beside the picker.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        QApplication::processEvents();
    }},
    {"label preset chosen", T::texts, none, [](T &t) { t.pickRow("label_size", 0); }, nullptr, true},
    {"label preset specification chosen", T::texts, none, [](T &t) { t.pickRow("specification", 1); },
     [](MivoraController &c) {
         c.templateShapeId = QStringLiteral("r50");
         c.updateTemplate(MivoraTemplateUpdate{.size = QSizeF(50, 30)});
     }, true},
    {"label background picture added", T::texts, none, [](T &t) { undo_test::click(t.panelChild("background_image")); }, nullptr, true},
    {"label background picture removed", T::texts, none, [](T &t) { undo_test::click(t.panelChild("background_image_delete")); },
     [](MivoraController &c) { c.backgroundImage = picture(Qt::blue); }},
    {"top bar label rotation", T::texts, none, [](T &t) { t.pressTop("tbar_label_rotate"); }},
    // The top bar's geometry boxes, with a shape so that every box edits.
    {"top bar width typed", T::shapes, one, [](T &t) { undo_test::typeInBox(t.view().topBar()->box(Box::width), "25"); }},
    {"top bar angle held arrow", T::shapes, one, [](T &t) { undo_test::keyInBox(t.view().topBar()->box(Box::angle), Qt::Key_Up, 3); }},
    // The canvas: a drag of many ticks, a handle drag, arrow taps and holds, a new element.
    {"canvas drag", T::texts, one, [](T &t) {
        const QPointF at = t.centreOf(QStringLiteral("t"));
        t.drag(at, at + QPointF(60, 25), 12);
    }},
    {"canvas handle resize", T::shapes, one, [](T &t) {
        t.canvas()->repaint();
        const auto at = t.handle(QStringLiteral("t"), NodeDecorationPosition::rightCenter);
        ASSERT_TRUE(at);
        t.drag(*at, *at + QPointF(40, 0), 10);
    }},
    {"arrow key tapped", T::texts, one, [](T &t) { t.holdKey(Qt::Key_Right, 0); }},
    {"arrow key held", T::texts, one, [](T &t) { t.holdKey(Qt::Key_Down, 6); }},
    {"new element bar text", T::texts, none, [](T &t) {
        LabelButton *button = t.view().newNodeBar()->button(NodeCode::text);
        ASSERT_TRUE(button);
        undo_test::click(button);
        t.clickCanvas(t.onView({150, 20}));
        t.runDeferred();
    }},
    {"new element bar text on an empty label", T::empty, none, [](T &t) {
        LabelButton *button = t.view().newNodeBar()->button(NodeCode::text);
        ASSERT_TRUE(button);
        undo_test::click(button);
        t.clickCanvas(t.onView({20, 20}));
        t.runDeferred();
    }},
};
// clang-format on

TEST_F(UndoStepsTest, EachLabelSettingAndCanvasEditIsOneStepThatUndoAndRedoRestoreExactly)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.edit);
        frame.reset();
        deferred.clear();
        makeLabelWithDeferrer(c.label());
        if (c.setup)
            c.setup(*controller);
        showFrame(c.host ? std::make_shared<LabelHost>() : nullptr);
        frame->resize(1800, 900);
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        select(c.selected);
        QApplication::processEvents();
        undo_test::expectOneStepThatUndoAndRedoRestore(*controller, *frame, [&] { c.change(*this); });
    }
}

TEST_F(UndoStepsTest, ASizePickedFromTheListAfterARotationIsUndoneAlone)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    select({QStringLiteral("t")});
    const double size = node<MvTextNode>(QStringLiteral("t"))->fontSize;
    ASSERT_NE(size, 5);

    pressTool("ic_rotate_clockwise_90");
    undo_test::pickSize(frame->toolBar()->sizeDropdown(), 5);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 5);

    pressTop("tbar_undo");
    EXPECT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 90);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, size);
    ASSERT_TRUE(topEnabled("tbar_redo"));
    pressTop("tbar_redo");
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 5);
    EXPECT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 90);
}

// The bars leave the keyboard with the canvas: the shortcut right after a bar's button undoes that button's edit.
TEST_F(UndoStepsTest, CtrlZRightAfterABarsButtonUndoesItsEdit)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    select({QStringLiteral("t")});
    canvas()->setFocus();

    pressTool("ic_rotate_clockwise_90");
    ASSERT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 90);
    ASSERT_EQ(QApplication::focusWidget(), canvas());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 0);

    pressTop("tbar_redo");
    ASSERT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 90);
    EXPECT_EQ(QApplication::focusWidget(), canvas());
}

TEST_F(UndoStepsTest, ASizePickedFromTheListIsNotFoldedIntoTheNextBoldStep)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    select({QStringLiteral("t")});
    const double size = node<MvTextNode>(QStringLiteral("t"))->fontSize;

    undo_test::pickSize(frame->toolBar()->sizeDropdown(), 5);
    undo_test::pickSize(frame->toolBar()->sizeDropdown(), 8); // a second pick is a step of its own
    pressTool("ic_style_bold");
    pressTop("tbar_undo");
    EXPECT_FALSE(node<MvTextNode>(QStringLiteral("t"))->bold);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 8);
    pressTop("tbar_undo");
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 5);
    pressTop("tbar_undo");
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, size);
    EXPECT_FALSE(topEnabled("tbar_undo"));
}

// A held arrow is a run of live changes on the selection, as stepping the top bar's X box is: the release
// closes the run, so the box's change that follows on the same selection is a step of its own.
TEST_F(UndoStepsTest, AHeldArrowIsNotFoldedIntoTheNextEditOfTheSameSelection)
{
    makeLabel(texts());
    showFrame();
    select({QStringLiteral("t")});
    controller->initNodesStack();
    const QPointF start = controller->getNode(QStringLiteral("t"))->offset();

    holdKey(Qt::Key_Right, 4);
    const QPointF held = controller->getNode(QStringLiteral("t"))->offset();
    ASSERT_GT(held.x(), start.x());
    expectYStepsUndoneApartFromTheHold(start, held);
}

// A hold whose release never reaches the canvas as the arrow's release still ends its run: the click into
// the box takes the keyboard mid-hold, or Shift pressed mid-hold makes the release one no binding takes.
TEST_F(UndoStepsTest, AHeldArrowWhoseReleaseIsLostIsNotFoldedIntoTheNextEdit)
{
    const std::pair<const char *, std::function<void(T &)>> endings[] = {
        {"focus taken", [](T &) {}},
        {"released with Shift", [](T &t) {
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
             QApplication::sendEvent(t.canvas(), &release);
         }},
    };
    for (const auto &[name, end] : endings) {
        SCOPED_TRACE(name);
        frame.reset();
        makeLabel(texts());
        showFrame();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        select({QStringLiteral("t")});
        canvas()->setFocus();
        ASSERT_TRUE(waitUntil([this] { return canvas()->hasFocus(); }));
        controller->initNodesStack();
        const QPointF start = controller->getNode(QStringLiteral("t"))->offset();

        holdKey(Qt::Key_Right, 3, false);
        end(*this);
        const QPointF held = controller->getNode(QStringLiteral("t"))->offset();
        ASSERT_GT(held.x(), start.x());
        expectYStepsUndoneApartFromTheHold(start, held);
    }
}

// The label's settings are in the steps, so undoing a node edit made after a settings change leaves the
// settings, and undoing the settings change leaves the nodes.
TEST_F(UndoStepsTest, ALabelSettingsStepAndANodeStepAreUndoneOneAtATime)
{
    makeLabel(texts());
    showFrame();
    controller->initNodesStack();
    const QSizeF size = controller->canvasSize;
    const double fitted = controller->transform().m11();

    pressTop("tbar_label_rotate");
    const QSizeF turned = controller->canvasSize;
    ASSERT_EQ(turned, size.transposed());
    select({QStringLiteral("t")});
    pressTool("ic_style_bold");
    ASSERT_TRUE(node<MvTextNode>(QStringLiteral("t"))->bold);

    pressTop("tbar_undo");
    EXPECT_FALSE(node<MvTextNode>(QStringLiteral("t"))->bold);
    EXPECT_EQ(controller->canvasSize, turned);
    EXPECT_EQ(controller->quarterTurns, 1);
    pressTop("tbar_undo");
    EXPECT_EQ(controller->canvasSize, size);
    EXPECT_EQ(controller->quarterTurns, 0);
    EXPECT_DOUBLE_EQ(controller->transform().m11(), fitted); // the turned-back label fits the view again
    EXPECT_FALSE(topEnabled("tbar_undo"));
    pressTop("tbar_redo");
    pressTop("tbar_redo");
    EXPECT_EQ(controller->canvasSize, turned);
    EXPECT_TRUE(node<MvTextNode>(QStringLiteral("t"))->bold);
}

} // namespace undo_steps_test
