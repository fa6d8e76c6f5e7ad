// The table node's cell selection: queries, border selections and the selection operations.
#include "ostrel/lv_table_node.h"

// Looks only at the top-left cell of the selection, so a multi-cell range is represented by its
// start. The pointer refers into rowDataSource: inserting or removing rows or columns can leave it
// dangling, so fetch it again after a structure change.
LvTableRowChildData *LvTableNode::cellData()
{
    if (!selection || selection->startRow < 0 || selection->startRow >= int(rowDataSource.size()))
        return nullptr;
    auto &cells = rowDataSource[selection->startRow].children;
    if (selection->startColumn < 0 || selection->startColumn >= int(cells.size()))
        return nullptr;
    return &cells[selection->startColumn];
}

// Needs explicit column widths: without columnWidths the answer is none even when a cell is
// selected. Like cellData, it reads the start column only.
std::optional<double> LvTableNode::cellColumnWidth() const
{
    if (!selection || !columnWidths || selection->startColumn < 0
        || selection->startColumn >= int(columnWidths->size()))
        return std::nullopt;
    return (*columnWidths)[selection->startColumn];
}

std::optional<double> LvTableNode::cellRowHeight() const
{
    if (!selection || selection->startRow < 0 || selection->startRow >= int(rowDataSource.size()))
        return std::nullopt;
    return rowDataSource[selection->startRow].height;
}

// End indices are inclusive, hence the minus one: a table of 3 rows and 3 columns gives rows 0 to
// 2 and columns 0 to 2.
LvTableSelection LvTableNode::allSelection() const
{
    return LvTableSelection(0, 0, rowCount - 1, columnCount - 1);
}

bool LvTableNode::isSelectionAll() const
{
    // Compares with <= and >= instead of equality, so a range reaching past the grid still counts
    // as everything.
    return selection && selection->startRow <= 0 && selection->endRow >= rowCount - 1 && selection->startColumn <= 0
        && selection->endColumn >= columnCount - 1;
}

std::vector<LvTableRowChildData *> LvTableNode::selectionAllData()
{
    std::vector<LvTableRowChildData *> cells;
    if (!selection)
        return cells;
    // Both loops clamp to the stored rows and cells, so a selection left over from a larger table
    // yields just the cells that still exist. The pointers have the same short life as the one
    // from cellData.
    for (int i = std::max(0, selection->startRow); i <= selection->endRow && i < int(rowDataSource.size()); ++i) {
        auto &row = rowDataSource[i].children;
        for (int j = std::max(0, selection->startColumn); j <= selection->endColumn && j < int(row.size()); ++j)
            cells.push_back(&row[j]);
    }
    return cells;
}

// Shared by the border queries below: collects the addresses of a rectangle of sides, with both
// ends inclusive. Bounds are clamped to the lists, and a first index above its last gives an empty
// result, which the centre queries rely on. The pointers go into the live lines, so writing
// through them changes the table, and resizing the lines invalidates them.
std::vector<LvTableBorderSide *> LvTableNode::sides(std::vector<LvTableBorderLine> &lines, int firstLine,
                                                    int lastLine, int firstSide, int lastSide)
{
    std::vector<LvTableBorderSide *> found;
    for (int i = std::max(0, firstLine); i <= lastLine && i < int(lines.size()); ++i) {
        for (int j = std::max(0, firstSide); j <= lastSide && j < int(lines[i].size()); ++j)
            found.push_back(&lines[i][j]);
    }
    return found;
}

// Horizontal sides come first, then vertical ones. The two groups live in separate lists, so no
// side appears twice.
std::vector<LvTableBorderSide *> LvTableNode::selectionBorderAll()
{
    std::vector<LvTableBorderSide *> all = selectionBorderHorizontalAll();
    const std::vector<LvTableBorderSide *> vertical = selectionBorderVerticalAll();
    all.insert(all.end(), vertical.begin(), vertical.end());
    return all;
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderHorizontalAll()
{
    if (!selection)
        return {};
    const LvTableSelection &s = *selection;
    return sides(horizontalBorderRows, s.startRow, s.endRow + 1, s.startColumn, s.endColumn);
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderVerticalAll()
{
    if (!selection)
        return {};
    const LvTableSelection &s = *selection;
    // Here the extra one is on the side index: for rows 1 to 2 and columns 0 to 1 each row gives
    // sides 0, 1 and 2.
    return sides(verticalBorderRows, s.startRow, s.endRow, s.startColumn, s.endColumn + 1);
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderTop()
{
    return selection ? getBorderTop(*selection) : std::vector<LvTableBorderSide *>{};
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderBottom()
{
    return selection ? getBorderBottom(*selection) : std::vector<LvTableBorderSide *>{};
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderLeft()
{
    return selection ? getBorderLeft(*selection) : std::vector<LvTableBorderSide *>{};
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderRight()
{
    return selection ? getBorderRight(*selection) : std::vector<LvTableBorderSide *>{};
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderCenterHorizontal()
{
    if (!selection)
        return {};
    const LvTableSelection &s = *selection;
    return sides(horizontalBorderRows, s.startRow + 1, s.endRow, s.startColumn, s.endColumn);
}

std::vector<LvTableBorderSide *> LvTableNode::selectionBorderCenterVertical()
{
    if (!selection)
        return {};
    const LvTableSelection &s = *selection;
    // Same idea across columns: columns 0 to 2 leave sides 1 and 2, and a single column leaves
    // none.
    return sides(verticalBorderRows, s.startRow, s.endRow, s.startColumn + 1, s.endColumn);
}

std::vector<LvTableBorderSide *> LvTableNode::getBorderTop(const LvTableSelection &range)
{
    return sides(horizontalBorderRows, range.startRow, range.startRow, range.startColumn, range.endColumn);
}

std::vector<LvTableBorderSide *> LvTableNode::getBorderBottom(const LvTableSelection &range)
{
    // Line endRow + 1 is also the top edge of the next row. Neighbouring cells share one side
    // object, so restyling it shows on both.
    return sides(horizontalBorderRows, range.endRow + 1, range.endRow + 1, range.startColumn, range.endColumn);
}

std::vector<LvTableBorderSide *> LvTableNode::getBorderLeft(const LvTableSelection &range)
{
    return sides(verticalBorderRows, range.startRow, range.endRow, range.startColumn, range.startColumn);
}

std::vector<LvTableBorderSide *> LvTableNode::getBorderRight(const LvTableSelection &range)
{
    return sides(verticalBorderRows, range.startRow, range.endRow, range.endColumn + 1, range.endColumn + 1);
}

std::optional<LvTableSelection> LvTableNode::checkRectSelection(const QRectF &rect) const
{
    // A drag up or to the left gives negative width or height; normalizing makes the edge
    // comparisons below valid for it.
    const QRectF r = rect.normalized();
    const std::vector<double> x = columnOffsets();
    const std::vector<double> y = rowOffsets();
    std::optional<LvTableSelection> found;
    for (int i = 0; i < int(rowDataSource.size()); ++i) {
        for (int j = 0; j < int(rowDataSource[i].children.size()) && j + 1 < int(x.size()); ++j) {
            const QRectF c(QPointF(x[j], y[i]), QPointF(x[j + 1], y[i + 1]));
            // Touching edges do not count: a point on the line between two cells selects neither.
            if (!(r.right() > c.left() && c.right() > r.left() && r.bottom() > c.top() && c.bottom() > r.top()))
                continue;
            // The first hit seeds the range and later hits widen it. With column offsets 0, 10 and
            // 30, a rectangle from x 5 to 10 takes column 0 alone, while 5 to 11 takes columns 0
            // and 1.
            if (!found)
                found = LvTableSelection(i, j);
            found->startRow = std::min(found->startRow, i);
            found->endRow = std::max(found->endRow, i);
            found->startColumn = std::min(found->startColumn, j);
            found->endColumn = std::max(found->endColumn, j);
        }
    }
    return found;
}

std::optional<LvTableSelection> LvTableNode::cellAt(const QPointF &point) const
{
    // A rectangle of zero size passes the strict comparisons when the point lies inside a cell.
    // QRectF::intersects would reject such an empty rectangle, so it cannot replace them.
    return checkRectSelection(QRectF(point, point));
}

void LvTableNode::selectionAll()
{
    selection = allSelection();
    notifyListeners();
}

void LvTableNode::selectionRow(int row)
{
    // The index is stored as given; for a row outside the table, cellData and selectionAllData
    // find nothing.
    selection = LvTableSelection(row, 0, row, columnCount - 1);
    notifyListeners();
}

void LvTableNode::selectionColumn(int column)
{
    selection = LvTableSelection(0, column, rowCount - 1, column);
    notifyListeners();
}

void LvTableNode::onCellMouseEnter(int row, int column)
{
    // Unlike the selection operations, this does not notify listeners, so moving the pointer alone
    // triggers no update.
    hoverCell = LvTableSelection(row, column);
}
