#include "vevuzevido/views/tabs/top_tabs_geometry.h"

#include "canvas/canvor_utils.h"
#include "ostrel/barcode_node.h"
#include "ostrel/lv_table_node.h"
#include "ostrel/text_node.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_editor_units.h"

#include <cmath>

namespace top_tabs_geometry_detail {

using Box = TopTabsGeometry::Box;

NodePtr infoNode(const MivoraController &controller)
{
    const QList<NodePtr> selection = controller.selection();
    return selection.isEmpty() ? nullptr : selection.last();
}

bool finite(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

// The new size of one node when the width (or height) becomes `side` points; the other side follows
// the node's proportion when it keeps it.
QSizeF resized(const InfiniteCanvasNode &node, Box box, double side)
{
    const QSizeF old = node.realSize();
    const double ratio = old.height() != 0 ? old.width() / old.height() : 1;
    if (box == Box::width)
        return {side, node.ratioBox() && ratio != 0 ? side / ratio : old.height()};
    return {node.ratioBox() ? side * ratio : old.width(), side};
}

void resize(MivoraController &controller, Box box, double side)
{
    for (const NodePtr &node : controller.selection()) {
        const QSizeF old = node->realSize();
        const QSizeF size = resized(*node, box, side);
        // Keeps the rotated top-left corner where it was.
        const QPointF shift = CanvorUtils::offsetAngleTransform(size - old, node->angle);
        if (auto text = std::dynamic_pointer_cast<TextNode>(node)) {
            // Texts take their width unscaled; their height follows their text, and tiling texts their label.
            if (box == Box::height || text->textAlign == NodeTextAlign::tiling)
                continue;
            text->update(NodeUpdate{.offset = node->offset() - shift,
                                    .size = QSizeF(size.width() / text->transformScaleX, size.height())});
            continue;
        }
        if (auto barcode = std::dynamic_pointer_cast<BarcodeNode>(node))
            barcode->panEndResize();
        node->forceUpdate(node->offset() - shift);
        node->update(NodeUpdate{.size = size});
    }
    controller.notifyListeners();
    controller.addLiveChange();
}

} // namespace top_tabs_geometry_detail

using namespace top_tabs_geometry_detail;

double TopTabsGeometry::value(MivoraController &controller, Box box)
{
    const NodePtr node = infoNode(controller);
    if (!node)
        return 0;
    switch (box) {
    case Box::x:
        return MvEditorUnits::ptToType(controller, node->offset().x());
    case Box::y:
        return MvEditorUnits::ptToType(controller, node->offset().y());
    case Box::width:
        return MvEditorUnits::ptToType(controller, node->realSize().width());
    case Box::height:
        return MvEditorUnits::ptToType(controller, node->realSize().height());
    case Box::angle:
        return MvUnitUtil::roundTo(node->angle, controller.unit.precision);
    }
    return 0;
}

TopTabsGeometry::Limits TopTabsGeometry::limits(MivoraController &controller, Box box)
{
    if (box == Box::angle)
        return {0.0, 360.0};
    const NodePtr node = infoNode(controller);
    if (!node || (box != Box::width && box != Box::height))
        return {};
    const auto side = [box](QSizeF size) { return box == Box::width ? size.width() : size.height(); };
    Limits limits;
    if (const QSizeF min = node->minBundleSize(); finite(min))
        limits.minimum = MvEditorUnits::ptToType(controller, side(min));
    if (const QSizeF max = node->maxBundleSize(); finite(max))
        limits.maximum = MvEditorUnits::ptToType(controller, side(max));
    return limits;
}

bool TopTabsGeometry::isAllTables(const MivoraController &controller, std::optional<Qt::Orientation> direction)
{
    const QList<NodePtr> selection = controller.selection();
    return std::all_of(selection.begin(), selection.end(), [direction](const NodePtr &node) {
        auto table = std::dynamic_pointer_cast<LvTableNode>(node);
        return table && table->autoWidth && (!direction || table->turnsDirection() == *direction);
    });
}

bool TopTabsGeometry::isAllTextNode(const MivoraController &controller, std::optional<NodeTextAlign> align)
{
    const QList<NodePtr> selection = controller.selection();
    return std::all_of(selection.begin(), selection.end(), [align](const NodePtr &node) {
        auto text = std::dynamic_pointer_cast<TextNode>(node);
        return text && (!align || text->textAlign == *align);
    });
}

bool TopTabsGeometry::enabled(const MivoraController &controller, Box box)
{
    if (!controller.hasSelection())
        return false;
    switch (box) {
    case Box::x:
        return !isAllTables(controller, Qt::Horizontal);
    case Box::y:
        return !isAllTables(controller, Qt::Vertical);
    case Box::width:
        return !(isAllTextNode(controller, NodeTextAlign::tiling) || isAllTables(controller));
    case Box::height:
        return !(isAllTextNode(controller) || isAllTables(controller));
    case Box::angle:
        return true;
    }
    return false;
}

void TopTabsGeometry::change(MivoraController &controller, Box box, Value value)
{
    const NodePtr info = infoNode(controller);
    if (!value || !info)
        return;
    switch (box) {
    case Box::x:
    case Box::y: {
        // The boxes place locked and fixed nodes too: typing a position is an explicit request.
        const double pt = MvEditorUnits::typeToPt(controller, *value);
        for (const NodePtr &node : controller.selection()) {
            const QPointF at = node->offset();
            node->forceUpdate(box == Box::x ? QPointF(pt, at.y()) : QPointF(at.x(), pt));
        }
        controller.notifyListeners();
        controller.addLiveChange();
        return;
    }
    case Box::width:
    case Box::height: {
        const double side = MvEditorUnits::typeToPt(controller, *value);
        const double current = box == Box::width ? info->realSize().width() : info->realSize().height();
        if (*value == MvEditorUnits::ptToType(controller, current) || side == current)
            return;
        resize(controller, box, side);
        return;
    }
    case Box::angle:
        for (const NodePtr &node : controller.selection())
            node->update(NodeUpdate{.angle = *value});
        controller.notifyListeners();
        controller.addLiveChange();
        return;
    }
}

TopTabsGeometry::Value TopTabsGeometry::commit(MivoraController &controller, Box box, Value value)
{
    if (!infoNode(controller))
        return std::nullopt;
    if (box == Box::width || box == Box::height) {
        controller.endLiveChange();
        // The size the node really took, which its limits may have changed.
        return TopTabsGeometry::value(controller, box);
    }
    if (!value)
        return TopTabsGeometry::value(controller, box);
    controller.endLiveChange();
    return std::nullopt;
}
