// The handles of a selected table: a strip of column buttons above it, a strip of row buttons left of it
// and a select-all button where they meet; the resize handles show only while every cell is selected.
#pragma once

#include "canvas/node_desktop_drag_decoration.h"

#include <QRectF>

#include <vector>

class LvTableNode;

class TableNodeDecoration : public NodeDesktopDragDecoration {
public:
    static constexpr QRgb kUnselectedColor = 0xFFCED6E4;
    static constexpr QRgb kSelectedColor = 0xFF3370FF;

    explicit TableNodeDecoration(LvTableNode *node, std::optional<QColor> btnBorderColor = std::nullopt,
                                 QImage lockIcon = {}, std::optional<double> lockIconSize = std::nullopt);

    LvTableNode *node() const { return node_; }

    // All eight while the whole table is selected, otherwise none.
    std::vector<NodeDecorationPosition> buttons() const override;
    std::vector<HandleView> buildChildren(InfiniteCanvasController &controller,
                                          const InfiniteCanvasNode &node) const override;
    // The strips and the select-all button (see background).
    DecorationBackgroundBuilder builderBackground() const override;
    // Same node; lock icon, its size and the handle border from this decoration, else from the other.
    std::shared_ptr<NodeDesktopDragDecoration> merge(const NodeDesktopDragDecoration &other) const override;

    // Sizes in canvas units at a zoom: screen sizes divided by the zoom, clamped.
    struct Metrics {
        double thickness;       // of the row and column strips
        double radius;          // of the strips' outer corners
        double selectAllSize;
        double selectAllRadius;
        static Metrics at(double zoom);
    };
    // Where the buttons lie in the table's content frame (origin at its top-left corner), for the frame
    // gap and the gap between buttons.
    struct Layout {
        std::vector<QRectF> columnButtons;
        std::vector<QRectF> rowButtons;
        QRectF selectAll;
    };
    Layout layout(const QSizeF &box, double zoom, double gap, double buttonGap) const;

    // Paints the strips of a table selected in the controller and makes clicks on them hits on the
    // node (its extra hit area); nothing for an unselected table.
    void background(QPainter &painter, const QSizeF &box, InfiniteCanvasController &controller, bool selected,
                    double gap, double buttonGap) const;
    // A pointer released at a point of the content frame: the button there selects its column, its row or
    // the whole table. False when no button lies there.
    bool onPointerUp(const QPointF &position, const QSizeF &box, double zoom) const;

    // Fill colours of the buttons for the node's current selection.
    QColor columnButtonColor(int column) const;
    QColor rowButtonColor(int row) const;
    QColor selectAllColor() const;

private:
    void buildColumnBtns(QPainter &painter, const Layout &layout, double radius) const;
    void buildRowBtns(QPainter &painter, const Layout &layout, double radius) const;
    void buildSelectionAllBtn(QPainter &painter, const Layout &layout, double radius) const;

    LvTableNode *node_;
};
