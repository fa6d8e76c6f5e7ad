#include "views/preview/template/serial/preview_template_serial_util.h"

#include "print/parallel_print_check.h"
#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_number_rules.h"
#include "views/preview/preview_print_road.h"

#include <nlohmann/json.hpp>

void PreviewTemplateSerialUtil::loadConfig(const TemplateBean &bean)
{
    document = bean.editJsonString.value_or(QByteArray());
    label_ = LabelTemplateStorage::read(document).storage;
    loadLabel(bean);
}

QFuture<void> PreviewTemplateSerialUtil::getTemplateImage(int index)
{
    return showRendered(document, index);
}

void PreviewTemplateSerialUtil::onSerialChange()
{
    current = 1;
    seriesLength = PreviewNumberRules::toInt(serialCount.text());
    from.setText(QStringLiteral("1"));
    // The range's cells take the new length as their bound first: set before it, the last page would be
    // capped at the length before and said to be.
    rebuild();
    to.setText(QString::number(seriesLength));
}

void PreviewTemplateSerialUtil::printOne(int index, int copiesCount)
{
    printRendered(document, index, copiesCount);
}

LabelTemplateStoragePtr PreviewTemplateSerialUtil::labelAt(int index) const
{
    return label_ ? label_->copyWithVariable(nullptr, index, false) : nullptr;
}

QFuture<LabelPrintTally> PreviewTemplateSerialUtil::printTally()
{
    const int countValue = PreviewNumberRules::toInt(serialCount.text());
    if (countValue == 1 || range == 1)
        return ParallelPrintCheck::tally({labelAt(countValue == 1 ? 0 : current - 1)});
    const auto [first, last] = printSpan(countValue);
    // The series is numbered from a copy the check alone holds, whatever the preview loads meanwhile.
    const LabelTemplateStoragePtr series = label_ ? label_->copy(false) : nullptr;
    return ParallelPrintCheck::tally(last - first + 1, [series, first = first](int i) {
        return series ? series->copyWithVariable(nullptr, first - 1 + i, false) : nullptr;
    });
}

void PreviewTemplateSerialUtil::onSend()
{
    if (!readyToPrint())
        return;
    // A count still being typed is corrected as its cell would on leaving it, and the series follows.
    const QString checkedCount = PreviewNumberRules::checkInput(serialCount.text());
    if (checkedCount != serialCount.text()) {
        serialCount.setText(checkedCount);
        onSerialChange();
    }
    printChecked([this] {
        const int copiesCount = copiesToPrint();
        const int countValue = PreviewNumberRules::toInt(serialCount.text());
        PreviewPrintRoad &road = PreviewPrintRoad::current();
        if (countValue == 1) {
            road.printTemplate(copiesCount, mirror, direction, redBlackFlag(), templateBean);
        } else if (range == 1) {
            printOne(current - 1, copiesCount);
        } else {
            const auto [first, last] = printSpan(countValue);
            if (first == last)
                printOne(first - 1, copiesCount);
            else
                road.printTemplateSerial(collate, copiesCount, last, mirror, direction, redBlackFlag(), first,
                                         templateBean);
        }
        // The keep-awake lock belongs to the job just started, which ends it; closing leaves it alone.
        dismissPreviewTemplateSerialDialog();
    });
}
