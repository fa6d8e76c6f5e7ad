/*
 * Builds the canvas right-click menu afresh for each opening and hands it to the flyout target
 * found through the controller's key. The show method picks the selection rows or the general
 * rows, and small helpers turn a text key, icon names and an enabled flag into a finished row, so
 * the disabled look is decided in one place. Enabled flags are read while the rows are built,
 * whereas clicks act on the controller's state at the time of the click. A flyout target has to be
 * created with the same controller, and be visible, before show has any effect.
 */
#include "vevuzevido/views/label_canvas_mous_right_items.h"

#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_keyed_widget.h"
#include "vevuzevido/state/mv_image_asset.h"

#include <QPainter>
#include <QPointer>

namespace right_items_detail {

using Items = LabelCanvasMousRightItems;

// The key is also passed as the default value, so a key that the current strings lack shows as its
// own name instead of as an empty row.
QString text(const char *key)
{
    const QString k = QString::fromLatin1(key);
    return LabelLocalizationsDelegate::currentString().value(k, k);
}

// An item that may be disabled: disabled it shows the disabled icon and grey text, and a click on it
// leaves the menu open and changes nothing.
FluentMenuRow item(const char *key, const QString &iconName, const QString &disabledIcon, bool enabled,
                   std::function<void()> action)
{
    // The same flag drives the action, the icon and the text colour. A disabled row is given an
    // empty function here, so callers can pass their action without testing the flag themselves.
    auto row = FluentMenuFlyoutItem::create(text(key), enabled ? std::move(action) : std::function<void()>());
    // An empty disabledIcon means there is no grey variant: the normal icon then stays even on a
    // disabled row.
    row->leading = Items::icon(enabled || disabledIcon.isEmpty() ? iconName : disabledIcon);
    row->textColor = QColor::fromRgba(enabled ? Items::kTextColor : Items::kDisabledTextColor);
    row->textPixelSize = Items::kTextPixelSize;
    return row;
}

// Short form for rows that stay enabled: with the flag fixed at true, the empty disabled icon name
// is never chosen.
FluentMenuRow item(const char *key, const QString &iconName, std::function<void()> action)
{
    return item(key, iconName, QString(), true, std::move(action));
}

// Draws the sub-menu arrow by hand as two strokes, from (4.5, 2.5) to the tip at (8, 6) and back
// to (4.5, 9.5), which centres it vertically in the 12 by 12 picture.
QIcon chevron(QColor color)
{
    QPixmap pixmap(12, 12);
    // A new QPixmap holds undefined pixels, so it has to be cleared before the arrow is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.5, 2.5), QPointF(8, 6), QPointF(4.5, 9.5)}));
    return QIcon(pixmap);
}

// A sub-menu entry; disabled it is a plain grey item with a grey chevron that opens nothing.
FluentMenuRow subItem(const char *key, const QString &iconName, const QString &disabledIcon, bool enabled,
                      std::function<FluentMenuRows()> items)
{
    // The disabled form is an ordinary item, so its arrow is added by hand, and the items callback
    // is dropped without being run.
    if (!enabled) {
        auto row = FluentMenuFlyoutItem::create(text(key));
        row->leading = Items::icon(disabledIcon);
        row->textColor = QColor::fromRgba(Items::kDisabledTextColor);
        row->textPixelSize = Items::kTextPixelSize;
        row->trailingIcon = chevron(QColor::fromRgba(Items::kDisabledTextColor));
        return row;
    }
    // The callback is passed on, not called: the sub-menu's rows are not built at this point.
    auto row = FluentMenuFlyoutSubItem::create(text(key), std::move(items));
    row->leading = Items::icon(iconName);
    row->textColor = QColor::fromRgba(Items::kTextColor);
    row->textPixelSize = Items::kTextPixelSize;
    return row;
}

// Runs the action on the controller while it lives.
std::function<void()> on(MivoraController &controller, std::function<void(MivoraController &)> action)
{
    // QPointer becomes null when the controller is destroyed, which a captured reference could not
    // show; a click after that does nothing.
    return [guard = QPointer<MivoraController>(&controller), action = std::move(action)] {
        if (guard)
            action(*guard);
    };
}

// Shared by the general and the selection menu. The body context is tested on the click and not
// while building, so the row looks enabled even when there is no context, and the click then does
// nothing.
FluentMenuRow labelSettings(MivoraController &controller)
{
    return item("tbar_label_set", QStringLiteral("menu_label_set.png"), on(controller, [](MivoraController &c) {
                    if (c.bodyContext)
                        c.onFileLabelSettings();
                }));
}

} // namespace right_items_detail

QIcon LabelCanvasMousRightItems::icon(const QString &name)
{
    return QIcon(QPixmap::fromImage(MvImageAsset::load(name, kIconSize, kIconSize)));
}

FluentMenuRows LabelCanvasMousRightItems::generalMenuItems(MivoraController &controller)
{
    using namespace right_items_detail;
    // Select all needs at least one node and paste needs a copy to be held; the two remaining
    // entries do not depend on state.
    return {
        item("menu_all_select", QStringLiteral("menu_select_all.png"), QStringLiteral("menu_select_all_dis.png"),
             !controller.nodes.isEmpty(), on(controller, [](MivoraController &c) { c.selectAll(); })),
        item("tbar_paste", QStringLiteral("menu_paste.png"), QStringLiteral("menu_paste_dis.png"), controller.hasCopy(),
             on(controller, [](MivoraController &c) { c.paste(); })),
        item("menu_adapt_window", QStringLiteral("menu_adapta_win.png"),
             on(controller, [](MivoraController &c) { c.zoomReset(); })),
        FluentMenuFlyoutSeparator::create(),
        labelSettings(controller),
    };
}

FluentMenuRows LabelCanvasMousRightItems::hasSelectionNodeItems(MivoraController &controller)
{
    using namespace right_items_detail;
    const QList<NodePtr> selected = controller.selection();
    // The last selected node speaks for the whole selection. With lock states false, true the row
    // offers unlock, and the click sets both to false. The empty check has to come first, because
    // last() must not be called on an empty list.
    const bool locked = !selected.isEmpty() && selected.last()->lock;
    QPointer<MivoraController> guard(&controller);
    // The layers entry needs exactly one selected node, since layerItems works from a single
    // position in the node list. Both sub-menu callbacks hold the guarded pointer and give an
    // empty list once the controller is gone.
    return {
        item(locked ? "menu_unlock" : "menu_lock",
             locked ? QStringLiteral("menu_unlock.png") : QStringLiteral("menu_lock.png"),
             on(controller,
                [locked](MivoraController &c) {
                    // The selection is read again on the click, but locked is the value captured
                    // when the row was built, so the click does what the row's text announced.
                    for (const NodePtr &node : c.selection())
                        node->lock = !locked;
                    // One notification and one change stack entry cover the whole selection, and
                    // both come after the loop so that listeners find every node already set.
                    c.notifyListeners();
                    c.addChangeStack(true);
                })),
        item("tbar_copy", QStringLiteral("menu_copy.png"),
             on(controller, [](MivoraController &c) { c.copy(c.selection()); })),
        item("tbar_cut", QStringLiteral("menu_cut.png"), on(controller, [](MivoraController &c) { c.cut(c.selection()); })),
        subItem("menu_align", QStringLiteral("menu_align.png"), QString(), true,
                [guard] { return guard ? alignItems(*guard) : FluentMenuRows(); }),
        subItem("menu_layers", QStringLiteral("menu_layers.png"), QStringLiteral("menu_layers_dis.png"),
                selected.size() == 1, [guard] { return guard ? layerItems(*guard) : FluentMenuRows(); }),
        FluentMenuFlyoutSeparator::create(),
        labelSettings(controller),
    };
}

FluentMenuRows LabelCanvasMousRightItems::alignItems(MivoraController &controller)
{
    using namespace right_items_detail;
    // Distribution needs a node between two outer ones: with two nodes selected both distribute
    // rows are grey, while the six align rows stay enabled.
    const bool distribute = controller.selectionLength() >= 3;
    return {
        item("menu_align_left", QStringLiteral("menu_align_left.png"),
             on(controller, [](MivoraController &c) { c.alignLeft(); })),
        item("menu_algin_horizontal_center", QStringLiteral("menu_align_h_center.png"),
             on(controller, [](MivoraController &c) { c.alignCenterHorizontal(); })),
        item("menu_algin_right", QStringLiteral("menu_align_right.png"),
             on(controller, [](MivoraController &c) { c.alignRight(); })),
        item("menu_algin_top", QStringLiteral("menu_align_top.png"),
             on(controller, [](MivoraController &c) { c.alignTop(); })),
        item("menu_algin_vertical_center", QStringLiteral("menu_align_w_center.png"),
             on(controller, [](MivoraController &c) { c.alignCenterVertical(); })),
        item("menu_algin_bottom", QStringLiteral("menu_align_bottom.png"),
             on(controller, [](MivoraController &c) { c.alignBottom(); })),
        item("menu_horizontal_distribution", QStringLiteral("menu_align_distribute_hor.png"),
             QStringLiteral("menu_align_distribute_hor_dis.png"), distribute,
             on(controller, [](MivoraController &c) { c.alignSpaceBetweenHorizontal(); })),
        item("menu_vertical_distribution", QStringLiteral("menu_align_distribute_ver.png"),
             QStringLiteral("menu_align_distribute_ver_dis.png"), distribute,
             on(controller, [](MivoraController &c) { c.alignSpaceBetweenVertical(); })),
    };
}

FluentMenuRows LabelCanvasMousRightItems::layerItems(MivoraController &controller)
{
    using namespace right_items_detail;
    const QList<NodePtr> selected = controller.selection();
    // The end of the node list counts as the front. With four nodes, index 3 disables front and
    // forward, index 0 disables back and backward, and index 1 leaves all four enabled. Without
    // exactly one selected node, or when it is not in the list, the index is -1; both flags are
    // then true and every row is disabled. A lone node at index 0 ends the same way.
    const qsizetype index = selected.size() == 1 ? controller.nodes.indexOf(selected.first()) : -1;
    const bool top = index < 0 || index == controller.nodes.size() - 1;
    const bool bottom = index <= 0;
    return {
        item("menu_layers_bring_front", QStringLiteral("menu_layer_front.png"),
             QStringLiteral("menu_layer_front_dis.png"), !top,
             on(controller, [](MivoraController &c) { c.bringToFront(); })),
        item("menu_layers_send_back", QStringLiteral("menu_layer_back.png"), QStringLiteral("menu_layer_back_dis.png"),
             !bottom, on(controller, [](MivoraController &c) { c.sendToBack(); })),
        item("menu_layers_send_forward", QStringLiteral("menu_layer_forward.png"),
             QStringLiteral("menu_layer_forward_dis.png"), !top,
             on(controller, [](MivoraController &c) { c.sendForward(); })),
        item("menu_layers_send_backward", QStringLiteral("menu_layer_backward.png"),
             QStringLiteral("menu_layer_backward_dis.png"), !bottom,
             on(controller, [](MivoraController &c) { c.sendBackward(); })),
    };
}

void LabelCanvasMousRightItems::show(MivoraController &controller, QPoint globalPosition)
{
    // The cast gives null for a missing widget as well as for one of another type, so the check
    // below covers both.
    auto *target = qobject_cast<CustomFlyoutTargetBuilder *>(MivoraKeyedWidget::find(controller.flyoutTargetKey));
    if (!target || !target->isVisible())
        return;
    ShowFlyoutParams params;
    params.items = controller.hasSelection() ? hasSelectionNodeItems(controller) : generalMenuItems(controller);
    params.position = globalPosition;
    target->showFlyout(params);
}

CustomFlyoutTargetBuilder *LabelCanvasMousRightItems::createFlyoutTarget(MivoraController &controller,
                                                                        QWidget *canvas, QWidget *parent)
{
    // The builder ignores its argument and returns the existing canvas through a plain pointer, so
    // the canvas must still be alive whenever the builder runs.
    auto *target = new CustomFlyoutTargetBuilder([canvas](CustomFlyoutTargetBuilder &) { return canvas; }, {}, parent);
    // This key is the only link between the target and show, so both have to be given the same
    // controller.
    MivoraKeyedWidget::assign(target, controller.flyoutTargetKey);
    return target;
}
