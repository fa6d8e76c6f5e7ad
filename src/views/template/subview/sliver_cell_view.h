// A scrolling grid of fixed-size tiles, or a list of fixed-height rows, that builds a cell only when it
// first scrolls into view.
#pragma once

#include "views/template/subview/sliver_grid_delegate_with_fixed_cross_axis_count.h"
#include "views/template/subview/sliver_grid_delegate_with_fixed_size.h"

#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <vector>

class SliverCellView : public QScrollArea {
    Q_OBJECT
public:
    // Builds the cell of an index, or brings `existing` (the cell it built before at that index) up to date
    // and returns it; a different widget replaces the old one.
    using Builder = std::function<QWidget *(int index, QWidget *existing)>;
    // Places the tiles of a grid in the width it is given.
    using GridLayout = std::function<SliverGridRegularTileLayout(const SliverGridConstraints &constraints)>;
    // Cells this far beyond the visible area are built ahead of the scrolling.
    static constexpr int kBuildAhead = 100;

    explicit SliverCellView(QWidget *parent = nullptr);

    // The layout of a grid delegate (SliverGridDelegateWithFixedSize or …WithFixedCrossAxisCount).
    template <class Delegate>
    static GridLayout layoutOf(const Delegate &delegate)
    {
        return [delegate](const SliverGridConstraints &constraints) { return delegate.getLayout(constraints); };
    }
    // Tiles placed by the delegate; the cells built so far and the builder are dropped.
    template <class Delegate>
    void setGrid(const Delegate &delegate)
    {
        setGridLayout(layoutOf(delegate));
    }
    void setGridLayout(GridLayout layout);
    // One row per item across the whole width; the cells built so far and the builder are dropped.
    void setList(int rowHeight, int gap);
    void setPadding(QMargins padding);
    // A new item count and builder; cells already built are handed to the builder again.
    void setItems(int count, Builder builder);

    int count() const { return int(cells_.size()); }
    // The cell of an index, or nullptr while it has not been built.
    QWidget *cellAt(int index) const;
    int builtCount() const;
    SliverGridRegularTileLayout currentLayout() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearCells();
    void relayout();
    void buildVisible();
    QRect cellRect(const SliverGridRegularTileLayout &layout, int index, int width) const;

    GridLayout grid_;
    int rowHeight_ = 70;
    int rowGap_ = 0;
    QMargins padding_;
    Builder builder_;
    std::vector<QPointer<QWidget>> cells_;
    QWidget *content_;
};
