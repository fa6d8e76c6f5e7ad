#include "views/template/subview/sliver_cell_view.h"

#include "design/bn_retire.h"
#include "design/bn_style.h"

#include <QResizeEvent>
#include <QScrollBar>

SliverCellView::SliverCellView(QWidget *parent) : QScrollArea(parent), content_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setStyleSheet(BNScrollBars::styleSheet());
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    setWidget(content_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SliverCellView::buildVisible);
}

void SliverCellView::setGridLayout(GridLayout layout)
{
    grid_ = std::move(layout);
    // The old builder makes the other kind of cell; the caller's setItems brings the new one.
    builder_ = {};
    clearCells();
    relayout();
}

void SliverCellView::setList(int rowHeight, int gap)
{
    grid_ = {};
    rowHeight_ = rowHeight;
    rowGap_ = gap;
    builder_ = {};
    clearCells();
    relayout();
}

void SliverCellView::setPadding(QMargins padding)
{
    padding_ = padding;
    relayout();
}

void SliverCellView::setItems(int count, Builder builder)
{
    builder_ = std::move(builder);
    for (size_t i = size_t(std::max(count, 0)); i < cells_.size(); ++i) {
        if (cells_[i])
            cells_[i]->deleteLater();
    }
    cells_.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < this->count(); ++i) {
        QWidget *old = cells_[size_t(i)];
        if (!old)
            continue;
        QWidget *fresh = builder_(i, old);
        if (fresh != old) {
            BNRetire::later(old);
            cells_[size_t(i)] = fresh;
            if (fresh)
                fresh->setParent(content_);
        }
    }
    relayout();
}

QWidget *SliverCellView::cellAt(int index) const
{
    return index >= 0 && index < count() ? cells_[size_t(index)].data() : nullptr;
}

int SliverCellView::builtCount() const
{
    int built = 0;
    for (const QPointer<QWidget> &cell : cells_)
        built += cell ? 1 : 0;
    return built;
}

SliverGridRegularTileLayout SliverCellView::currentLayout() const
{
    const double width = viewport()->width() - padding_.left() - padding_.right();
    if (grid_)
        return grid_({width, layoutDirection() == Qt::RightToLeft});
    SliverGridRegularTileLayout list;
    list.mainAxisStride = rowHeight_ + rowGap_;
    list.crossAxisStride = width;
    list.childMainAxisExtent = rowHeight_;
    list.childCrossAxisExtent = width;
    return list;
}

void SliverCellView::clearCells()
{
    for (QPointer<QWidget> &cell : cells_) {
        BNRetire::later(cell);
        cell = nullptr;
    }
}

QRect SliverCellView::cellRect(const SliverGridRegularTileLayout &layout, int index, int width) const
{
    return QRect(int(padding_.left() + layout.xOf(index, width)), int(padding_.top() + layout.yOf(index)),
                 int(layout.childCrossAxisExtent), int(layout.childMainAxisExtent));
}

void SliverCellView::relayout()
{
    const SliverGridRegularTileLayout layout = currentLayout();
    const int rows = layout.rowCount(count());
    const int height = padding_.top() + padding_.bottom()
                       + (rows > 0 ? int(rows * layout.mainAxisStride - (layout.mainAxisStride - layout.childMainAxisExtent)) : 0);
    const int width = viewport()->width();
    content_->resize(width, height);
    const int inner = width - padding_.left() - padding_.right();
    for (int i = 0; i < count(); ++i) {
        if (QWidget *cell = cells_[size_t(i)])
            cell->setGeometry(cellRect(layout, i, inner));
    }
    buildVisible();
}

void SliverCellView::buildVisible()
{
    if (!builder_ || count() == 0)
        return;
    const SliverGridRegularTileLayout layout = currentLayout();
    const int top = verticalScrollBar()->value() - kBuildAhead - padding_.top();
    const int bottom = verticalScrollBar()->value() + viewport()->height() + kBuildAhead - padding_.top();
    const int firstRow = std::max(0, int(top / layout.mainAxisStride));
    const int lastRow = int(bottom / layout.mainAxisStride);
    const int inner = viewport()->width() - padding_.left() - padding_.right();
    const int first = firstRow * layout.crossAxisCount;
    const int last = std::min(count() - 1, (lastRow + 1) * layout.crossAxisCount - 1);
    for (int i = first; i <= last; ++i) {
        if (cells_[size_t(i)])
            continue;
        QWidget *cell = builder_(i, nullptr);
        if (!cell)
            continue;
        cell->setParent(content_);
        cell->setGeometry(cellRect(layout, i, inner));
        cell->show();
        cells_[size_t(i)] = cell;
    }
}

void SliverCellView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}
