// What the table panel writes into the selected tables: the text style of their selected cells, the one
// table's structure, and the border groups of their cell selections.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "label_document/entity/label_text_font_group.h"
#include "vevuzevido/views/edit_views/edit_selection.h"
#include "label_document/nodes/mv_table_node.h"

class TableEdits {
public:
    using Tables = EditSelection<MvTableNode>;
    using Value = FluentNumberBox::Value;

    // The style the text section shows: the first selected cell's, else the table's default cell style.
    struct TextStyle {
        bool bold = false;
        bool italic = false;
        double size = 0;
        double wordSpacing = 0;
        double lineSpacing = 0;
        QColor color = QColor::fromRgba(0xFF000000);
        NodeTextDecoration decoration = NodeTextDecoration::none;
        NodeTextAlign align = NodeTextAlign::left;
        std::shared_ptr<LvFontFamily> fontFamily;
    };
    static TextStyle shownStyle(MvTableNode &table);
    // The colour row shows the first selected cell's colour, else the default text colour.
    static QColor shownColor(MvTableNode &table);

    // Choosing the font the cells show returns them to the default font.
    static void chooseFont(const Tables &tables, const LabelTextFontItemPtr &font);
    static void setTextSize(const Tables &tables, Value size);
    static void setAlign(const Tables &tables, NodeTextAlign align);
    // Shown ten times the stored spacing.
    static void setWordSpacing(const Tables &tables, Value shown);
    static void setLineSpacing(const Tables &tables, Value spacing);
    // 0 bold, 1 italic, 2 underline, 3 strike-through: the opposite of what is shown.
    static void toggleStyle(const Tables &tables, int index);
    static void setTextColor(const Tables &tables, const QColor &color);
    // The commit of a box when it is left: with a value an undo step when the tables changed; without
    // one the shown value, which the box shows again.
    static Value commit(const Tables &tables, Value value, Value current);

    // One row above or below, one column left or right of a single selected cell line; delete that row
    // or column.
    enum class Structure { rowAbove, rowBelow, deleteRow, deleteColumn, columnLeft, columnRight };
    static bool isDisabled(const LvTableNode &table, Structure action);
    static void change(const Tables &tables, Structure action);
    // Appends or removes at the end until the count is reached; the same count changes nothing.
    static void setRowCount(const Tables &tables, Value count);
    static void setColumnCount(const Tables &tables, Value count);
    // Row height and column width in the display unit: the selected rows (columns), else all of them.
    static double shownRowHeight(const MivoraController &controller, const LvTableNode &table);
    static double shownColumnWidth(const MivoraController &controller, const LvTableNode &table);
    static void setRowHeight(const Tables &tables, Value height);
    static void setColumnWidth(const Tables &tables, Value width);
    // Leaving the column width box with a value ends its edit: one step for what it changed.
    static Value commitColumnWidth(const Tables &tables, Value value);
    static void toggleAutoWidth(const Tables &tables);

    enum class BorderGroup { top, centerHorizontal, bottom, left, centerVertical, right, all };
    static std::vector<LvTableBorderSide *> group(LvTableNode &table, BorderGroup kind);
    // The first side of the group, none for an empty group.
    static std::optional<LvTableBorderSide> firstSide(LvTableNode &table, BorderGroup kind);
    // Index of a line type in the style picker.
    static int lineTypeIndex(LvLineType type);
    static void setBorderType(const Tables &tables, int index);
    static void setBorderWidth(const Tables &tables, Value width);
    static void setBorderColor(const Tables &tables, const QColor &color);
    // Every side of the group in each table to the opposite of `drawn`, the state its first side showed.
    static void toggleBorder(const Tables &tables, BorderGroup kind, bool drawn);
};
