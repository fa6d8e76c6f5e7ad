#include "ostrel/table_node_decoration.h"

#include "canvas/canvas_pictures.h"
#include "canvas/infinite_canvas_controller.h"
#include "canvas/node_renderer.h"
#include "ostrel/lv_table_node.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <numeric>

namespace table_node_decoration_detail {

// A rectangle with its own radius at each corner.
QPainterPath cornerPath(const QRectF &r, double topLeft, double topRight, double bottomRight, double bottomLeft)
{
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + topRight);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.quadTo(r.right(), r.bottom(), r.right() - bottomRight, r.bottom());
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bottomLeft);
    path.lineTo(r.left(), r.top() + topLeft);
    path.quadTo(r.left(), r.top(), r.left() + topLeft, r.top());
    path.closeSubpath();
    return path;
}

// Lengths of buttons that share `length` in proportion to whole-number weights, `gap` apart. A weight
// below 1 (a column narrower than one unit) still gets a share of 1, so every button stays visible.
std::vector<double> shares(const std::vector<double> &sizes, double length, double gap)
{
    std::vector<double> weights;
    for (double size : sizes)
        weights.push_back(std::max(1.0, std::floor(size)));
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    const double free = std::max(0.0, length - gap * double(std::max<std::size_t>(sizes.size(), 1) - 1));
    std::vector<double> lengths;
    for (double weight : weights)
        lengths.push_back(total > 0 ? free * weight / total : 0);
    return lengths;
}

} // namespace table_node_decoration_detail

TableNodeDecoration::TableNodeDecoration(LvTableNode *node, std::optional<QColor> btnBorderColor, QImage lockIcon,
                                         std::optional<double> lockIconSize)
    : node_(node)
{
    this->btnBorderColor = btnBorderColor;
    this->lockIcon = std::move(lockIcon);
    this->lockIconSize = lockIconSize;
}

std::vector<NodeDecorationPosition> TableNodeDecoration::buttons() const
{
    if (node_ && node_->isSelectionAll())
        return {kAllNodeDecorationPositions.begin(), kAllNodeDecorationPositions.end()};
    return {};
}

std::vector<HandleView> TableNodeDecoration::buildChildren(InfiniteCanvasController &controller,
                                                           const InfiniteCanvasNode &node) const
{
    // The engine reads an empty handle list as "all eight"; here it means none.
    if (buttons().empty())
        return {};
    return NodeDesktopDragDecoration::buildChildren(controller, node);
}

DecorationBackgroundBuilder TableNodeDecoration::builderBackground() const
{
    return [this](QPainter &painter, const QSizeF &box, InfiniteCanvasController &controller, bool selected,
                  double gap, double buttonGap) { background(painter, box, controller, selected, gap, buttonGap); };
}

std::shared_ptr<NodeDesktopDragDecoration> TableNodeDecoration::merge(const NodeDesktopDragDecoration &other) const
{
    return std::make_shared<TableNodeDecoration>(node_, btnBorderColor ? btnBorderColor : other.btnBorderColor,
                                                 lockIcon.isNull() ? other.lockIcon : lockIcon,
                                                 lockIconSize ? lockIconSize : other.lockIconSize);
}

TableNodeDecoration::Metrics TableNodeDecoration::Metrics::at(double zoom)
{
    return {std::clamp(12 / zoom, 1.0, 16.0), std::clamp(6 / zoom, 0.4, 6.4), std::clamp(24 / zoom, 2.0, 32.0),
            std::clamp(4 / zoom, 0.33, 5.33)};
}

TableNodeDecoration::Layout TableNodeDecoration::layout(const QSizeF &box, double zoom, double gap,
                                                        double buttonGap) const
{
    using namespace table_node_decoration_detail;
    const Metrics m = Metrics::at(zoom);
    const double away = gap + buttonGap;
    Layout result;
    if (!node_)
        return result;
    double x = 0;
    const std::vector<double> widths = node_->columnWidths.value_or(std::vector<double>());
    for (double length : shares(widths, box.width(), buttonGap)) {
        result.columnButtons.emplace_back(x, -away - m.thickness, length, m.thickness);
        x += length + buttonGap;
    }
    std::vector<double> heights;
    for (const LvTableRowData &row : node_->rowDataSource)
        heights.push_back(row.height);
    double y = 0;
    for (double length : shares(heights, box.height(), buttonGap)) {
        result.rowButtons.emplace_back(-away - m.thickness, y, m.thickness, length);
        y += length + buttonGap;
    }
    result.selectAll = QRectF(-away - m.selectAllSize, -away - m.selectAllSize, m.selectAllSize, m.selectAllSize);
    return result;
}

QColor TableNodeDecoration::columnButtonColor(int column) const
{
    const bool whole = node_ && node_->selection == LvTableSelection(0, column, node_->rowCount - 1, column);
    return QColor::fromRgba(whole && !node_->isSelectionAll() ? kSelectedColor : kUnselectedColor);
}

QColor TableNodeDecoration::rowButtonColor(int row) const
{
    const bool whole = node_ && node_->selection == LvTableSelection(row, 0, row, node_->columnCount - 1);
    return QColor::fromRgba(whole && !node_->isSelectionAll() ? kSelectedColor : kUnselectedColor);
}

QColor TableNodeDecoration::selectAllColor() const
{
    return QColor::fromRgba(node_ && node_->isSelectionAll() ? kSelectedColor : kUnselectedColor);
}

void TableNodeDecoration::background(QPainter &painter, const QSizeF &box, InfiniteCanvasController &controller,
                                     bool selected, double gap, double buttonGap) const
{
    Q_UNUSED(selected);
    if (!node_ || !controller.isSelected(node_->key))
        return;
    const double zoom = controller.getScale();
    const Metrics m = Metrics::at(zoom);
    // Clicks on the strips count as hits on the node: the hit area grows on the two sides where the
    // strips lie once the content is turned.
    QMarginsF grow;
    switch (((node_->quarterTurns.value_or(0) % 4) + 4) % 4) {
    case 0: grow = QMarginsF(m.selectAllSize, m.selectAllSize, 0, 0); break;
    case 1: grow = QMarginsF(0, m.selectAllSize, m.selectAllSize, 0); break;
    case 2: grow = QMarginsF(0, 0, m.selectAllSize, m.selectAllSize); break;
    default: grow = QMarginsF(m.selectAllSize, 0, 0, m.selectAllSize); break;
    }
    node_->extraHitRect = node_->rect().marginsAdded(grow);

    const Layout shape = layout(box, zoom, gap, buttonGap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    buildColumnBtns(painter, shape, m.radius);
    buildRowBtns(painter, shape, m.radius);
    buildSelectionAllBtn(painter, shape, m.selectAllRadius);
    painter.restore();
}

void TableNodeDecoration::buildColumnBtns(QPainter &painter, const Layout &shape, double radius) const
{
    using table_node_decoration_detail::cornerPath;
    const int count = int(shape.columnButtons.size());
    for (int q = 0; q < count; ++q)
        painter.fillPath(cornerPath(shape.columnButtons[q], q == 0 ? radius : 0, q == count - 1 ? radius : 0, 0, 0),
                         columnButtonColor(q));
}

void TableNodeDecoration::buildRowBtns(QPainter &painter, const Layout &shape, double radius) const
{
    using table_node_decoration_detail::cornerPath;
    const int count = int(shape.rowButtons.size());
    for (int r = 0; r < count; ++r)
        painter.fillPath(cornerPath(shape.rowButtons[r], r == 0 ? radius : 0, 0, 0, r == count - 1 ? radius : 0),
                         rowButtonColor(r));
}

void TableNodeDecoration::buildSelectionAllBtn(QPainter &painter, const Layout &shape, double radius) const
{
    QPainterPath square;
    square.addRoundedRect(shape.selectAll, radius, radius);
    painter.fillPath(square, selectAllColor());
    painter.save();
    painter.setClipPath(square, Qt::IntersectClip);
    painter.drawImage(shape.selectAll, CanvasPictures::image(QStringLiteral("table_all_select.png")));
    painter.restore();
}

bool TableNodeDecoration::onPointerUp(const QPointF &position, const QSizeF &box, double zoom) const
{
    if (!node_)
        return false;
    const Layout shape = layout(box, zoom, NodeRenderer::kFramePaddingPixels / zoom,
                                NodeRenderer::kFrameWidthPixels / zoom);
    if (shape.selectAll.contains(position)) {
        node_->selectionAll();
        return true;
    }
    for (int q = 0; q < int(shape.columnButtons.size()); ++q) {
        if (shape.columnButtons[q].contains(position)) {
            node_->selectionColumn(q);
            return true;
        }
    }
    for (int r = 0; r < int(shape.rowButtons.size()); ++r) {
        if (shape.rowButtons[r].contains(position)) {
            node_->selectionRow(r);
            return true;
        }
    }
    return false;
}
