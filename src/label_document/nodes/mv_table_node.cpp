/*
 * Adds editing to the table node: arrow keys, taps and pans change the selection, and a single
 * selected cell can turn into a text field. The row data stays the source; updateCellViews derives
 * a view state for each cell from it, stored by cell key. Input handlers change the selection
 * first, then refresh these states, then notify listeners. Focus passes through setCellFocus,
 * which also keeps the controller's flags and the undo step in line. A node listens to the
 * keyboard from init until dispose or its destructor.
 */
#include "label_document/nodes/mv_table_node.h"

#include "canvas/node_renderer.h"
#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_table_gesture.h"
#include "ostrel/lv_table_row_data.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/nodes/mv_node_copy.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace mv_table_node_detail {

// Opaque red. The comparisons include the alpha byte, so a half-transparent red does not match.
constexpr QRgb kTableRed = 0xFFFF0000;

// The application-wide list of tables listening to the hardware keyboard: one filter on the application
// hands every key release to each of them.
class TableKeyboard : public QObject {
public:
    static TableKeyboard &instance()
    {
        static TableKeyboard keyboard;
        return keyboard;
    }
    void add(MvTableNode *node)
    {
        // The filter goes in with the first add made while the application object exists; an
        // earlier add only lists the node.
        if (!installed_ && QCoreApplication::instance()) {
            QCoreApplication::instance()->installEventFilter(this);
            installed_ = true;
        }
        // A node listed twice would handle one key release twice and move the selection by two
        // cells.
        if (!nodes_.contains(node))
            nodes_.append(node);
    }
    void remove(MvTableNode *node) { nodes_.removeAll(node); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key event reaches the filter once per widget on its way up: take it at the focus widget only.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            && watched == QGuiApplication::focusObject()) {
            // The loop runs over a copy, so a listener that adds or removes a table does not
            // change the list being walked.
            const QList<MvTableNode *> nodes = nodes_;
            for (MvTableNode *node : nodes)
                node->keyboardHandler(*static_cast<QKeyEvent *>(event));
            // The tables' answer rebuilds the panels, whose tooltips put filters of their own at the front
            // of the application's list while it is still walking that list for this event; that pushes
            // this filter further along, where the walk would meet it again and move the cells again, for
            // ever. At the front again, it lies behind the walk.
            QCoreApplication::instance()->installEventFilter(this);
        }
        // The event is not consumed: it goes on to the focus widget as if no table had listened.
        return false;
    }

private:
    // Plain pointers without ownership: a node has to be removed before it is destroyed, or the
    // next key event would reach a dead object.
    QList<MvTableNode *> nodes_;
    bool installed_ = false;
};

// Collects the table's own settings, while baseArgs collects the general node settings. fromJson
// uses both to turn the LvTableNode it has read into an MvTableNode; copy uses only this one.
LvTableNodeArgs tableArgs(const LvTableNode &t)
{
    LvTableNodeArgs a;
    a.columnCount = t.columnCount;
    a.rowCount = t.rowCount;
    a.rowDataSource = t.rowDataSource;
    a.horizontalBorderRows = t.horizontalBorderRows;
    a.verticalBorderRows = t.verticalBorderRows;
    a.textBold = t.textBold;
    a.textItalic = t.textItalic;
    a.textSize = t.textSize;
    a.textWordSpacing = t.textWordSpacing;
    a.textLineSpacing = t.textLineSpacing;
    a.textColor = t.textColor;
    a.textDecoration = t.textDecoration;
    a.textAlign = t.textAlign;
    a.lvFontFamily = t.lvFontFamily;
    a.autoWidth = t.autoWidth;
    a.columnWidths = t.columnWidths;
    a.borderType = t.borderType;
    a.borderWidth = t.borderWidth;
    a.borderColor = t.borderColor;
    return a;
}

LabelNodeArgs baseArgs(const LvTableNode &t)
{
    LabelNodeArgs a;
    a.allowMove = t.allowMove;
    a.allowResize = t.allowResize;
    a.angle = t.angle;
    a.color = t.color();
    a.key = t.key;
    a.label = t.label;
    a.lock = t.lock;
    a.offset = t.offset();
    a.quarterTurns = t.quarterTurns;
    a.ratioBox = t.ratioBoxSetting;
    return a;
}

} // namespace mv_table_node_detail

MvTableNode::~MvTableNode()
{
    // Covers a node destroyed without dispose; removing one that is not listed does nothing.
    mv_table_node_detail::TableKeyboard::instance().remove(this);
}

std::shared_ptr<MvTableNode> MvTableNode::fromJson(const nlohmann::ordered_json &record)
{
    using namespace mv_table_node_detail;
    // The node model skips a row list whose length disagrees with the count; the editor still refuses
    // a malformed row in it, so a damaged document never loads half-read.
    if (record.is_object()) {
        if (const auto it = record.find("row_data_source"); it != record.end() && it->is_array())
            for (const auto &row : *it)
                LvTableRowData::fromJson(row);
    }
    const std::shared_ptr<LvTableNode> read = LvTableNode::fromJson(record);
    LabelNodeArgs base = baseArgs(*read);
    // The key is read from the record again and replaces the one baseArgs took from the
    // intermediate node.
    base.key = LabelJsonUtil::readKey(record);
    return std::make_shared<MvTableNode>(read->offset(), read->size, tableArgs(*read), base);
}

QString MvTableNode::defLabel()
{
    return osTr(QStringLiteral("new_table"));
}

std::shared_ptr<LabelCanvasNode> MvTableNode::copy(const NodeCopyArgs &args) const
{
    using namespace mv_table_node_detail;
    LabelNodeArgs base = MvNodeHelpers::copyCommonArgs(*this, args);
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(args))
        base.label = MvNodeCopy::replicaLabel(*this, *editor, "new_table");
    else
        base.offset = args.offset.value_or(offset()); // a table copied outside the editor stays in place
    base.ratioBox = ratioBoxSetting;
    return std::make_shared<MvTableNode>(*base.offset, bundleSize(), tableArgs(*this), base);
}

void MvTableNode::forceUpdate(std::optional<QPointF> offset)
{
    // With autoWidth, one coordinate stays pinned to the current offset. At (10, 20), a given (14,
    // 25) becomes (10, 25) when the turn direction is horizontal and (14, 20) otherwise.
    if (autoWidth && offset)
        offset = turnsDirection() == Qt::Horizontal ? QPointF(this->offset().x(), offset->y())
                                                    : QPointF(offset->x(), this->offset().y());
    LvTableNode::forceUpdate(offset);
}

bool MvTableNode::hasRedColor() const
{
    for (const LvTableRowData &row : rowDataSource)
        for (const LvTableRowChildData &cell : row.children)
            if (cell.textColor.rgba() == mv_table_node_detail::kTableRed)
                return true;
    for (const auto *lines : {&horizontalBorderRows, &verticalBorderRows})
        for (const LvTableBorderLine &line : *lines)
            for (const LvTableBorderSide &side : line)
                if (side.color.rgba() == mv_table_node_detail::kTableRed)
                    return true;
    return false;
}

QFuture<void> MvTableNode::init()
{
    // The flag pairs this with dispose: a second init adds nothing, and an init after dispose
    // lists the node again.
    if (!keyboardHandlerAdded) {
        mv_table_node_detail::TableKeyboard::instance().add(this);
        keyboardHandlerAdded = true;
    }
    return LvTableNode::init();
}

void MvTableNode::dispose()
{
    if (keyboardHandlerAdded) {
        mv_table_node_detail::TableKeyboard::instance().remove(this);
        keyboardHandlerAdded = false;
    }
    dropCellField();
    // The pan holds a callback into this node, so it goes before the base class is disposed.
    canvasPan_.reset();
    LvTableNode::dispose();
}

// Acts on the release only and ignores auto-repeat, so holding a key down does not run the
// selection across the table. The result is false on each path, also after the selection has
// moved.
bool MvTableNode::keyboardHandler(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyRelease || event.isAutoRepeat())
        return false;
    LabelCanvasController *scope = controller();
    // Arrows count only for a table selected on its canvas. While a cell is being edited they are
    // left to its text field.
    if (!selection || !scope || !scope->isSelected(key) || cellEditing)
        return false;
    LvTableSelection &s = *selection;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // Shift widens the range by one cell towards the arrow; otherwise the single cell next to it.
    switch (event.key()) {
    // Without Shift the range collapses to one cell. In a table of ten rows with rows 2 to 4
    // selected from column 1, Up gives cell (1, 1) and Down gives (5, 1). The first and last row
    // or column stop the move.
    case Qt::Key_Up:
        if (shift)
            s.startRow = std::max(s.startRow - 1, 0);
        else
            s = LvTableSelection(std::max(s.startRow - 1, 0), s.startColumn);
        break;
    case Qt::Key_Down:
        if (shift)
            s.endRow = std::min(s.endRow + 1, rowCount - 1);
        else
            s = LvTableSelection(std::min(s.endRow + 1, rowCount - 1), s.startColumn);
        break;
    case Qt::Key_Left:
        if (shift)
            s.startColumn = std::max(s.startColumn - 1, 0);
        else
            s = LvTableSelection(s.startRow, std::max(s.startColumn - 1, 0));
        break;
    case Qt::Key_Right:
        if (shift)
            s.endColumn = std::min(s.endColumn + 1, columnCount - 1);
        else
            s = LvTableSelection(s.startRow, std::min(s.endColumn + 1, columnCount - 1));
        break;
    default:
        break;
    }
    updateCellViews();
    notifyListeners();
    return false;
}

bool MvTableNode::cellSelected(int row, int column) const
{
    // Both ends belong to the range: rows 1 to 2 and columns 0 to 1 cover four cells.
    return selection && selection->startRow <= row && row <= selection->endRow && selection->startColumn <= column
           && column <= selection->endColumn;
}

TableCellWidgetState *MvTableNode::cellState(int row, int column)
{
    // Reuses the const lookup; the cast only gives back the write access this non-const node
    // already has.
    return const_cast<TableCellWidgetState *>(std::as_const(*this).cellState(row, column));
}

// Takes a position but finds the state by cell key, so a state follows its cell when rows or
// columns shift. Null for a position outside the table and for a cell updateCellViews has not seen
// yet. Do not keep the pointer across updateCellViews, which replaces the whole hash.
const TableCellWidgetState *MvTableNode::cellState(int row, int column) const
{
    if (row < 0 || row >= int(rowDataSource.size()) || column < 0
        || column >= int(rowDataSource[row].children.size()))
        return nullptr;
    const auto it = cellStates_.find(rowDataSource[row].children[column].cellKey());
    return it == cellStates_.end() ? nullptr : &*it;
}

QRectF MvTableNode::cellFieldBox(int row, int column, double zoom) const
{
    const std::vector<double> x = columnOffsets(), y = rowOffsets();
    const TableCellWidgetState *state = cellState(row, column);
    // The entry after a cell's own offset closes the cell, so both must exist. The zoom is a
    // divisor below and has to be positive.
    if (!state || column + 1 >= int(x.size()) || row + 1 >= int(y.size()) || zoom <= 0)
        return {};
    // Text never lies under a border: a whole outer side lies inside the cell, half of an inner one.
    const auto padding = [](const std::optional<LvTableBorderSide> &side, bool outer) {
        // A drawn outer side of width 2 pads by 2.1, the same side inside the table by 1.1, and a
        // missing or undrawn one by 0.1.
        return (side && side->draw ? (outer ? side->width : side->width / 2) : 0) + 0.1;
    };
    const double left = x[column] + padding(state->leftSide, column == 0);
    const double right = x[column + 1] - padding(state->rightSide, column == columnCount - 1);
    // The cursor's width is divided by the zoom to keep its size on screen: at zoom 2 it takes
    // half as many table units as at zoom 1.
    return QRectF(QPointF(left, y[row]), QPointF(right + MvCellEditField::kCursorPixels / zoom + 1, y[row + 1]));
}

std::optional<QPointF> MvTableNode::tablePoint(const QPointF &canvasPoint)
{
    LabelCanvasController *scope = controller();
    if (!scope)
        return std::nullopt;
    const NodeRenderer renderer(*this, *scope, nullptr);
    bool invertible = false;
    // The product applies the content transform first and the box transform second, so its inverse
    // leads from the canvas back to table coordinates. A transform that cannot be inverted gives
    // no point.
    const QPointF local = (renderer.contentTransform() * renderer.boxTransform()).inverted(&invertible).map(canvasPoint);
    return invertible ? std::optional(local) : std::nullopt;
}

bool MvTableNode::onCanvasTap(const QPointF &canvasPoint)
{
    const std::optional<QPointF> local = tablePoint(canvasPoint);
    // A tap that meets no cell is declined and leaves the selection alone.
    if (!local || !cellAt(*local))
        return false;
    LvTableGesture(*this, controller()).onTapUp(*local);
    updateCellViews();
    notifyListeners();
    return true;
}

bool MvTableNode::onCanvasPanStart(const QPointF &canvasPoint)
{
    const std::optional<QPointF> local = tablePoint(canvasPoint);
    // A drag can only start on a cell, and only when a selection already exists.
    if (!selection || !local || !cellAt(*local))
        return false;
    canvasPan_.emplace(*this, controller(), [this] {
        updateCellViews();
        notifyListeners();
    });
    // An inactive pan is dropped at once, because the update and end handlers take a set
    // canvasPan_ to mean a drag in progress.
    if (!canvasPan_->active()) {
        canvasPan_.reset();
        return false;
    }
    // The canvas reports no cell entries of its own: the pointer's cell is taken at every move.
    canvasPan_->hover(*local);
    canvasPan_->onPanStart(*local);
    return true;
}

void MvTableNode::onCanvasPanUpdate(const QPointF &canvasPoint)
{
    // Unlike at the start, no cell is required under the point, so a drag that leaves the table
    // still gets its updates.
    const std::optional<QPointF> local = canvasPan_ ? tablePoint(canvasPoint) : std::nullopt;
    if (!local)
        return;
    canvasPan_->hover(*local);
    canvasPan_->onPanUpdate(*local);
}

void MvTableNode::onCanvasPanEnd()
{
    // The gesture gets its end call before it is destroyed.
    if (canvasPan_)
        canvasPan_->onPanEnd();
    canvasPan_.reset();
}

// Rebuilds the view states from the row data, carrying input, focus and the last seen selection
// over by cell key. The new states gather in a separate hash, so cellStates_ still answers with
// the old ones until the swap.
void MvTableNode::updateCellViews()
{
    const auto inRange = [](const std::optional<LvTableSelection> &range, int r, int c) {
        return range && range->startRow <= r && r <= range->endRow && range->startColumn <= c && c <= range->endColumn;
    };
    QHash<quint64, TableCellWidgetState> states;
    for (int r = 0; r < int(rowDataSource.size()); ++r) {
        for (int c = 0; c < int(rowDataSource[r].children.size()); ++c) {
            const LvTableRowChildData &cell = rowDataSource[r].children[c];
            const auto old = cellStates_.find(cell.cellKey());
            const bool fresh = old == cellStates_.end();
            TableCellWidgetState state = fresh ? TableCellWidgetState{} : *old;
            state.row = r;
            state.column = c;
            // Sides are copies, so they are taken again each time: a side restyled since shows at once.
            // A side outside the lists keeps the one found before.
            if (r < int(verticalBorderRows.size())) {
                // A cell lies between side c and side c + 1: cell 0 between sides 0 and 1, cell 1
                // between 1 and 2. A full row therefore has one side more than cells.
                if (c < int(verticalBorderRows[r].size()))
                    state.leftSide = verticalBorderRows[r][c];
                if (c + 1 < int(verticalBorderRows[r].size()))
                    state.rightSide = verticalBorderRows[r][c + 1];
            }
            state.text = cell.text;
            // Growing the selection from cell (0, 0) to (0, 0) through (0, 1) leaves the first
            // cell selected, so the range test alone sees no change; comparing the whole
            // selections does, and closes the field.
            if (!fresh && (inRange(state.lastSelection, r, c) != cellSelected(r, c) || state.lastSelection != selection)) {
                // The selection moved: the field goes, and with it the focus.
                state.inputActive = false;
                setCellFocus(state, false);
            }
            if (fresh || state.lastSelection != selection)
                state.lastSelection = selection;
            states.insert(cell.cellKey(), state);
        }
    }
    // A cell that left the table takes its focus with it.
    for (auto it = cellStates_.begin(); it != cellStates_.end(); ++it)
        if (!states.contains(it.key()))
            setCellFocus(*it, false);
    // The swap comes before the field check, whose cellState lookup has to see the new states.
    cellStates_ = std::move(states);
    if (cellField_) {
        const TableCellWidgetState *typed = cellState(cellField_->row(), cellField_->column());
        // The field goes when its cell has left the table or no longer takes input.
        if (!typed || !typed->inputActive)
            dropCellField();
    }
}

void MvTableNode::tableCellCustomBuild(QPainter &painter, int row, int column, const LvTableRowData &rowData,
                                       const LvTableRowChildData &cell, const QRectF &box)
{
    // Only the canvas view shows a field; pictures of the label drawn meanwhile show the cell's text.
    const bool onCanvasView = painter.device() && painter.device()->devType() == QInternal::Widget;
    const TableCellWidgetState *state = cellState(row, column);
    LabelCanvasController *scope = controller();
    auto *editor = dynamic_cast<MvNodeEditor *>(scope);
    // The field needs all of these: a widget as target, an editor as controller and a cell in
    // input mode. Otherwise the base class draws the text.
    if (!onCanvasView || !editor || !state || !state->inputActive) {
        LvTableNode::tableCellCustomBuild(painter, row, column, rowData, cell, box);
        return;
    }
    // The field is made at the first paint after enterInput; later paints keep it, matching its
    // text and place to the cell.
    if (!cellField_)
        cellField_ = editor->cellEditField(*this, row, column, cell.text);
    else if (cellField_->text() != cell.text)
        cellField_->setText(cell.text); // changed from elsewhere (a panel) while typing
    // Start and end count as left and right here, and justified text is centred like centred text.
    Qt::Alignment alignment = Qt::AlignHCenter;
    switch (cell.textAlign) {
    case TableTextAlign::left:
    case TableTextAlign::start: alignment = Qt::AlignLeft; break;
    case TableTextAlign::right:
    case TableTextAlign::end: alignment = Qt::AlignRight; break;
    case TableTextAlign::center:
    case TableTextAlign::justify: break;
    }
    cellField_->place(painter, cellFieldBox(row, column, scope->getScale()), row, column, cell.textStyle(), alignment);
}

MvCellEditField *MvTableNode::cellField() const
{
    return cellField_.get();
}

void MvTableNode::dropCellField()
{
    cellField_.reset();
}

void MvTableNode::paint(QPainter &painter, const QSizeF &area)
{
    // Has to come first, since tableCellCustomBuild reads these states to choose between text and
    // field.
    updateCellViews();
    LvTableNode::paint(painter, area);
}

bool MvTableNode::onGestureTapUp(const std::optional<LvTableSelection> &range)
{
    updateCellViews();
    // Toggles the field when one cell is selected and the given range is that same cell. A missing
    // or different range only refreshes the states.
    if (selection && selection->singCell() && range && *selection == *range) {
        if (TableCellWidgetState *state = cellState(range->startRow, range->startColumn)) {
            if (state->inputActive)
                exitInput(range->startRow, range->startColumn);
            else
                enterInput(range->startRow, range->startColumn);
        }
    }
    return true;
}

void MvTableNode::enterInput(int row, int column)
{
    TableCellWidgetState *state = cellState(row, column);
    // The cell must be the whole selection; an empty selection compares unequal and ends here too.
    if (!state || selection != LvTableSelection(row, column))
        return;
    state->inputActive = true;
    setCellFocus(*state, true);
    notifyListeners();
}

void MvTableNode::exitInput(int row, int column)
{
    TableCellWidgetState *state = cellState(row, column);
    if (!state)
        return;
    state->inputActive = false;
    // Giving up the focus records the undo step; a cell that had no focus records none.
    setCellFocus(*state, false);
    dropCellField();
    notifyListeners();
}

void MvTableNode::inputText(int row, int column, const QString &text)
{
    TableCellWidgetState *state = cellState(row, column);
    // Also guards the indexing below, as cellState is null for a position outside the table.
    if (!state || !state->inputActive)
        return;
    state->text = text;
    // The row data is written at once, because updateCellViews copies the text from there into the
    // state at the next refresh.
    rowDataSource[row].children[column].text = text;
    notifyListeners();
}

void MvTableNode::onFocusChanged(int row, int column, bool focused)
{
    // Changes the focus only: inputActive stays set, so the field remains until exitInput or
    // updateCellViews closes it.
    if (TableCellWidgetState *state = cellState(row, column))
        setCellFocus(*state, focused);
}

void MvTableNode::setCellFocus(TableCellWidgetState &state, bool focused)
{
    // Without this return, each repeated loss of focus would add another undo step.
    if (state.hasFocus == focused)
        return;
    state.hasFocus = focused;
    // Holds back the arrow keys in keyboardHandler while a cell has the focus.
    cellEditing = focused;
    LabelCanvasController *scope = controller();
    // Without a controller the cell's own state is still updated; only the canvas flags and the
    // undo step are left out.
    if (!scope)
        return;
    scope->doubleTapDisabled = focused;
    scope->setMouseDown(focused);
    // The typed text is one undo step, recorded when the field lets go of the focus.
    if (!focused)
        scope->addChangeStack(false);
}
