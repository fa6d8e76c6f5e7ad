/*
 * Translates values of the table panel into changes on table nodes and computes the values the
 * panel shows. A writer takes one tables.alive() selection, changes its nodes and then calls apply
 * on that same selection with a mode that depends on the kind of edit. Text and border edits reach
 * every node of it, while structure, row height and column width go through changeTable to the
 * infoNode table alone. Setters ignore an empty Value; the two commit functions answer it with the
 * value to show again.
 */
#include "vevuzevido/views/edit_views/table_edits.h"

#include "ostrel/lv_font_family.h"
#include "vevuzevido/entity/mv_table_adapter.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"

#include <stdexcept>

namespace table_edits_detail {

using Tables = TableEdits::Tables;

// Callers fill in just the fields they mean to change. The selection is fetched once, so the nodes
// that were changed are the ones apply works on.
void updateText(const Tables &tables, const LvTableNode::TextStyleChanges &changes, EditApplyMode mode)
{
    const Tables live = tables.alive();
    for (const auto &table : live.nodes())
        table->updateTextStyle(changes);
    live.apply(mode);
}

void updateBorders(const Tables &tables, TableEdits::BorderGroup kind, const LvTableNode::BorderChanges &changes,
                   EditApplyMode mode)
{
    const Tables live = tables.alive();
    // The group is resolved again for each table, because its sides depend on that table's own
    // cell selection.
    for (const auto &table : live.nodes())
        table->updateBorder(TableEdits::group(*table, kind), changes);
    live.apply(mode);
}

// Maps by position, so both enums must list their matching alignments in the same order. A value
// without a counterpart becomes left.
NodeTextAlign toNodeAlign(TableTextAlign align)
{
    return enumValues<NodeTextAlign>().value(enumValues<TableTextAlign>().indexOf(align), NodeTextAlign::left);
}

// The reverse of toNodeAlign, resting on the same match of positions; reordering one enum breaks
// both directions.
TableTextAlign toTableAlign(NodeTextAlign align)
{
    return enumValues<TableTextAlign>().value(enumValues<NodeTextAlign>().indexOf(align), TableTextAlign::left);
}

// Structure changes of the one table the section edits; a change the table refuses leaves it as it was.
template <class Change>
void changeTable(const Tables &tables, EditApplyMode mode, Change &&change)
{
    const Tables live = tables.alive();
    const auto table = live.infoNode();
    if (!table)
        return;
    try {
        // The callback returns false when it changed nothing; apply is then skipped, so no change
        // is announced for a call without effect.
        if (!change(*table))
            return;
    } catch (const std::out_of_range &) {
        // An index the table rejects ends the edit the same way, without apply.
        return;
    }
    live.apply(mode);
}

void setCount(const Tables &tables, TableEdits::Value count, bool rows)
{
    if (!count)
        return;
    // Rounded first, then clamped: 3.6 becomes 4, and a number beyond the limits ends at the
    // nearest limit.
    const int wanted = std::clamp(int(std::lround(*count)), MvTableAdapter::minCount, MvTableAdapter::maxCount);
    changeTable(tables, EditApplyMode::live, [&](LvTableNode &table) {
        // With 3 rows and 5 wanted the difference is 2 and two rows are inserted; with 5 rows and
        // 3 wanted it is -2, and its negation is the number to remove. Passing no index leaves the
        // position to the table.
        const int difference = wanted - (rows ? table.rowCount : table.columnCount);
        if (difference > 0)
            rows ? table.insertRow(std::nullopt, difference) : table.insertColumn(std::nullopt, difference);
        else if (difference < 0)
            rows ? table.removeRow(std::nullopt, -difference) : table.removeColumn(std::nullopt, -difference);
        return difference != 0;
    });
}

} // namespace table_edits_detail

TableEdits::TextStyle TableEdits::shownStyle(MvTableNode &table)
{
    const auto cells = table.selectionAllData();
    TextStyle style;
    // Generic because the cell data and the table carry the same field names. Alignment is the one
    // field that needs converting, since the panel works with NodeTextAlign.
    const auto take = [&style](const auto &source) {
        style.bold = source.textBold;
        style.italic = source.textItalic;
        style.size = source.textSize;
        style.wordSpacing = source.textWordSpacing;
        style.lineSpacing = source.textLineSpacing;
        style.color = source.textColor;
        style.decoration = source.textDecoration;
        style.align = table_edits_detail::toNodeAlign(source.textAlign);
        style.fontFamily = source.lvFontFamily;
    };
    // A null first cell counts like an empty selection and falls back to the table's own fields.
    if (!cells.empty() && cells.front())
        take(*cells.front());
    else
        take(table);
    return style;
}

QColor TableEdits::shownColor(MvTableNode &table)
{
    const LvTableRowChildData *cell = table.cellData();
    return cell ? cell->textColor : table.textColor;
}

void TableEdits::chooseFont(const Tables &tables, const LabelTextFontItemPtr &font)
{
    // The shown font comes from this one table, yet the resulting change goes to every live table.
    const auto info = tables.alive().infoNode();
    if (!info || !font)
        return;
    const auto shown = shownStyle(*info).fontFamily;
    LvTableNode::TextStyleChanges changes;
    // The cast is unchecked, so callers must pass an item that really is an LvFontFamily. The
    // change holds its own copy, not the caller's item.
    changes.lvFontFamily = std::make_shared<LvFontFamily>(static_cast<const LvFontFamily &>(*font));
    // Compared by family name. With no font shown the flag stays false and the chosen font is
    // applied.
    changes.removeFontFamily = shown && shown->fontFamily == font->fontFamily;
    table_edits_detail::updateText(tables, changes, EditApplyMode::full);
}

void TableEdits::setTextSize(const Tables &tables, Value size)
{
    if (size)
        table_edits_detail::updateText(tables, {.textSize = *size}, EditApplyMode::live);
}

void TableEdits::setAlign(const Tables &tables, NodeTextAlign align)
{
    table_edits_detail::updateText(tables, {.textAlign = table_edits_detail::toTableAlign(align)}, EditApplyMode::full);
}

void TableEdits::setWordSpacing(const Tables &tables, Value shown)
{
    // Undoes the scaling of the panel: 15 in the box is stored as 1.5.
    if (shown)
        table_edits_detail::updateText(tables, {.textWordSpacing = *shown / 10}, EditApplyMode::live);
}

void TableEdits::setLineSpacing(const Tables &tables, Value spacing)
{
    if (spacing)
        table_edits_detail::updateText(tables, {.textLineSpacing = *spacing}, EditApplyMode::live);
}

// The new state is derived once from the info table and written to every live table, so a mixed
// selection becomes uniform: if the first cell is bold and the second is not, both end up not
// bold.
void TableEdits::toggleStyle(const Tables &tables, int index)
{
    const auto info = tables.alive().infoNode();
    if (!info)
        return;
    const TextStyle shown = shownStyle(*info);
    // Underline and strike-through share one field, so they exclude each other. Tapping
    // strike-through while underline is shown replaces it; tapping underline again gives none.
    const auto opposite = [&shown](NodeTextDecoration kind) {
        return shown.decoration == kind ? NodeTextDecoration::none : kind;
    };
    LvTableNode::TextStyleChanges changes;
    switch (index) {
    case 0: changes.textBold = !shown.bold; break;
    case 1: changes.textItalic = !shown.italic; break;
    case 2: changes.textDecoration = opposite(NodeTextDecoration::underline); break;
    case 3: changes.textDecoration = opposite(NodeTextDecoration::through); break;
    // An unknown index leaves before updateText, so the tables are neither changed nor applied.
    default: return;
    }
    table_edits_detail::updateText(tables, changes, EditApplyMode::full);
}

void TableEdits::setTextColor(const Tables &tables, const QColor &color)
{
    table_edits_detail::updateText(tables, {.textColor = color}, EditApplyMode::full);
}

// An empty value touches no table and hands back `current`. Otherwise the value itself is not
// read, because the box's change callback has already written it.
TableEdits::Value TableEdits::commit(const Tables &tables, Value value, Value current)
{
    if (!value)
        return current;
    tables.alive().apply(EditApplyMode::conditional);
    return std::nullopt;
}

// Row actions look only at the row span and column actions only at the column span: one selected
// row across three columns allows the row actions and disables the column ones. Inserting stops at
// maxCount, deleting at minCount.
bool TableEdits::isDisabled(const LvTableNode &table, Structure action)
{
    const auto &range = table.selection;
    if (!range)
        return true;
    const bool oneRow = range->startRow == range->endRow;
    const bool oneColumn = range->startColumn == range->endColumn;
    switch (action) {
    case Structure::rowAbove:
    case Structure::rowBelow: return !oneRow || table.rowCount >= MvTableAdapter::maxCount;
    case Structure::deleteRow: return !oneRow || table.rowCount <= MvTableAdapter::minCount;
    case Structure::deleteColumn: return !oneColumn || table.columnCount <= MvTableAdapter::minCount;
    case Structure::columnLeft:
    case Structure::columnRight: return !oneColumn || table.columnCount >= MvTableAdapter::maxCount;
    }
    return true;
}

void TableEdits::change(const Tables &tables, Structure action)
{
    table_edits_detail::changeTable(tables, EditApplyMode::full, [action](LvTableNode &table) {
        // Checked again at the time of the tap, since the table may differ from when the button
        // was built. It also guarantees the selection that is dereferenced next.
        if (isDisabled(table, action))
            return false;
        // A copy, so the indices stay fixed whatever the structure change does to the table's
        // selection.
        const LvTableSelection range = *table.selection;
        switch (action) {
        case Structure::rowAbove: table.insertRow(range.startRow); break;
        // With row 2 selected, rowAbove inserts at index 2 and rowBelow at 3.
        case Structure::rowBelow: table.insertRow(range.endRow + 1); break;
        case Structure::deleteRow: table.removeRow(range.startRow); break;
        case Structure::deleteColumn: table.removeColumn(range.startColumn); break;
        case Structure::columnLeft: table.insertColumn(range.startColumn); break;
        case Structure::columnRight: table.insertColumn(range.endColumn + 1); break;
        }
        return true;
    });
}

void TableEdits::setRowCount(const Tables &tables, Value count)
{
    table_edits_detail::setCount(tables, count, true);
}

void TableEdits::setColumnCount(const Tables &tables, Value count)
{
    table_edits_detail::setCount(tables, count, false);
}

// Takes the height the table reports for its cells, else that of the first row, else 0 for a table
// without rows. Heights are kept in points and converted last.
double TableEdits::shownRowHeight(const MivoraController &controller, const LvTableNode &table)
{
    const auto height = table.cellRowHeight();
    const double points = height ? *height : (table.rowDataSource.empty() ? 0 : table.rowDataSource.front().height);
    return MvEditorUnits::ptToType(controller, points);
}

double TableEdits::shownColumnWidth(const MivoraController &controller, const LvTableNode &table)
{
    const auto width = table.cellColumnWidth();
    // Column widths may be missing altogether as well as empty; both cases give 0.
    const bool any = table.columnWidths && !table.columnWidths->empty();
    return MvEditorUnits::ptToType(controller, width ? *width : (any ? table.columnWidths->front() : 0));
}

void TableEdits::setRowHeight(const Tables &tables, Value height)
{
    // The controller is needed to convert the display unit to points, so without one nothing is
    // written.
    if (!height || !tables.controller())
        return;
    const double points = MvEditorUnits::typeToPt(*tables.controller(), *height);
    table_edits_detail::changeTable(tables, EditApplyMode::live, [points](LvTableNode &table) {
        // Both ends of the range are inclusive: startRow 1 and endRow 3 set three rows. Without a
        // selection the whole table is resized.
        const LvTableSelection range = table.selection.value_or(table.allSelection());
        for (int row = range.startRow; row <= range.endRow; ++row)
            table.rowHeight(row, points);
        return true;
    });
}

void TableEdits::setColumnWidth(const Tables &tables, Value width)
{
    if (!width || !tables.controller())
        return;
    const double points = MvEditorUnits::typeToPt(*tables.controller(), *width);
    table_edits_detail::changeTable(tables, EditApplyMode::live, [points](LvTableNode &table) {
        // Same fallback and inclusive range as for row heights, applied to columns.
        const LvTableSelection range = table.selection.value_or(table.allSelection());
        for (int column = range.startColumn; column <= range.endColumn; ++column)
            table.columnWidth(column, points);
        return true;
    });
}

// Ends the edit with commitStep where commit uses a conditional apply. For an emptied box it works
// out the current width itself, and returns nothing if the table or the controller is gone.
TableEdits::Value TableEdits::commitColumnWidth(const Tables &tables, Value value)
{
    const Tables live = tables.alive();
    if (!value) {
        const auto table = live.infoNode();
        return table && live.controller() ? Value(shownColumnWidth(*live.controller(), *table)) : std::nullopt;
    }
    live.commitStep();
    return std::nullopt;
}

void TableEdits::toggleAutoWidth(const Tables &tables)
{
    table_edits_detail::changeTable(tables, EditApplyMode::full, [](LvTableNode &table) {
        // Flips the table's state at the time of the call, so callers need not pass the state they
        // showed.
        table.setAutoWidth(!table.autoWidth);
        return true;
    });
}

std::vector<LvTableBorderSide *> TableEdits::group(LvTableNode &table, BorderGroup kind)
{
    switch (kind) {
    case BorderGroup::top: return table.selectionBorderTop();
    case BorderGroup::centerHorizontal: return table.selectionBorderCenterHorizontal();
    case BorderGroup::bottom: return table.selectionBorderBottom();
    case BorderGroup::left: return table.selectionBorderLeft();
    case BorderGroup::centerVertical: return table.selectionBorderCenterVertical();
    case BorderGroup::right: return table.selectionBorderRight();
    case BorderGroup::all: return table.selectionBorderAll();
    }
    return {};
}

// Returns a copy, so the result does not depend on the pointers that group hands out. A null first
// pointer counts as no side.
std::optional<LvTableBorderSide> TableEdits::firstSide(LvTableNode &table, BorderGroup kind)
{
    const auto sides = group(table, kind);
    return sides.empty() || !sides.front() ? std::nullopt : std::optional<LvTableBorderSide>(*sides.front());
}

// A type missing from the list maps to the first entry, so the picker never receives -1.
int TableEdits::lineTypeIndex(LvLineType type)
{
    const int index = enumValues<LvLineType>().indexOf(type);
    return index < 0 ? 0 : index;
}

void TableEdits::setBorderType(const Tables &tables, int index)
{
    // The index is a position in the enum list, as lineTypeIndex returns it; one outside the list
    // selects the solid line.
    const LvLineType type = enumValues<LvLineType>().value(index, LvLineType::solidLine);
    table_edits_detail::updateBorders(tables, BorderGroup::all, {.type = type}, EditApplyMode::full);
}

void TableEdits::setBorderWidth(const Tables &tables, Value width)
{
    if (width)
        table_edits_detail::updateBorders(tables, BorderGroup::all, {.width = *width}, EditApplyMode::live);
}

void TableEdits::setBorderColor(const Tables &tables, const QColor &color)
{
    table_edits_detail::updateBorders(tables, BorderGroup::all, {.color = color}, EditApplyMode::full);
}

void TableEdits::toggleBorder(const Tables &tables, BorderGroup kind, bool drawn)
{
    // One value goes to every side of the group, so a group with drawn and hidden sides becomes
    // uniform.
    table_edits_detail::updateBorders(tables, kind, {.draw = !drawn}, EditApplyMode::full);
}
