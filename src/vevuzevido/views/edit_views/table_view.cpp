/*
 * Builds the folding sections of the table panel and connects their rows to TableEdits. While
 * building, a section reads what it shows from the info node of its selection. The callbacks keep
 * a copy of that selection and leave the writing to TableEdits, which asks for the live nodes
 * again at the time of the call. Number boxes write on each change and finish on commit, where an
 * emptied box gets the current value back. Building can run repeatedly over the same keyed rows,
 * so state that may change belongs in configure or in rows keyed through fresh.
 */
#include "vevuzevido/views/edit_views/table_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_font_rows.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/edit_line_type.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_text_alignment.h"
#include "vevuzevido/views/edit_views/edit_text_decoration.h"
#include "vevuzevido/views/edit_views/table_border_preview.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_expandable.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace table_view_detail {

using Tables = TableEdits::Tables;
using Value = TableEdits::Value;

// Limit in the units the boxes show. For word spacing, shown at ten times its stored value, 100
// means a stored 10.
constexpr double kMaxSpacing = 100;
constexpr int kCheckSize = 16;

// A number box of the panel: it live-applies every value and, when left, records a step only when the
// tables changed, or shows `current` again when emptied.
EditNumberBoxArgs box(const QString &title, double value, const Tables &tables, std::function<void(Value)> onChange,
                      std::function<double()> current)
{
    EditNumberBoxArgs args;
    args.title = title;
    args.value = value;
    args.onChange = std::move(onChange);
    // `current` is called on commit, not while building, so an emptied box returns to the value
    // the table has by then.
    args.onCommit = [tables, current](Value v) { return TableEdits::commit(tables, v, current()); };
    return args;
}

// A square icon button of the section; the image name with "_disable" is its disabled look.
LabelButton *iconButton(const QString &image, LabelButtonOptions options, bool disabled, std::function<void()> onTap)
{
    options.disabledIcon = EditIcons::pixmap(image + QStringLiteral("_disable"), TableSection::kIconSize);
    options.disabled = disabled;
    options.onPressed = std::move(onTap);
    // Leaves 4 pixels around the icon on each side.
    options.width = TableSection::kIconSize + 8;
    options.height = TableSection::kIconSize + 8;
    options.radius = 4;
    auto *button = new LabelButton(options);
    // The plain image name serves as object name whatever the button's state, so the button can be
    // looked up by it.
    button->setObjectName(image);
    return button;
}

// Copies only the name, steps and precision. The limits stay with the caller, because they must
// first be converted into the unit.
void unitSettings(EditNumberBoxArgs &args, const LabelUnit &unit)
{
    args.unit = unit.name();
    args.smallChange = unit.smallChange;
    args.largeChange = unit.largeChange;
    args.precision = unit.precision;
}

} // namespace table_view_detail

// Creates a folding section or finds the existing one again, then builds its content in both
// cases. S must be a default-constructible widget with a build method.
template <class S>
void TableView::section(EditRows &rows, const QString &key, const QString &title)
{
    // Set only if the creation callback runs, which tells a new section from a reused one.
    S *inner = nullptr;
    LabelExpandable *fold = rows.row<LabelExpandable>(key, 0, 0, [&] {
        inner = new S;
        LabelExpandableOptions options;
        options.title = title;
        options.child = inner;
        options.duration = kFoldMs;
        options.headerPadding = {EditBaseFrame::kHeadingInset, 0, EditBaseFrame::kHeadingInset, 0};
        options.contentPadding = EditBaseFrame::kDefaultPadding;
        return new LabelExpandable(options, this); // in the editor scope before the section first lays out
    });
    // For a reused section the settings widget is looked up among the fold's children by its type,
    // so S has to be a type that findChild can tell apart.
    if (!inner)
        inner = fold->findChild<S *>();
    if (inner)
        inner->build();
}

void TableView::buildChildren(EditRows &rows)
{
    section<TableTextSettings>(rows, QStringLiteral("text_set"), osTr(QStringLiteral("text_set")));
    // The structure edits act on one table only, so this section is left out for a multiple
    // selection. `nodes` may be null.
    if (nodes && nodes->size() == 1)
        section<TableTableSettings>(rows, QStringLiteral("table_settings"), osTr(QStringLiteral("table_settings")));
    section<TableBorderSettings>(rows, QStringLiteral("table_border_settings"),
                                 osTr(QStringLiteral("table_border_settings")));
}

void TableTextSettings::buildChildren(EditRows &rows)
{
    using namespace table_view_detail;
    const Tables tables = selection();
    const auto info = tables.infoNode();
    // Without a table the rows are still built, from the default style, and the font, size and
    // spacing controls are disabled.
    const TableEdits::TextStyle shown = info ? TableEdits::shownStyle(*info) : TableEdits::TextStyle();
    // Reads the style again on each call. The commit callbacks need this, since `shown` stays at
    // the values of the last build.
    const auto liveStyle = [tables]() {
        const auto node = tables.alive().infoNode();
        return node ? TableEdits::shownStyle(*node) : TableEdits::TextStyle();
    };

    LabelFontFamilyDropdownOptions family;
    family.controller = controller;
    // The stored pointer may be null; the option is then left at its default.
    if (shown.fontFamily)
        family.fontFamily = *shown.fontFamily;
    family.disabled = !info;
    family.onChanged = [tables](const LabelTextFontItemPtr &font) { TableEdits::chooseFont(tables, font); };
    LabelFontSizeDropdownOptions size;
    size.width = kFontSizeWidth;
    size.value = shown.size;
    size.enabled = bool(info);
    size.onChanged = [tables](Value v) { TableEdits::setTextSize(tables, v); };
    // Leaving the size box commits the edit, or gives back the live size if the box was emptied.
    size.onFocusLost = [tables, liveStyle](Value v) { return TableEdits::commit(tables, v, liveStyle().size); };
    EditFontRows::build(*rows.row<EditRowGroup>(QStringLiteral("font")), family, 1, size, 0);

    rows.row<EditTextAlignment>(QStringLiteral("align"), kRowGap)
        ->configure({shown.align, [tables](NodeTextAlign align) { TableEdits::setAlign(tables, align); }, false, false});

    auto *spacing = rows.row<EditRowGroup>(QStringLiteral("spacing"), kRowGap);
    EditRows &parts = spacing->rows();
    parts.begin();
    // The factor of ten appears in three places that must agree: the value shown, the value
    // restored on an emptied box, and the division in setWordSpacing. A stored 1.5 is shown as 15.
    EditNumberBoxArgs word = box(
        osTr(QStringLiteral("text_space_word")), shown.wordSpacing * 10, tables,
        [tables](Value v) { TableEdits::setWordSpacing(tables, v); }, [liveStyle] { return liveStyle().wordSpacing * 10; });
    word.minimum = 0;
    word.maximum = kMaxSpacing;
    word.smallChange = 1;
    word.largeChange = 10;
    word.unit = QStringLiteral("pt");
    word.enabled = bool(info);
    parts.row<EditNumberBox>(QStringLiteral("word"), 0, 1)->configure(word);
    // Line spacing is shown as stored, without the scaling used for word spacing.
    EditNumberBoxArgs line = box(
        osTr(QStringLiteral("text_space_line")), shown.lineSpacing, tables,
        [tables](Value v) { TableEdits::setLineSpacing(tables, v); }, [liveStyle] { return liveStyle().lineSpacing; });
    line.minimum = 0;
    line.maximum = kMaxSpacing;
    line.smallChange = 1;
    line.largeChange = 10;
    line.unit = QStringLiteral("pt");
    line.enabled = bool(info);
    parts.row<EditNumberBox>(QStringLiteral("line"), kColumnGap, 1)->configure(line);
    parts.end();

    EditTextDecorationArgs decoration;
    decoration.bold = shown.bold;
    decoration.italic = shown.italic;
    // Both flags come from one decoration value, so at most one of them is lit.
    decoration.underline = shown.decoration == NodeTextDecoration::underline;
    decoration.through = shown.decoration == NodeTextDecoration::through;
    decoration.invert = false;
    decoration.showInvert = false;
    // The index is passed on unchanged, so the order of the buttons must match the switch in
    // toggleStyle.
    decoration.onTap = [tables](int index) { TableEdits::toggleStyle(tables, index); };
    rows.row<EditTextDecoration>(QStringLiteral("decoration"), kRowGap)->configure(decoration);

    // Shows black when there is no table to read a colour from.
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? TableEdits::shownColor(*info) : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [tables](const QColor &color) { TableEdits::setTextColor(tables, color); }, false});
}

// The image name does three jobs here: icon, translation key of the tooltip and, through
// iconButton, object name. Renaming an image therefore also needs a matching translation entry.
LabelButton *TableTableSettings::_buildEditButton(bool disabled, const QString &image, std::function<void()> onTap)
{
    LabelButtonOptions options;
    options.icon = EditIcons::pixmap(image, kIconSize);
    options.tooltip = osTr(image);
    return table_view_detail::iconButton(image, options, disabled, std::move(onTap));
}

void TableTableSettings::buildChildren(EditRows &rows)
{
    using namespace table_view_detail;
    using Structure = TableEdits::Structure;
    const Tables tables = selection();
    const auto info = tables.infoNode();
    // Everything below dereferences the table, so the section stays without rows if there is none.
    if (!info || !adapter)
        return;
    const LabelUnit &unit = controller->unit;

    // The disabled look and the tap handler are given to the buttons at creation and not
    // configured later, so the group's key goes through fresh, unlike those of the number boxes
    // below.
    auto *buttons = rows.row<EditRowGroup>(fresh(QStringLiteral("structure")));
    EditRows &row = buttons->rows();
    row.begin();
    // The array order is the order of the buttons in the row.
    const std::pair<const char *, Structure> actions[] = {
        {"table_move_rows_up", Structure::rowAbove},        {"table_move_rows_down", Structure::rowBelow},
        {"table_delete_row", Structure::deleteRow},         {"table_delete_column", Structure::deleteColumn},
        {"table_move_column_left", Structure::columnLeft}, {"table_move_column_right", Structure::columnRight},
    };
    bool first = true;
    for (const auto &[image, action] : actions) {
        const QString name = QString::fromLatin1(image);
        // Only the first button has no gap before it. `action` is captured by value as a variable
        // of its own, so that the tap handler can copy it; the handler runs long after the loop
        // has ended.
        row.row<LabelButton>(name, std::exchange(first, false) ? 0 : kColumnGap, 0, [&, action = action] {
            return _buildEditButton(TableEdits::isDisabled(*info, action), name,
                                    [tables, action] { TableEdits::change(tables, action); });
        });
    }
    row.end();
    // Takes up the spare room after the last button, so the buttons keep together.
    buttons->rows().layout()->addStretch(1);

    auto *counts = rows.row<EditRowGroup>(QStringLiteral("counts"), kRowGap);
    EditRows &countRows = counts->rows();
    countRows.begin();
    // Row count first, then column count. `isRow` is copied into the callbacks because they
    // outlive the loop.
    for (const bool isRow : {true, false}) {
        EditNumberBoxArgs count = box(
            osTr(QString::fromLatin1(isRow ? "table_row_count" : "table_column_count")),
            isRow ? info->rowCount : info->columnCount, tables,
            [tables, isRow](Value v) { isRow ? TableEdits::setRowCount(tables, v) : TableEdits::setColumnCount(tables, v); },
            [tables, isRow] {
                // The table may be gone by the time the box is left; the box then gets 0.
                const auto node = tables.alive().infoNode();
                return node ? double(isRow ? node->rowCount : node->columnCount) : 0.0;
            });
        // The box limits entry to whole numbers within the same bounds to which setCount clamps.
        count.integer = true;
        count.minimum = MvTableAdapter::minCount;
        count.maximum = MvTableAdapter::maxCount;
        count.smallChange = 1;
        count.largeChange = 1;
        count.precision = 0;
        countRows.row<EditNumberBox>(QString::fromLatin1(isRow ? "table_row_count" : "table_column_count"),
                                     isRow ? 0 : kColumnGap, 1)
            ->configure(count);
    }
    countRows.end();

    // A local pointer lets the callback capture the controller without capturing this section.
    MivoraController *owner = controller;
    // The cell limits are defined in points but the boxes work in the display unit, so both ends
    // are converted before use.
    const double low = MvEditorUnits::ptToType(*owner, MvTableAdapter::minCellWH);
    const double high = MvEditorUnits::ptToType(*owner, MvTableAdapter::maxCellWH);
    auto *cells = rows.row<EditRowGroup>(QStringLiteral("cells"), kRowGap);
    EditRows &cellRows = cells->rows();
    cellRows.begin();
    EditNumberBoxArgs height = box(
        osTr(QStringLiteral("table_row_height")), TableEdits::shownRowHeight(*owner, *info), tables,
        [tables](Value v) { TableEdits::setRowHeight(tables, v); },
        [tables, owner] {
            const auto node = tables.alive().infoNode();
            return node ? TableEdits::shownRowHeight(*owner, *node) : 0.0;
        });
    unitSettings(height, unit);
    height.minimum = low;
    height.maximum = high;
    cellRows.row<EditNumberBox>(QStringLiteral("table_row_height"), 0, 1)->configure(height);
    // Filled in by hand instead of through box, because its commit must go to commitColumnWidth,
    // which also supplies the value for an emptied box.
    EditNumberBoxArgs width;
    width.title = osTr(QStringLiteral("table_column_width"));
    width.value = TableEdits::shownColumnWidth(*owner, *info);
    unitSettings(width, unit);
    width.minimum = low;
    width.maximum = high;
    // While the table sets its widths automatically, the box only shows the width.
    width.enabled = !info->autoWidth;
    width.onChange = [tables](Value v) { TableEdits::setColumnWidth(tables, v); };
    width.onCommit = [tables](Value v) { return TableEdits::commitColumnWidth(tables, v); };
    cellRows.row<EditNumberBox>(QStringLiteral("table_column_width"), kColumnGap, 1)->configure(width);
    cellRows.end();

    const bool automatic = info->autoWidth;
    // The check mark is an icon chosen at creation, so a change of state needs a new button, hence
    // the key through fresh.
    rows.row<LabelButton>(fresh(QStringLiteral("table_row_auto_width")), kRowGap, 0, [&] {
        LabelButtonOptions options;
        options.icon = EditIcons::pixmap(QString::fromLatin1(automatic ? "ic_checkbox_selected" : "ic_checkbox_default"),
                                         kCheckSize);
        options.text = osTr(QStringLiteral("table_row_auto_width"));
        options.textStyle = EditBaseFrame::labelStyle();
        options.spacing = 6;
        options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The shown state is not captured: toggleAutoWidth reads the table's own flag when tapped.
        // The border toggles below do pass along what they showed.
        options.onPressed = [tables] { TableEdits::toggleAutoWidth(tables); };
        auto *check = new LabelButton(options);
        check->setObjectName(QStringLiteral("table_row_auto_width"));
        return check;
    });
}

// Reads its state from the group's first side; an empty group gives a disabled button that is not
// selected.
LabelButton *TableBorderSettings::_buildBorderButton(const std::vector<LvTableBorderSide *> &group, const QString &image,
                                                     std::function<void()> onTap)
{
    const bool disabled = group.empty();
    // The test for an empty group must come first, as front() on an empty vector is undefined.
    const bool selected = !disabled && group.front()->draw;
    LabelButtonOptions options;
    // Only the icon changes with the state: a drawn top border uses "icon_border_top_selected",
    // while iconButton still gets "icon_border_top" for the disabled image and the object name.
    options.icon = EditIcons::pixmap(selected ? image + QStringLiteral("_selected") : image, kIconSize);
    options.selected = selected;
    options.border = BNBorderSide{1, QColor::fromRgba(selected ? kSelectedOutline : kOutline)};
    return table_view_detail::iconButton(image, options, disabled, std::move(onTap));
}

void TableBorderSettings::buildChildren(EditRows &rows)
{
    using namespace table_view_detail;
    using Group = TableEdits::BorderGroup;
    const Tables tables = selection();
    const auto info = tables.infoNode();
    // Gives an empty result without a table, so the rows below need no further check for one.
    const auto first = [&info](Group kind) { return info ? TableEdits::firstSide(*info, kind) : std::nullopt; };
    // The first side of the whole selection stands for all of them in the style, width and colour
    // rows, although their setters write to every side.
    const std::optional<LvTableBorderSide> all = first(Group::all);

    auto *style = rows.row<EditRowGroup>(QStringLiteral("style_width"));
    EditRows &parts = style->rows();
    parts.begin();
    parts.row<EditLineType>(QStringLiteral("style"), 0, 1)
        ->configure({all ? _lineTypeIndex(all->type) : 1, [tables](int index) { TableEdits::setBorderType(tables, index); },
                     false});
    // Without a side the box shows the minimum width, which lies within its limits. The commit
    // callback looks up the side again and uses the same fallback.
    EditNumberBoxArgs width = box(
        osTr(QStringLiteral("shape_thickness")), all ? all->width : MvTableAdapter::minBorderWidth, tables,
        [tables](Value v) { TableEdits::setBorderWidth(tables, v); },
        [tables] {
            const auto node = tables.alive().infoNode();
            const auto side = node ? TableEdits::firstSide(*node, Group::all) : std::nullopt;
            return side ? side->width : MvTableAdapter::minBorderWidth;
        });
    width.minimum = MvTableAdapter::minBorderWidth;
    width.maximum = MvTableAdapter::maxBorderWidth;
    width.unit = QStringLiteral("pt");
    parts.row<EditNumberBox>(QStringLiteral("width"), kColumnGap, 1)->configure(width);
    parts.end();

    rows.row<EditLabelTitle>(QStringLiteral("general_show"), kRowGap, 0, [] {
        return new EditLabelTitle(osTr(QStringLiteral("general_show")));
    });

    // The horizontal toggles in a column left of the preview, the vertical ones in a row under it.
    auto *frame = rows.row<QWidget>(fresh(QStringLiteral("preview")), 8);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(8);
    // `sides` is used only to build the button. The callback keeps the group kind and the drawn
    // state instead of the pointers, and TableEdits resolves the group again when tapped.
    const auto toggle = [&](Group kind, const char *image) {
        std::vector<LvTableBorderSide *> sides = info ? TableEdits::group(*info, kind) : std::vector<LvTableBorderSide *>();
        const bool drawn = !sides.empty() && sides.front()->draw;
        return _buildBorderButton(sides, QString::fromLatin1(image),
                                  [tables, kind, drawn] { TableEdits::toggleBorder(tables, kind, drawn); });
    };
    // The stretches spread the three toggles over the height of the preview, placing them about
    // level with the lines they switch.
    auto *left = new QVBoxLayout;
    left->addWidget(toggle(Group::top, "icon_border_top"));
    left->addStretch(1);
    left->addWidget(toggle(Group::centerHorizontal, "icon_border_middle_horizontal"));
    left->addStretch(1);
    left->addWidget(toggle(Group::bottom, "icon_border_bottom"));
    grid->addLayout(left, 0, 0);
    auto *preview = new TableBorderPreview;
    // Filled by position, so the order must follow the members of Sides: the three horizontal
    // groups, then the three vertical ones.
    preview->setSides({first(Group::top), first(Group::centerHorizontal), first(Group::bottom), first(Group::left),
                       first(Group::centerVertical), first(Group::right)});
    grid->addWidget(preview, 0, 1);
    auto *under = new QHBoxLayout;
    under->addWidget(toggle(Group::left, "icon_border_left"));
    under->addStretch(1);
    under->addWidget(toggle(Group::centerVertical, "icon_border_middle_vertical"));
    under->addStretch(1);
    under->addWidget(toggle(Group::right, "icon_border_right"));
    // Column 1 holds both the preview and this row, so the vertical toggles line up under the
    // preview.
    grid->addLayout(under, 1, 1);
    // Column 2 is empty and takes the spare width, which keeps the toggles and the fixed-size
    // preview together.
    grid->setColumnStretch(2, 1);

    // Shows the first side's colour, or black without one; a chosen colour goes to every side in
    // the selection, drawn or not.
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({all ? all->color : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [tables](const QColor &color) { TableEdits::setBorderColor(tables, color); }, !all});
}
