// The editor's table: the label-document reader, copy rules, auto-width move, red test, keyboard cell
// selection and the in-place editing state of its cells.
#pragma once

#include "ostrel/lv_table_gesture.h"
#include "ostrel/lv_table_node.h"
#include "label_document/entity/mv_node_editor.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;

// The editing state of one cell view: whether its text field is shown, the text in the field and
// whether the field holds the keyboard focus.
struct TableCellWidgetState {
    int row = 0;
    int column = 0;
    QString text;
    bool inputActive = false;
    bool hasFocus = false;
    std::optional<LvTableSelection> lastSelection;
    std::optional<LvTableBorderSide> leftSide;
    std::optional<LvTableBorderSide> rightSide;
};

class MvTableNode : public LvTableNode {
public:
    using LvTableNode::LvTableNode;
    ~MvTableNode() override;

    // Throws JsonTypeError on a missing required key ("lock" and "ratio_box" among them) or a value of
    // the wrong kind, a row list element that is not a map included.
    static std::shared_ptr<MvTableNode> fromJson(const nlohmann::ordered_json &record);

    // Through the editor controller: at the paste offset, named "<label>-<Copy>" made unique. Otherwise
    // at the given offset or exactly over this table, same label. serialIndex is ignored.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // With auto width the table stays against the label: only the axis across its columns moves.
    void forceUpdate(std::optional<QPointF> offset = std::nullopt) override;

    // Any cell text or border side exactly opaque red.
    bool hasRedColor() const;

    // Registers the keyboard handler once, then the table's own init.
    QFuture<void> init() override;
    void dispose() override;

    bool keyboardHandlerAdded = false;
    // A cell's text field holds the keyboard focus: arrow keys are the field's then, and the editor's
    // shortcuts are off.
    bool cellEditing = false;
    bool editsInPlace() const override { return cellEditing; }

    // Key releases move (Shift: widen) the cell selection of a selected table; never consumes the event.
    bool keyboardHandler(const QKeyEvent &event);
    // A tap on the single selected cell switches its text input on or off.
    bool onGestureTapUp(const std::optional<LvTableSelection> &range) override;

    // A click on the canvas (canvas points) goes to the table's pointer layer when it lands on a cell:
    // the first selects the cell, a second on the single selected cell starts typing, a third ends it.
    bool onCanvasTap(const QPointF &canvasPoint);
    // A drag on the canvas (canvas points) that starts on a cell of a table with a cell selection picks
    // the range of cells it spans; false (no cell there, no cell selection, Space held) leaves the drag
    // to the canvas, which moves the table.
    bool onCanvasPanStart(const QPointF &canvasPoint);
    void onCanvasPanUpdate(const QPointF &canvasPoint);
    void onCanvasPanEnd();

    // Cell views. The state of a cell is found by the cell's key.
    TableCellWidgetState *cellState(int row, int column);
    const TableCellWidgetState *cellState(int row, int column) const;
    // Where a typed-into cell's field lies (table coordinates): the cell's row height, inside the cell's
    // border sides, reaching past the right side far enough for the cursor to show at the line end.
    QRectF cellFieldBox(int row, int column, double zoom) const;
    // The field over the cell being typed into on the canvas, else none. It comes from the editor the table
    // sits in; outside one no cell is typed into.
    MvCellEditField *cellField() const;
    // Builds (or refreshes) the view state of every cell: called when the table is laid out again.
    void updateCellViews();
    void enterInput(int row, int column);
    void exitInput(int row, int column);
    // The field's text changed: goes straight into the cell.
    void inputText(int row, int column, const QString &text);
    // The field gained or lost the keyboard focus.
    void onFocusChanged(int row, int column, bool focused);
    // Whether the cell lies in the selection.
    bool cellSelected(int row, int column) const;

    // The default name of a new table.
    static QString defLabel();

    // Refreshes the cell views before the table is drawn.
    void paint(QPainter &painter, const QSizeF &size) override;
    // On the canvas view a cell being typed into shows its field instead of its text.
    void tableCellCustomBuild(QPainter &painter, int row, int column, const LvTableRowData &rowData,
                              const LvTableRowChildData &cell, const QRectF &box) override;

private:
    // A canvas point in the table's own coordinates; none without a controller.
    std::optional<QPointF> tablePoint(const QPointF &canvasPoint);
    void setCellFocus(TableCellWidgetState &state, bool focused);
    // Removes the field, handing the keyboard back to the canvas when the field had it.
    void dropCellField();
    QHash<quint64, TableCellWidgetState> cellStates_;
    std::unique_ptr<MvCellEditField> cellField_;
    std::optional<LvTableGesture> canvasPan_;
};
