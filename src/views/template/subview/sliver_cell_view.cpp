#include "views/template/subview/sliver_cell_view.h"

#include "design/bn_style.h"

#include <QResizeEvent>
#include <QScrollBar>

SliverCellView::SliverCellView(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setStyleSheet(BNScrollBars::styleSheet());
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    setWidget(m_content);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SliverCellView::buildVisible);
}

void SliverCellView::setGridLayout(GridLayout layout)
{
    m_grid = std::move(layout);
    // The old builder makes the other kind of cell; the caller's setItems brings the new one.
    m_builder = {};
    clearCells();
    relayout();
}

void SliverCellView::setList(int rowHeight, int gap)
{
    m_grid = {};
    m_rowHeight = rowHeight;
    m_rowGap = gap;
    m_builder = {};
    clearCells();
    relayout();
}

void SliverCellView::setPadding(QMargins padding)
{
    m_padding = padding;
    relayout();
}

void SliverCellView::setItems(int count, Builder builder)
{
    m_builder = std::move(builder);
    for (size_t i = size_t(std::max(count, 0)); i < m_cells.size(); ++i) {
        if (m_cells[i])
            m_cells[i]->deleteLater();
    }
    m_cells.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < this->count(); ++i) {
        QWidget *old = m_cells[size_t(i)];
        if (!old)
            continue;
        QWidget *fresh = m_builder(i, old);
        if (fresh != old) {
            old->hide();
            old->deleteLater();
            m_cells[size_t(i)] = fresh;
            if (fresh)
                fresh->setParent(m_content);
        }
    }
    relayout();
}

QWidget *SliverCellView::cellAt(int index) const
{
    return index >= 0 && index < count() ? m_cells[size_t(index)].data() : nullptr;
}

int SliverCellView::builtCount() const
{
    int built = 0;
    for (const QPointer<QWidget> &cell : m_cells)
        built += cell ? 1 : 0;
    return built;
}

SliverGridRegularTileLayout SliverCellView::currentLayout() const
{
    const double width = viewport()->width() - m_padding.left() - m_padding.right();
    if (m_grid)
        return m_grid({width, layoutDirection() == Qt::RightToLeft});
    SliverGridRegularTileLayout list;
    list.mainAxisStride = m_rowHeight + m_rowGap;
    list.crossAxisStride = width;
    list.childMainAxisExtent = m_rowHeight;
    list.childCrossAxisExtent = width;
    return list;
}

void SliverCellView::clearCells()
{
    for (QPointer<QWidget> &cell : m_cells) {
        if (cell) {
            cell->hide();
            cell->deleteLater();
        }
        cell = nullptr;
    }
}

QRect SliverCellView::cellRect(const SliverGridRegularTileLayout &layout, int index, int width) const
{
    return QRect(int(m_padding.left() + layout.xOf(index, width)), int(m_padding.top() + layout.yOf(index)),
                 int(layout.childCrossAxisExtent), int(layout.childMainAxisExtent));
}

void SliverCellView::relayout()
{
    const SliverGridRegularTileLayout layout = currentLayout();
    const int rows = layout.rowCount(count());
    const int height = m_padding.top() + m_padding.bottom()
                       + (rows > 0 ? int(rows * layout.mainAxisStride - (layout.mainAxisStride - layout.childMainAxisExtent)) : 0);
    const int width = viewport()->width();
    m_content->resize(width, height);
    const int inner = width - m_padding.left() - m_padding.right();
    for (int i = 0; i < count(); ++i) {
        if (QWidget *cell = m_cells[size_t(i)])
            cell->setGeometry(cellRect(layout, i, inner));
    }
    buildVisible();
}

void SliverCellView::buildVisible()
{
    if (!m_builder || count() == 0)
        return;
    const SliverGridRegularTileLayout layout = currentLayout();
    const int top = verticalScrollBar()->value() - kBuildAhead - m_padding.top();
    const int bottom = verticalScrollBar()->value() + viewport()->height() + kBuildAhead - m_padding.top();
    const int firstRow = std::max(0, int(top / layout.mainAxisStride));
    const int lastRow = int(bottom / layout.mainAxisStride);
    const int inner = viewport()->width() - m_padding.left() - m_padding.right();
    const int first = firstRow * layout.crossAxisCount;
    const int last = std::min(count() - 1, (lastRow + 1) * layout.crossAxisCount - 1);
    for (int i = first; i <= last; ++i) {
        if (m_cells[size_t(i)])
            continue;
        QWidget *cell = m_builder(i, nullptr);
        if (!cell)
            continue;
        cell->setParent(m_content);
        cell->setGeometry(cellRect(layout, i, inner));
        cell->show();
        m_cells[size_t(i)] = cell;
    }
}

void SliverCellView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}
