#include "vevuzevido/state/mivora_key_bindings.h"

#include "ostrel/lv_table_node.h"
#include "ostrel/text_node.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_keyed_widget.h"

#include <QKeyEvent>
#include <QPointer>

namespace mivora_key_detail {

CanvasSingleActivator press(Qt::Key key, bool alt = false)
{
    return {.trigger = key, .control = true, .alt = alt};
}

CanvasSingleActivator pressAndRepeat(Qt::Key key)
{
    return {.trigger = key, .control = true, .includeRepeats = true};
}

// A burst of one arrow key: each repeat moves, the release moves once more and closes the undo step.
CanvasSingleActivator arrow(Qt::Key key, bool control)
{
    return {.trigger = key, .control = control, .includeDown = false, .includeRepeats = true, .includeUp = true};
}

} // namespace mivora_key_detail

bool MivoraKeyBindings::keyboardTakenInPlace(const MivoraController &controller)
{
    if (controller.textNodeInEdit)
        return true;
    for (const NodePtr &node : controller.selection()) {
        if (const auto *label = dynamic_cast<const LabelCanvasNode *>(node.get()); label && label->editsInPlace())
            return true;
    }
    return false;
}

void MivoraKeyBindings::nudge(MivoraController &controller, double dx, double dy, bool record)
{
    // A table with a cell selection moves its cell selection with the arrows instead.
    const auto keepsArrows = [](const NodePtr &node) {
        const auto *table = dynamic_cast<const LvTableNode *>(node.get());
        return table && table->haseSelection();
    };
    const double step = std::abs(dx) + std::abs(dy);
    if (dx < 0)
        controller.panSelectionLeft(false, keepsArrows, step);
    else if (dx > 0)
        controller.panSelectionRight(false, keepsArrows, step);
    else if (dy < 0)
        controller.panSelectionUp(false, keepsArrows, step);
    else if (dy > 0)
        controller.panSelectionDown(false, keepsArrows, step);
    // A held key moves once per repeat: one step for the whole hold, ended by the release.
    if (record)
        controller.endLiveChange();
    else
        controller.addLiveChange();
}

void MivoraKeyBindings::toggleTextStyle(MivoraController &controller, TextToggle toggle)
{
    const QList<NodePtr> selected = controller.selection();
    const TextNode *reference = nullptr;
    for (auto it = selected.crbegin(); it != selected.crend() && !reference; ++it)
        reference = dynamic_cast<const TextNode *>(it->get());
    if (!reference)
        return;
    MvSelectionTextStyle style;
    switch (toggle) {
    case TextToggle::bold:
        style.bold = !reference->bold;
        break;
    case TextToggle::italic:
        style.italic = !reference->italic;
        break;
    case TextToggle::underline:
        style.decoration = reference->decoration == NodeTextDecoration::underline ? NodeTextDecoration::none
                                                                                  : NodeTextDecoration::underline;
        break;
    }
    controller.selectionTextStyle(style);
}

QList<CanvasKeyBinding> MivoraKeyBindings::bindings(MivoraController &controller)
{
    using namespace mivora_key_detail;
    const QPointer<MivoraController> guard(&controller);
    // Every action runs only while its controller lives; the view may keep a table a moment longer.
    const auto run = [guard](auto action) {
        return [guard, action](const QKeyEvent &event) {
            if (guard)
                action(*guard, event);
        };
    };
    const auto withBody = [run](auto command) {
        return run([command](MivoraController &c, const QKeyEvent &) {
            if (c.bodyContext)
                (c.*command)();
        });
    };
    const auto moveBy = [run](double x, double y, bool fine) {
        return run([x, y, fine](MivoraController &c, const QKeyEvent &event) {
            const double step = c.arrowStep * (fine ? kFineNudge : 1.0);
            nudge(c, x * step, y * step, event.type() == QEvent::KeyRelease);
        });
    };
    const auto toggle = [run](TextToggle which) {
        return run([which](MivoraController &c, const QKeyEvent &) { toggleTextStyle(c, which); });
    };
    const auto zoomIn = run([](MivoraController &c, const QKeyEvent &) { c.zoomIn(); });
    const auto zoomOut = run([](MivoraController &c, const QKeyEvent &) { c.zoomOut(); });
    const auto fit = run([](MivoraController &c, const QKeyEvent &) { c.zoomReset(); });

    QList<CanvasKeyBinding> table{
        {press(Qt::Key_A), run([](MivoraController &c, const QKeyEvent &) { c.selectAll(); })},
        {press(Qt::Key_C), run([](MivoraController &c, const QKeyEvent &) { c.copy(c.selection()); })},
        {press(Qt::Key_X), run([](MivoraController &c, const QKeyEvent &) { c.cut(c.selection()); })},
        {press(Qt::Key_V), run([](MivoraController &c, const QKeyEvent &) { c.paste(); })},
        {press(Qt::Key_Z), run([](MivoraController &c, const QKeyEvent &) { c.undo(); })},
        {press(Qt::Key_Y), run([](MivoraController &c, const QKeyEvent &) { c.redo(); })},
        {press(Qt::Key_N), withBody(&MivoraController::onFileNewLabel)},
        {press(Qt::Key_O), withBody(&MivoraController::onFileOpen)},
        {press(Qt::Key_S), withBody(&MivoraController::onFileSave)},
        {press(Qt::Key_P), run([](MivoraController &c, const QKeyEvent &) {
             c.onFilePrint(MivoraKeyedWidget::find(c.printAnchorKey));
         })},
    };
    for (const bool fine : {false, true}) {
        table.append({arrow(Qt::Key_Up, fine), moveBy(0, -1, fine)});
        table.append({arrow(Qt::Key_Down, fine), moveBy(0, 1, fine)});
        table.append({arrow(Qt::Key_Left, fine), moveBy(-1, 0, fine)});
        table.append({arrow(Qt::Key_Right, fine), moveBy(1, 0, fine)});
    }
    // The keypad keys arrive as the same keys with the keypad flag, which the matcher ignores.
    table.append({pressAndRepeat(Qt::Key_Minus), zoomOut});
    table.append({pressAndRepeat(Qt::Key_Equal), zoomIn});
    table.append({pressAndRepeat(Qt::Key_Plus), zoomIn});
    table.append({press(Qt::Key_0, true), fit});
    table.append({press(Qt::Key_B), toggle(TextToggle::bold)});
    table.append({press(Qt::Key_I), toggle(TextToggle::italic)});
    table.append({press(Qt::Key_U), toggle(TextToggle::underline)});
    table.append({press(Qt::Key_T), run([](MivoraController &c, const QKeyEvent &) { c.selectionOffsetAngle(90); })});
    return table;
}
