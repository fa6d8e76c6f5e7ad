/*
 * Builds a two-row menu whose rows each close the dialog with a mode number as the answer. Both
 * titles are measured before any row is made, so the rows share one width.
 */
#include "views/menus/print_mode_dialog.h"

#include "design/design_translation.h"
#include "views/dialog/dialog_registry.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/menu_support.h"

#include <QVBoxLayout>

namespace {

constexpr int kPadding = 8;
constexpr int kRowPadding = 8;

} // namespace

PrintModeDialog::PrintModeDialog(QWidget *parent) : QWidget(parent)
{
    const QString current = DesignTranslation::tr(QStringLiteral("dialog_print_current"));
    const QString fill = DesignTranslation::tr(QStringLiteral("print_fill"));
    // The language's width, or wider where a title would not fit it.
    const int inner =
        menu_support::rowsWidth(menu_support::widthByLanguage() - 2 * kPadding, {current, fill}, kRowPadding);
    // inner is the width of a row alone; the column adds 8 pixels on each side, hence inner + 16
    // for the whole menu.
    QVBoxLayout *column = menu_support::menuColumn(this, inner + 2 * kPadding, kPadding);
    const auto add = [&](const QString &title, int mode) {
        // mode is captured by value because the click comes long after add has returned.
        auto *row = menu_support::menuRow(title, inner, kRowPadding, [mode] { dismissPrintModeDialog(mode); });
        rows_ << row;
        column->addWidget(row);
    };
    add(current, kPrintCurrent);
    add(fill, kFillPrint);
}
