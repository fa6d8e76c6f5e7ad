/*
 * Pages through labels already filled from data rows and chooses how a send prints them: as a
 * single template, as one row, or as a span of rows. Pages are 1-based while rows is indexed from
 * 0, so each crossing between them subtracts one.
 */
#include "views/preview/template/excel/preview_template_excel_util.h"

#include "print/parallel_print_check.h"
#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_print_road.h"

#include <nlohmann/json.hpp>

// rows and current are set before loadLabel(), because count() and shownLabel() read them.
void PreviewTemplateExcelUtil::loadConfig(const TemplateBean &bean, int firstRow,
                                          const QList<LabelTemplateStoragePtr> &list)
{
    rows = list;
    current = firstRow;
    loadLabel(bean);
}

QFuture<void> PreviewTemplateExcelUtil::getTemplateImage(int index)
{
    // value() yields a null label for an index outside the list, where at() would assert.
    return showRendered(rows.value(index), std::nullopt);
}

void PreviewTemplateExcelUtil::printOne(int index, int copiesCount)
{
    printRendered(rows.value(index), std::nullopt, copiesCount);
}

QFuture<LabelPrintTally> PreviewTemplateExcelUtil::printTally()
{
    // The rows are the preview's own and are not edited here: the check reads them as they are.
    if (rows.size() == 1 || range == 1)
        return ParallelPrintCheck::tally({rows.value(rows.size() == 1 ? 0 : current - 1)});
    const auto [first, last] = printSpan(count());
    // Both ends are included: a span of 3 to 5 takes three rows starting at index 2.
    return ParallelPrintCheck::tally(rows.mid(first - 1, last - first + 1));
}

void PreviewTemplateExcelUtil::onSend()
{
    if (!readyToPrint())
        return;
    printChecked([this] {
        const int copiesCount = copiesToPrint();
        PreviewPrintRoad &road = PreviewPrintRoad::current();
        if (rows.size() == 1) {
            road.printTemplate(copiesCount, mirror, direction, redBlackFlag(), templateBean);
        } else if (range == 1) {
            printOne(current - 1, copiesCount);
        } else {
            const auto [first, last] = printSpan(count());
            // A span such as 4 to 4 prints like the current-page choice, through printOne() with
            // index 3.
            if (first == last)
                printOne(first - 1, copiesCount);
            else
                road.printTemplateExcel(collate, copiesCount, mirror, direction, redBlackFlag(), templateBean,
                                        rows.mid(first - 1, last - first + 1));
        }
        // Reached only when the print runs, so cancelling the question leaves the preview open.
        dismissPreviewTemplateExcelDialog();
    });
}
