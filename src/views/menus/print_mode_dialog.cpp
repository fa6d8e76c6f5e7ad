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
    const int width = menu_support::widthByLanguage();
    QVBoxLayout *column = menu_support::menuColumn(this, width, kPadding);
    const auto add = [&](const char *key, int mode) {
        auto *row = menu_support::menuRow(DesignTranslation::tr(QString::fromLatin1(key)), width - 2 * kPadding,
                                          kRowPadding, [mode] { dismissPrintModeDialog(mode); });
        rows_ << row;
        column->addWidget(row);
    };
    add("dialog_print_current", kPrintCurrent);
    add("print_fill", kFillPrint);
}
