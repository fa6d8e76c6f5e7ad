/*
 * Holds a table as parallel lists of rows, column widths and border lines, and keeps their lengths
 * in step with rowCount and columnCount. For R rows and C columns there are R + 1 horizontal lines
 * of C sides, and R vertical entries of C + 1 sides. The constructor repairs what it is given
 * through initialTableData(), so fromJson() may hand over incomplete lists. Inserting and removing
 * then edit the affected lists together with the selection, and with the size where it changes.
 * Drawing sums heights and widths into offsets, paints the cells and lays the border over them.
 */
#include "ostrel/lv_table_node.h"

#include "canvas/canvor_utils.h"
#include "canvas/node_desktop_drag_decoration.h"
#include "ostrel/label_json_util.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_table_border.h"
#include "ostrel/table_node_decoration.h"

#include <QPainter>

#include <nlohmann/json.hpp>

#include <cmath>
#include <numeric>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace lv_table_node_detail {

// The size of a table that has none and sits on no label.
const QSizeF kFallbackSize(180, 90);

// Throws the same type as LvTableBorderSide::fromJson(), so one handler covers both. Because it
// never returns, requiredCount() can go straight on to its cast.
[[noreturn]] void refuse(const QString &message)
{
    throw JsonTypeError(QStringLiteral("table: %1").arg(message).toStdString());
}

// The value stays in 64 bits until it has passed the range test, so an oversized count is refused
// and not wrapped into the range. With a maximum of 100, 0 and 101 are refused while 1 and 100
// pass.
int requiredCount(const Json &json, const char *key, int maximum)
{
    const qint64 value = LabelJsonUtil::required(LabelJsonUtil::readInt(json, key), key);
    if (value < 1 || value > maximum)
        refuse(QStringLiteral("\"%1\" is %2, it must lie between 1 and %3")
                   .arg(QLatin1String(key))
                   .arg(value)
                   .arg(maximum));
    return int(value);
}

// A missing key, a value that is no array or a skipped entry makes the list too short but is no
// error; the constructor then replaces the whole list with default lines. With 3 rows, 4
// horizontal lines are due, so one skipped entry leaves 3 and all 4 come out as defaults. A side
// that is not a map still throws.
std::vector<LvTableBorderLine> readBorderLines(const Json &json, const char *key)
{
    std::vector<LvTableBorderLine> lines;
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return lines;
    for (const auto &entry : *it) {
        if (!entry.is_array())
            continue;
        LvTableBorderLine line;
        line.reserve(entry.size());
        for (const auto &side : entry)
            line.push_back(LvTableBorderSide::fromJson(side));
        lines.push_back(std::move(line));
    }
    return lines;
}

// Row (column) indices a … b of a selection after rows (columns) s … e - 1 were removed.
std::optional<std::pair<int, int>> afterRemoval(int a, int b, int s, int e, int length)
{
    if (b < s)
        return std::pair(a, b);
    if (a > e - 1)
        return std::pair(a - length, b - length);
    if (s <= a && b <= e - 1)
        return std::nullopt;
    // The selection starts before the removed range and loses the part they share: 1 … 5 with 2 …
    // 3 removed (s = 2, e = 4) becomes 1 … 3.
    if (a < s)
        return std::pair(a, b - (std::min(b, e - 1) - s + 1));
    // Here the selection starts inside the removed range and ends past it. Its first survivor, e,
    // moves to s: 2 … 5 with 1 … 3 removed (s = 1, e = 4, length = 3) becomes 1 … 2.
    return std::pair(s, b - length);
}

// A table is never clipped and never bound to a variable.
LabelNodeArgs tableBase(QPointF offset, LabelNodeArgs base)
{
    base.offset = offset;
    base.clipBehavior = ClipBehavior::none;
    base.variable.reset();
    base.varValue.reset();
    return base;
}

} // namespace lv_table_node_detail

LabelNodeArgs LvTableNode::defaultBaseArgs()
{
    LabelNodeArgs args;
    args.color = QColor::fromRgba(0xFFFFFFFF);
    return args;
}

LvTableNode::LvTableNode(QPointF offset, std::optional<QSizeF> size, const LvTableNodeArgs &table,
                         const LabelNodeArgs &base)
    : LabelCanvasNode(NodeCode::table, size, lv_table_node_detail::tableBase(offset, base)),
      columnCount(table.columnCount), rowCount(table.rowCount), rowDataSource(table.rowDataSource), horizontalBorderRows(table.horizontalBorderRows),
      verticalBorderRows(table.verticalBorderRows), textBold(table.textBold), textItalic(table.textItalic),
      textSize(table.textSize), textWordSpacing(table.textWordSpacing), textLineSpacing(table.textLineSpacing),
      textColor(table.textColor), textDecoration(table.textDecoration), textAlign(table.textAlign),
      lvFontFamily(table.lvFontFamily), autoWidth(table.autoWidth), columnWidths(table.columnWidths),
      borderType(table.borderType), borderWidth(table.borderWidth), borderColor(table.borderColor),
      tableKey(LvTableRowChildData::newViewKey())
{
    // Both counts have to be checked before initialTableData(), which divides by them.
    if (rowCount < 1 || rowCount > kMaxRowCount || columnCount < 1 || columnCount > kMaxColumnCount)
        throw std::out_of_range("a table has 1 to " + std::to_string(kMaxRowCount) + " rows and 1 to "
                                + std::to_string(kMaxColumnCount) + " columns");
    initialTableData();
}

// Brings the lists to the lengths the counts ask for, first the outer lists and then the entries
// inside them. A row or border list of the wrong length is discarded and rebuilt from defaults,
// cell texts included, while a single row or line of the wrong length is just cut or filled up.
// Later methods index the lists and dereference columnWidths without a check because of this.
void LvTableNode::initialTableData()
{
    const QSizeF real = realSize();
    const double shareWidth = real.width() / columnCount;
    if (!columnWidths)
        columnWidths = std::vector<double>(columnCount, shareWidth);
    // Widths of a stored table that do not match its column count: those that exist are kept.
    if (int(columnWidths->size()) != columnCount)
        columnWidths->resize(columnCount, shareWidth);

    const double rowHeightShare = real.height() / rowCount;
    if (int(rowDataSource.size()) != rowCount) {
        rowDataSource.clear();
        for (int i = 0; i < rowCount; ++i)
            rowDataSource.push_back(defRowData(rowHeightShare));
    }
    if (int(horizontalBorderRows.size()) != rowCount + 1)
        horizontalBorderRows.assign(rowCount + 1, LvTableBorderLine(columnCount, defBorderSide()));
    if (int(verticalBorderRows.size()) != rowCount)
        verticalBorderRows.assign(rowCount, LvTableBorderLine(columnCount + 1, defBorderSide()));

    // Inner lengths: a row or line of a stored table with too few entries would be read past its end.
    for (LvTableRowData &row : rowDataSource) {
        if (int(row.children.size()) > columnCount)
            row.children.erase(row.children.begin() + columnCount, row.children.end());
        while (int(row.children.size()) < columnCount)
            row.children.push_back(defRowChildData());
    }
    for (LvTableBorderLine &line : horizontalBorderRows)
        line.resize(columnCount, defBorderSide());
    for (LvTableBorderLine &line : verticalBorderRows)
        line.resize(columnCount + 1, defBorderSide());
}

// New sides are visible even after others were hidden: updateBorder() changes the default colour,
// width and type, but there is no default for draw.
LvTableBorderSide LvTableNode::defBorderSide() const
{
    return LvTableBorderSide(borderColor, borderWidth, borderType, true);
}

LvTableRowChildData LvTableNode::defRowChildData() const
{
    return LvTableRowChildData(QString(), textBold, textItalic, textSize, textWordSpacing, textLineSpacing, textColor,
                               textDecoration, textAlign, lvFontFamily);
}

LvTableRowData LvTableNode::defRowData(double height) const
{
    std::vector<LvTableRowChildData> cells;
    for (int j = 0; j < columnCount; ++j)
        cells.push_back(defRowChildData());
    return LvTableRowData(height, std::move(cells));
}

// The table's own size wins; without one it takes the size of the label it sits on.
QSizeF LvTableNode::bundleSize() const
{
    if (size)
        return *size;
    if (const LabelCanvasController *scope = controller())
        return scope->canvasSize;
    return lv_table_node_detail::kFallbackSize;
}

std::shared_ptr<NodeButtonDecoration> LvTableNode::buttonDecoration() const
{
    if (decoration)
        return decoration;
    // Built anew on each call and not stored. The decoration takes a mutable node, hence the cast
    // in this const method.
    return std::make_shared<TableNodeDecoration>(const_cast<LvTableNode *>(this));
}

std::shared_ptr<LvTableNode> LvTableNode::fromJson(const Json &json)
{
    using namespace lv_table_node_detail;
    if (!json.is_object())
        refuse(QStringLiteral("expected a map"));
    const auto boolean = [&json](const char *key) {
        return LabelJsonUtil::required(LabelJsonUtil::readBool(json, key), key);
    };
    LvTableNodeArgs table;
    table.columnCount = requiredCount(json, "column_count", kMaxColumnCount);
    table.rowCount = requiredCount(json, "row_count", kMaxRowCount);
    if (const auto it = json.find("row_data_source"); it != json.end() && it->is_array()) {
        // Rows beyond the count would be dropped by the repair anyway: do not build them.
        if (int(it->size()) == table.rowCount) {
            for (const auto &row : *it)
                table.rowDataSource.push_back(LvTableRowData::fromJson(row));
        }
    }
    if (const auto it = json.find("column_widths"); it != json.end() && it->is_array()) {
        std::vector<double> widths;
        for (const auto &width : *it) {
            // An integer such as 60 is refused; it has to be written as 60.0. A null or missing
            // list is passed over and leaves the widths unset, so the constructor fills in equal
            // shares.
            if (!width.is_number_float())
                refuse(QStringLiteral("\"column_widths\" holds a value that is not a real"));
            widths.push_back(width.get<double>());
        }
        table.columnWidths = std::move(widths);
    }
    table.horizontalBorderRows = readBorderLines(json, "horizontal_border_rows");
    table.verticalBorderRows = readBorderLines(json, "vertical_border_rows");
    // The default cell style is stored under the same keys, with the same rules, as a cell's.
    const LvTableRowChildData style = LvTableRowChildData::fromJson(json);
    table.textBold = style.textBold;
    table.textItalic = style.textItalic;
    table.textSize = style.textSize;
    table.textWordSpacing = style.textWordSpacing;
    table.textLineSpacing = style.textLineSpacing;
    table.textColor = style.textColor;
    table.textDecoration = style.textDecoration;
    table.textAlign = style.textAlign;
    table.lvFontFamily = style.lvFontFamily;
    table.autoWidth = boolean("auto_width");
    table.borderType = LabelJsonUtil::readEnum<LvLineType>(LabelJsonUtil::readText(json, "border_type"))
                           .value_or(LvLineType::solidLine);
    table.borderWidth = LabelJsonUtil::readReal(json, "border_width").value_or(1.0);
    table.borderColor = LabelJsonUtil::readColor(json, QColor::fromRgba(0xFF000000), "border_color");

    LabelNodeArgs base = defaultBaseArgs();
    base.ratioBox = boolean("ratio_box");
    base.allowResize = boolean("allow_resize");
    base.allowMove = boolean("allow_move");
    base.lock = boolean("lock");
    base.quarterTurns = LabelJsonUtil::readQuarterTurns(json);
    base.angle = LabelJsonUtil::readAngle(json);
    base.color = LabelJsonUtil::readColor(json, QColor::fromRgba(0xFFFFFFFF));
    base.key = LabelJsonUtil::readKey(json);
    base.label = LabelJsonUtil::readText(json, "label");
    return std::make_shared<LvTableNode>(LabelJsonUtil::readOffset(json), LabelJsonUtil::readSize(json), table, base);
}

Json LvTableNode::toJson() const
{
    Json json = basicJson();
    json["column_count"] = columnCount;
    json["row_count"] = rowCount;
    auto &rows = json["row_data_source"] = Json::array();
    for (const auto &row : rowDataSource)
        rows.push_back(row.toJson());
    for (const auto &[key, lines] : {std::pair("horizontal_border_rows", &horizontalBorderRows),
                                     std::pair("vertical_border_rows", &verticalBorderRows)}) {
        auto &list = json[key] = Json::array();
        for (const auto &line : *lines) {
            Json sides = Json::array();
            for (const auto &side : line)
                sides.push_back(side.toJson());
            list.push_back(std::move(sides));
        }
    }
    // The default cell style: a new cell's keys without its text.
    Json style = defRowChildData().toJson();
    // The defaults lie flat among the table's own keys, so that fromJson() can read the table's
    // map as if it were a cell. That cell's empty text is no default and is dropped.
    style.erase("text");
    for (auto &[key, value] : style.items())
        json[key] = std::move(value);
    json["auto_width"] = autoWidth;
    // Null stands for unset widths, which fromJson() passes over.
    json["column_widths"] = columnWidths ? Json(*columnWidths) : Json(nullptr);
    json["border_color"] = static_cast<std::uint32_t>(borderColor.rgba());
    json["border_type"] = enumName(borderType).toStdString();
    json["border_width"] = borderWidth;
    return json;
}

Qt::Orientation LvTableNode::angleToAxis(double angle)
{
    // fmod keeps the sign of its input, so -90 stays negative and needs the added 180 to become
    // 90, vertical. Just one of the two bounds is included: 45 is horizontal, 135 is vertical. 270
    // folds to 90.
    double m = std::fmod(angle, 180.0);
    if (m < 0)
        m += 180.0;
    return (m > 45 && m <= 135) ? Qt::Vertical : Qt::Horizontal;
}

Qt::Orientation LvTableNode::turnsDirection() const
{
    // One quarter turn and an angle of 10 make 100, vertical; two quarter turns make 180, which
    // folds to 0, horizontal.
    return angleToAxis(quarterTurns.value_or(0) * 90.0 + angle);
}

// Callers set the new size themselves and pass both sizes; this method just shifts the offset by
// the size difference, converted through the angle. An unrotated table needs no shift, and a
// locked one changes size without being moved.
void LvTableNode::checkAngleOffset(const QSizeF &oldSize, const QSizeF &newSize)
{
    if (angle == 0)
        return;
    const QPointF turn = CanvorUtils::offsetAngleTransform(
        QSizeF(newSize.width() - oldSize.width(), newSize.height() - oldSize.height()), angle);
    if (!lock)
        setOffset(offset() - turn);
}

LabelCanvasController::AlignRect LvTableNode::alignRect() const
{
    // Zeros mean no correction: an unrotated table with auto width then lands at exactly 0 on its
    // pinned axis.
    if (angle == 0 || !controller())
        return {0, 0, 0, 0};
    return LabelCanvasController::getNodeAngleAlignRect(*this);
}

// Adjusts a copy of the request before the base class applies it. Rows and columns are scaled
// here, while realSize() still gives the old size to scale from.
void LvTableNode::update(const NodeUpdate &changes)
{
    NodeUpdate change = changes;
    if (change.size) {
        QSizeF proposed = clampSize(*change.size, ratioBox());
        const QSizeF old = realSize();
        // A rotated table gives up auto width before the width is pinned below, so the requested
        // width takes effect.
        if (angle != 0)
            autoWidth = false;
        if (autoWidth)
            proposed.setWidth(old.width());
        // A table that may not be resized keeps its rows and columns as they are.
        if (allowResize) {
            // Rows share one factor and keep their proportions: heights 30 and 60 in a table going
            // from 90 to 180 become 60 and 120. A height of 0 has no ratio and would divide by
            // zero.
            if (old.height() > 0) {
                for (LvTableRowData &row : rowDataSource)
                    row.height *= proposed.height() / old.height();
            }
            if (old.width() > 0 && columnWidths) {
                for (double &width : *columnWidths)
                    width *= proposed.width() / old.width();
            }
        }
        change.size = proposed;
    }
    // Has to come before the offset is handled: an update with both an angle and an offset ends
    // auto width first, so its offset is taken as requested.
    if (change.angle)
        autoWidth = false;
    if (autoWidth && change.offset) {
        const auto r = alignRect();
        // With auto width the table moves freely on one axis. A horizontal table keeps the
        // requested y and gets its x from alignRect(); a vertical one keeps x and gets its y.
        change.offset = turnsDirection() == Qt::Horizontal ? QPointF(0 - r.left, change.offset->y())
                                                           : QPointF(change.offset->x(), 0 + r.bottom);
    }
    LabelCanvasNode::update(change);
}

void LvTableNode::setAutoWidth(bool value)
{
    if (value == autoWidth)
        return;
    autoWidth = value;
    // Switching auto width off, or switching it on without a label, changes the flag and leaves
    // size and columns alone.
    if (!value || !controller())
        return;
    const QSizeF label = controller()->canvasSize;
    const bool horizontal = turnsDirection() == Qt::Horizontal;
    const double span = horizontal ? label.width() : label.height();
    size = QSizeF(span, realSize().height());
    // Individual widths are lost: a span of 180 over 4 columns gives 45 each. Row heights stay.
    columnWidths = std::vector<double>(columnCount, span / columnCount);
    // Read after the new size is set, since it is computed from the node as it now stands.
    const auto r = alignRect();
    const QPointF moved = horizontal ? QPointF(0 - r.left, offset().y()) : QPointF(offset().x(), 0 + r.bottom);
    if (!lock)
        setOffset(moved);
}

QString LvTableNode::fontDirectory() const
{
    if (const LabelCanvasController *scope = controller())
        return scope->fontDirectory;
    // Lets init() look for fonts even when the table sits on no label.
    return LabelCanvasController::lastFontDirectory;
}

// Loads the default font family and those of the cells, skipping null, system and already loaded
// ones. The work is done before the method returns, so the future is ready at once.
QFuture<void> LvTableNode::init()
{
    bool loaded = false;
    const auto load = [&](const std::shared_ptr<LvFontFamily> &family) {
        if (family && !family->isSystem && !family->isLoad() && family->loadFontPath(fontDirectory()))
            loaded = true;
    };
    load(lvFontFamily);
    for (const LvTableRowData &row : rowDataSource) {
        for (const LvTableRowChildData &cell : row.children)
            load(cell.lvFontFamily);
    }
    // Listeners are told once, however many families were loaded, and not at all when none was.
    if (loaded)
        notifyListeners();
    // The selection survives just while the canvas reports this node as selected; a table without
    // a label or canvas loses it here.
    const InfiniteCanvasController *canvas = lastContext().controller;
    if (!controller() || !canvas || !canvas->isSelected(key))
        selection.reset();
    return QtFuture::makeReadyFuture();
}

// Structure operations.

void LvTableNode::insertRow(std::optional<int> index, int length)
{
    if (length < 1)
        return;
    // Without an index the rows are appended, as they are with an index equal to the count.
    const int p = index.value_or(rowCount);
    if (p < 0 || p > rowCount)
        throw std::out_of_range("insertRow: position outside the table");
    if (rowCount + length > kMaxRowCount)
        throw std::out_of_range("insertRow: a table has at most 1000 rows");
    // Taken once, before the size and rowCount change, so that the new rows are equally high. A
    // table 90 high with 4 rows gives round(22.5) = 23, and inserting two rows brings it to 136.
    const double h = std::round(realSize().height() / rowCount);
    for (int k = 0; k < length; ++k) {
        rowDataSource.insert(rowDataSource.begin() + p + k, defRowData(h));
        // A new row brings the line below it, hence the + 1; the line above position p stays where
        // it is, and so does the table's top edge.
        horizontalBorderRows.insert(horizontalBorderRows.begin() + p + k + 1,
                                    LvTableBorderLine(columnCount, defBorderSide()));
        verticalBorderRows.insert(verticalBorderRows.begin() + p + k,
                                  LvTableBorderLine(columnCount + 1, defBorderSide()));
        const QSizeF old = realSize();
        size = QSizeF(old.width(), old.height() + h);
        checkAngleOffset(old, *size);
        ++rowCount;
    }
    // The new rows become the selection over the full width, replacing a range whose indices may
    // have shifted.
    selection = LvTableSelection(p, 0, p + length - 1, columnCount - 1);
}

void LvTableNode::insertColumn(std::optional<int> index, int length)
{
    if (length < 1)
        return;
    const int p = index.value_or(columnCount);
    if (p < 0 || p > columnCount)
        throw std::out_of_range("insertColumn: position outside the table");
    if (columnCount + length > kMaxColumnCount)
        throw std::out_of_range("insertColumn: a table has at most 100 columns");
    const double w = std::round(realSize().width() / columnCount);
    for (int k = 0; k < length; ++k) {
        const int q = p + k;
        for (LvTableRowData &row : rowDataSource)
            row.children.insert(row.children.begin() + q, defRowChildData());
        for (LvTableBorderLine &line : horizontalBorderRows)
            line.insert(line.begin() + q, defBorderSide());
        // The first side of an entry is the table's left edge. The new side goes in after the one
        // at q and becomes the right edge of the new column.
        for (LvTableBorderLine &line : verticalBorderRows)
            line.insert(line.begin() + q + 1, defBorderSide());
        ++columnCount;
        if (autoWidth) {
            // With auto width the table keeps its width and the columns are made equal: 180 over 4
            // columns turns into 36 each over 5.
            columnWidths = std::vector<double>(columnCount, realSize().width() / columnCount);
        } else {
            // Otherwise the existing widths stay and the table grows: 180 over 4 columns gives w =
            // 45 and a new width of 225.
            columnWidths->insert(columnWidths->begin() + q, w);
            const QSizeF old = realSize();
            size = QSizeF(old.width() + w, old.height());
            checkAngleOffset(old, *size);
        }
    }
    selection = LvTableSelection(0, p, rowCount - 1, p + length - 1);
}

void LvTableNode::removeRow(std::optional<int> start, int length)
{
    using namespace lv_table_node_detail;
    // Without a start the last rows go: 5 rows and length 2 give s = 3 and e = 5. The checks below
    // come before the first edit, so a refused call leaves the table as it was.
    const int s = start.value_or(rowCount - length);
    const int e = s + length;
    if (length < 0 || s < 0 || e > rowCount)
        throw std::out_of_range("removeRow: range outside the table");
    if (length >= rowCount)
        throw std::out_of_range("removeRow: a table keeps at least one row");
    if (length == 0)
        return;
    // The heights have to be summed before the rows holding them are erased.
    double removed = 0;
    for (int i = s; i < e; ++i)
        removed += rowDataSource[i].height;
    rowDataSource.erase(rowDataSource.begin() + s, rowDataSource.begin() + e);
    horizontalBorderRows.erase(horizontalBorderRows.begin() + s + 1, horizontalBorderRows.begin() + e + 1);
    verticalBorderRows.erase(verticalBorderRows.begin() + s, verticalBorderRows.begin() + e);
    const QSizeF old = realSize();
    size = QSizeF(old.width(), old.height() - removed);
    checkAngleOffset(old, *size);
    rowCount -= length;
    // afterRemoval() takes the indices from before the removal. The selected columns are
    // untouched, and the selection is cleared when none of its rows is left.
    if (selection) {
        const auto rows = afterRemoval(selection->startRow, selection->endRow, s, e, length);
        selection = rows ? std::optional(LvTableSelection(rows->first, selection->startColumn, rows->second,
                                                          selection->endColumn))
                         : std::nullopt;
    }
}

void LvTableNode::removeColumn(std::optional<int> start, int length)
{
    using namespace lv_table_node_detail;
    const int s = start.value_or(columnCount - length);
    const int e = s + length;
    if (length < 0 || s < 0 || e > columnCount)
        throw std::out_of_range("removeColumn: range outside the table");
    if (length >= columnCount)
        throw std::out_of_range("removeColumn: a table keeps at least one column");
    if (length == 0)
        return;
    for (LvTableRowData &row : rowDataSource)
        row.children.erase(row.children.begin() + s, row.children.begin() + e);
    for (LvTableBorderLine &line : horizontalBorderRows)
        line.erase(line.begin() + s, line.begin() + e);
    // The side to the right of each removed column goes, so side 0, the left edge, stays.
    for (LvTableBorderLine &line : verticalBorderRows)
        line.erase(line.begin() + s + 1, line.begin() + e + 1);
    columnCount -= length;
    if (autoWidth) {
        // The table keeps its width and the remaining columns share it equally: 180 over 5 columns
        // minus one gives 45 each.
        columnWidths = std::vector<double>(columnCount, realSize().width() / columnCount);
    } else {
        // Summed before the widths are erased; the table then shrinks by exactly what the removed
        // columns took up.
        const double removed = std::accumulate(columnWidths->begin() + s, columnWidths->begin() + e, 0.0);
        columnWidths->erase(columnWidths->begin() + s, columnWidths->begin() + e);
        const QSizeF old = realSize();
        size = QSizeF(old.width() - removed, old.height());
        checkAngleOffset(old, *size);
    }
    if (selection) {
        const auto columns = afterRemoval(selection->startColumn, selection->endColumn, s, e, length);
        selection = columns ? std::optional(LvTableSelection(selection->startRow, columns->first, selection->endRow,
                                                             columns->second))
                            : std::nullopt;
    }
}

// Gives one column a new width and lets the table grow or shrink by the difference, leaving the
// other columns alone: 45 to 60 in a table 180 wide makes it 195. An index outside the list is
// ignored.
void LvTableNode::columnWidth(int index, double width)
{
    if (!columnWidths || index < 0 || index >= int(columnWidths->size()))
        return;
    const double old = (*columnWidths)[index];
    (*columnWidths)[index] = width;
    const QSizeF oldSize = realSize();
    size = QSizeF(oldSize.width() + width - old, oldSize.height());
    checkAngleOffset(oldSize, *size);
}

// The row counterpart of columnWidth(): the other rows keep their heights and the table's height
// takes up the difference.
void LvTableNode::rowHeight(int index, double height)
{
    if (index < 0 || index >= int(rowDataSource.size()))
        return;
    const double old = rowDataSource[index].height;
    rowDataSource[index].height = height;
    const QSizeF oldSize = realSize();
    size = QSizeF(oldSize.width(), oldSize.height() + height - old);
    checkAngleOffset(oldSize, *size);
}

// Style operations.

void LvTableNode::updateBorder(const std::vector<LvTableBorderSide *> &sides, const BorderChanges &changes)
{
    // This return comes before the defaults are touched, so a call without sides changes nothing
    // at all.
    if (sides.empty())
        return;
    if (changes.color)
        borderColor = *changes.color;
    if (changes.width)
        borderWidth = *changes.width;
    if (changes.type)
        borderType = *changes.type;
    for (LvTableBorderSide *side : sides) {
        if (changes.color)
            side->color = *changes.color;
        if (changes.width)
            side->width = *changes.width;
        if (changes.type)
            side->type = *changes.type;
        if (changes.draw)
            side->draw = *changes.draw;
    }
}

void LvTableNode::updateTextStyle(const TextStyleChanges &changes)
{
    // One generic function serves the node and its cells because both name their style members
    // alike.
    const auto apply = [&changes](auto &target) {
        if (changes.textBold)
            target.textBold = *changes.textBold;
        if (changes.textItalic)
            target.textItalic = *changes.textItalic;
        if (changes.textSize)
            target.textSize = *changes.textSize;
        if (changes.textWordSpacing)
            target.textWordSpacing = *changes.textWordSpacing;
        if (changes.textLineSpacing)
            target.textLineSpacing = *changes.textLineSpacing;
        if (changes.textColor)
            target.textColor = *changes.textColor;
        if (changes.textDecoration)
            target.textDecoration = *changes.textDecoration;
        if (changes.textAlign)
            target.textAlign = *changes.textAlign;
        if (changes.lvFontFamily)
            target.lvFontFamily = *changes.lvFontFamily;
        // Tested after lvFontFamily, so removal wins when both are requested.
        if (changes.removeFontFamily)
            target.lvFontFamily = nullptr;
    };
    // The defaults change along with the selected cells, so cells added later start with the new
    // style.
    apply(*this);
    for (LvTableRowChildData *cell : selectionAllData())
        apply(*cell);
}

// Drawing.

std::vector<double> LvTableNode::columnOffsets() const
{
    // Holds one entry more than there are columns, each the running sum so far: widths 60, 40 and
    // 80 give 0, 60, 100, 180. A missing width counts as 0, which keeps the length right.
    std::vector<double> offsets{0.0};
    for (int j = 0; j < columnCount; ++j)
        offsets.push_back(offsets.back() + (columnWidths && j < int(columnWidths->size()) ? (*columnWidths)[j] : 0.0));
    return offsets;
}

std::vector<double> LvTableNode::rowOffsets() const
{
    // Follows the rows actually held, so paintTable(), which loops over the same list, can read
    // y[i + 1] for the last row too.
    std::vector<double> offsets{0.0};
    for (const LvTableRowData &row : rowDataSource)
        offsets.push_back(offsets.back() + row.height);
    return offsets;
}

LvTableBorder LvTableNode::tableBorderCustomBuild() const
{
    const InfiniteCanvasController *canvas = lastContext().controller;
    const double zoom = canvas ? canvas->getScale() : 1.0;
    const QColor primary = QColor::fromRgba(NodeDesktopDragDecoration::kPrimaryColor);
    QColor highlight = primary;
    // Mostly transparent, because the highlight is painted over the cells and their text has to
    // show through.
    highlight.setAlphaF(0.12f);
    LvTableBorder border;
    // Dividing by the zoom keeps the outline equally thick on the screen: at zoom 2 it is 0.5 wide
    // in table units.
    border.selectionSide = LvTableBorderSide(primary, 1 / zoom, LvLineType::solidLine, true);
    border.selection = selection;
    border.selectionColor = highlight;
    border.rowCount = rowCount;
    border.columnCount = columnCount;
    border.horizontalBorderRows = &horizontalBorderRows;
    border.verticalBorderRows = &verticalBorderRows;
    return border;
}

void LvTableNode::tableCellCustomBuild(QPainter &painter, int row, int column, const LvTableRowData &rowData,
                                       const LvTableRowChildData &cell, const QRectF &box)
{
    Q_UNUSED(rowData);
    if (cell.text.isEmpty())
        return;
    // Text keeps clear of the border beside it: a whole edge line lies inside the cell, half of an
    // inner line does.
    const auto padding = [&](int side, bool edge) {
        if (row >= int(verticalBorderRows.size()) || side >= int(verticalBorderRows[row].size()))
            return 0.1;
        const LvTableBorderSide &border = verticalBorderRows[row][side];
        if (!border.draw)
            return 0.1;
        // With sides 1 wide and several columns, the first column gets 1.1 on the left and 0.6 on
        // the right, so a box 60 wide leaves 58.3 for the text.
        return (edge ? border.width : border.width / 2) + 0.1;
    };
    const double left = padding(column, column == 0);
    const double right = padding(column + 1, column == columnCount - 1);
    // Thick borders around a narrow column could take more than its width.
    const double available = std::max(0.0, box.width() - left - right);
    NodeTextAlign align = NodeTextAlign::center;
    // start and end count as left and right whatever the direction of the text, and justify is
    // centred.
    switch (cell.textAlign) {
    case TableTextAlign::left:
    case TableTextAlign::start: align = NodeTextAlign::left; break;
    case TableTextAlign::right:
    case TableTextAlign::end: align = NodeTextAlign::right; break;
    case TableTextAlign::center:
    case TableTextAlign::justify: align = NodeTextAlign::center; break;
    }
    LvTextLayout layout(cell.text, cell.textStyle(), align);
    layout.layout(available, available);
    painter.save();
    // Text taller than the box gets a negative centring offset and sticks out above and below; the
    // clip keeps it off the neighbouring cells. Intersecting leaves a clip the painter already has
    // in force.
    painter.setClipRect(box, Qt::IntersectClip);
    layout.paint(painter, QPointF(box.left() + left, box.top() + (box.height() - layout.height()) / 2));
    painter.restore();
}

// LvTableGesture::onTapUp() calls this before it replaces the selection and ignores the result;
// nothing is changed here.
bool LvTableNode::onGestureTapUp(const std::optional<LvTableSelection> &range)
{
    Q_UNUSED(range);
    return true;
}

// The background goes first, then the cells, then the border, so that lines and highlight end up
// on top.
void LvTableNode::paintTable(QPainter &painter, const QSizeF &area, bool withSelection)
{
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), area), color());
    const std::vector<double> x = columnOffsets();
    const std::vector<double> y = rowOffsets();
    for (int i = 0; i < int(rowDataSource.size()); ++i) {
        const LvTableRowData &row = rowDataSource[i];
        for (int j = 0; j < int(row.children.size()) && j + 1 < int(x.size()); ++j)
            tableCellCustomBuild(painter, i, j, row, row.children[j], QRectF(QPointF(x[j], y[i]), QPointF(x[j + 1], y[i + 1])));
    }
    LvTableBorder border = tableBorderCustomBuild();
    // Clears the border painter's copy; the node keeps its own selection.
    if (!withSelection)
        border.selection.reset();
    // The first and last offsets are the table's outer edges, so just those between are passed as
    // inner boundaries: {0, 30, 60, 90} gives {30, 60}.
    border.paint(painter, QRectF(0, 0, x.back(), y.back()), std::vector<double>(y.begin() + 1, y.end() - 1),
                 std::vector<double>(x.begin() + 1, x.end() - 1));
    painter.restore();
}

void LvTableNode::paint(QPainter &painter, const QSizeF &area)
{
    paintTable(painter, area, true);
}

QFuture<NodeDrawing> LvTableNode::buildDrawWidget()
{
    // Fonts are loaded before the drawing exists, and the selection is left out of it. The drawing
    // holds a plain pointer to this node, so the node must outlive it.
    return init().then([this] {
        return NodeDrawing([this](QPainter &painter, const QSizeF &area) { paintTable(painter, area, false); });
    });
}
