// The table node: a grid of text cells with individually styled border segments, its structure and
// style operations, its cell selection and the drawing of cells, borders and selection.
#pragma once

#include "ostrel/label_canvas_controller.h"
#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_table_border_side.h"
#include "ostrel/lv_table_row_data.h"
#include "ostrel/lv_table_selection.h"

#include <optional>
#include <vector>

class LvTableBorder;

using LvTableBorderLine = std::vector<LvTableBorderSide>;

// Named constructor values of a table, with their defaults.
struct LvTableNodeArgs {
    int columnCount = 3;
    int rowCount = 3;
    std::vector<LvTableRowData> rowDataSource = {};
    std::vector<LvTableBorderLine> horizontalBorderRows = {};
    std::vector<LvTableBorderLine> verticalBorderRows = {};
    bool textBold = false;
    bool textItalic = false;
    double textSize = 12;
    double textWordSpacing = 0;
    double textLineSpacing = 0;
    QColor textColor = QColor::fromRgba(0xFF000000);
    NodeTextDecoration textDecoration = NodeTextDecoration::none;
    TableTextAlign textAlign = TableTextAlign::center;
    std::shared_ptr<LvFontFamily> lvFontFamily = nullptr;
    bool autoWidth = false;
    std::optional<std::vector<double>> columnWidths = std::nullopt;
    LvLineType borderType = LvLineType::solidLine;
    double borderWidth = 1;
    QColor borderColor = QColor::fromRgba(0xFF000000);
};

class LvTableNode : public LabelCanvasNode {
public:
    // A document cannot make a table larger than this; the structure operations keep to it as well.
    static constexpr int kMaxRowCount = 1000;
    static constexpr int kMaxColumnCount = 100;

    // The base values of a new table: white background, everything else as for any label node.
    static LabelNodeArgs defaultBaseArgs();

    LvTableNode(QPointF offset, std::optional<QSizeF> size, const LvTableNodeArgs &table = {},
                const LabelNodeArgs &base = defaultBaseArgs());

    // Reads a stored table. A table whose lists do not fit its counts is repaired (see initialTableData);
    // counts outside 1 ... kMaxRowCount (kMaxColumnCount), a missing required key or a value of the
    // wrong JSON type refuse the read with JsonTypeError.
    static std::shared_ptr<LvTableNode> fromJson(const nlohmann::ordered_json &json);

    int columnCount;
    int rowCount;
    std::vector<LvTableRowData> rowDataSource;
    // rowCount + 1 lines of columnCount sides: line 0 is the top edge, line rowCount the bottom edge.
    std::vector<LvTableBorderLine> horizontalBorderRows;
    // rowCount entries of columnCount + 1 sides: side 0 is the left edge, side columnCount the right edge.
    std::vector<LvTableBorderLine> verticalBorderRows;
    bool textBold;
    bool textItalic;
    double textSize;
    double textWordSpacing;
    double textLineSpacing;
    QColor textColor;
    NodeTextDecoration textDecoration;
    TableTextAlign textAlign;
    std::shared_ptr<LvFontFamily> lvFontFamily;
    bool autoWidth;
    std::optional<std::vector<double>> columnWidths;
    LvLineType borderType;
    double borderWidth;
    QColor borderColor;
    std::optional<LvTableSelection> selection;
    // The cell under the mouse pointer; kept when the pointer leaves the table.
    std::optional<LvTableSelection> hoverCell;
    const quint64 tableKey;

    // Builds the default grid and keeps the given lists where they fit the counts. Every inner length
    // is checked too: short rows and lines are completed with default cells and sides, long ones cut,
    // and column widths of the wrong number are completed with (or cut to) equal shares.
    void initialTableData();
    LvTableBorderSide defBorderSide() const;
    LvTableRowChildData defRowChildData() const;

    QSizeF bundleSize() const override;
    // The table's own handles (row, column and select-all buttons) unless a decoration was set.
    std::shared_ptr<NodeButtonDecoration> buttonDecoration() const override;
    nlohmann::ordered_json toJson() const override;
    void update(const NodeUpdate &changes) override;
    QFuture<void> init() override;
    void paint(QPainter &painter, const QSizeF &size) override;
    // Off-screen drawings (print, cover) show the cells and borders without the editing selection.
    QFuture<NodeDrawing> buildDrawWidget() override;

    // Rotation.
    static Qt::Orientation angleToAxis(double angle);
    // The axis along which the columns run on the label.
    Qt::Orientation turnsDirection() const;
    void checkAngleOffset(const QSizeF &oldSize, const QSizeF &newSize);

    // Structure operations; none notifies or records an undo step. Insertion positions outside
    // 0 ... count, removal ranges outside the table, a removal of every row (column) and growth beyond
    // the maximum counts throw std::out_of_range before anything changes.
    void insertRow(std::optional<int> index = std::nullopt, int length = 1);
    void insertColumn(std::optional<int> index = std::nullopt, int length = 1);
    void removeRow(std::optional<int> start = std::nullopt, int length = 1);
    void removeColumn(std::optional<int> start = std::nullopt, int length = 1);
    void columnWidth(int index, double width);
    void rowHeight(int index, double height);
    void setAutoWidth(bool value);

    // Style operations.
    struct BorderChanges {
        std::optional<QColor> color = std::nullopt;
        std::optional<bool> draw = std::nullopt;
        std::optional<LvLineType> type = std::nullopt;
        std::optional<double> width = std::nullopt;
    };
    void updateBorder(const std::vector<LvTableBorderSide *> &sides, const BorderChanges &changes);
    struct TextStyleChanges {
        std::optional<std::shared_ptr<LvFontFamily>> lvFontFamily = std::nullopt;
        bool removeFontFamily = false;
        std::optional<TableTextAlign> textAlign = std::nullopt;
        std::optional<bool> textBold = std::nullopt;
        std::optional<QColor> textColor = std::nullopt;
        std::optional<NodeTextDecoration> textDecoration = std::nullopt;
        std::optional<bool> textItalic = std::nullopt;
        std::optional<double> textLineSpacing = std::nullopt;
        std::optional<double> textSize = std::nullopt;
        std::optional<double> textWordSpacing = std::nullopt;
    };
    void updateTextStyle(const TextStyleChanges &changes);

    // Selection queries.
    bool haseSelection() const { return selection.has_value(); }
    LvTableRowChildData *cellData();
    std::optional<double> cellColumnWidth() const;
    std::optional<double> cellRowHeight() const;
    LvTableSelection allSelection() const;
    bool isSelectionAll() const;
    std::vector<LvTableRowChildData *> selectionAllData();

    // Border selections: the live sides, row-major; empty without a selection.
    std::vector<LvTableBorderSide *> selectionBorderAll();
    std::vector<LvTableBorderSide *> selectionBorderHorizontalAll();
    std::vector<LvTableBorderSide *> selectionBorderVerticalAll();
    std::vector<LvTableBorderSide *> selectionBorderTop();
    std::vector<LvTableBorderSide *> selectionBorderBottom();
    std::vector<LvTableBorderSide *> selectionBorderLeft();
    std::vector<LvTableBorderSide *> selectionBorderRight();
    std::vector<LvTableBorderSide *> selectionBorderCenterHorizontal();
    std::vector<LvTableBorderSide *> selectionBorderCenterVertical();
    std::vector<LvTableBorderSide *> getBorderTop(const LvTableSelection &range);
    std::vector<LvTableBorderSide *> getBorderBottom(const LvTableSelection &range);
    std::vector<LvTableBorderSide *> getBorderLeft(const LvTableSelection &range);
    std::vector<LvTableBorderSide *> getBorderRight(const LvTableSelection &range);

    // Cell selection by the pointer and the handle buttons.
    // The cells whose box overlaps the rectangle (table coordinates) with a positive area, as the
    // smallest range holding them; none when no cell overlaps.
    std::optional<LvTableSelection> checkRectSelection(const QRectF &rect) const;
    void selectionAll();
    void selectionRow(int row);
    void selectionColumn(int column);
    void onCellMouseEnter(int row, int column);

    // Layout of the grid in table coordinates: column i spans x offsets [i], [i + 1].
    std::vector<double> columnOffsets() const;
    std::vector<double> rowOffsets() const;
    // The cell whose box holds the point, or none.
    std::optional<LvTableSelection> cellAt(const QPointF &point) const;

    // The border painter for the current state and canvas zoom.
    LvTableBorder tableBorderCustomBuild() const;
    // Draws one cell's content into its box (table coordinates): the text in the cell's style, centred
    // vertically, placed by its alignment, kept clear of the borders on its left and right.
    virtual void tableCellCustomBuild(QPainter &painter, int row, int column, const LvTableRowData &rowData,
                                      const LvTableRowChildData &cell, const QRectF &box);
    // Called with the range under a tap (or none) before the selection changes; the answer is ignored.
    virtual bool onGestureTapUp(const std::optional<LvTableSelection> &range);

    // The directory fonts are loaded from: the controller's, else the last one any controller had.
    QString fontDirectory() const;

private:
    // Where the rotated box sticks out of the node rectangle; empty unrotated or without a controller.
    LabelCanvasController::AlignRect alignRect() const;
    // A row of default cells.
    LvTableRowData defRowData(double height) const;
    void paintTable(QPainter &painter, const QSizeF &size, bool withSelection);
    std::vector<LvTableBorderSide *> sides(std::vector<LvTableBorderLine> &lines, int firstLine, int lastLine,
                                           int firstSide, int lastSide);
};
