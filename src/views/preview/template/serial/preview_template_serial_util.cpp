#include "views/preview/template/serial/preview_template_serial_util.h"

#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_number_rules.h"
#include "views/preview/preview_print_road.h"

void PreviewTemplateSerialUtil::loadConfig(const TemplateBean &bean)
{
    templateBean = bean;
    shownImage = bean.editCoverData;
    document = bean.editJsonString.value_or(QString());
    render = PreviewLabelRender::of(labelSize());
    redBlack = bean.hasRed;
    loadPrinter();
}

QSizeF PreviewTemplateSerialUtil::labelSize() const
{
    return {templateBean.width, templateBean.height};
}

QFuture<void> PreviewTemplateSerialUtil::getTemplateImage(int index)
{
    return render.shown(document.toUtf8(), index).then(this, [this](const std::optional<QByteArray> &image) {
        if (image)
            shownImage = image;
    });
}

void PreviewTemplateSerialUtil::showPage()
{
    getTemplateImage(current - 1).then(this, [this] { rebuild(); });
}

void PreviewTemplateSerialUtil::onSerialChange()
{
    current = 1;
    seriesLength = PreviewNumberRules::toInt(serialCount.text());
    from.setText(QStringLiteral("1"));
    to.setText(QString::number(seriesLength));
    rebuild();
}

void PreviewTemplateSerialUtil::printOne(int index, int copiesCount)
{
    render.printOne(document.toUtf8(), index, copiesCount, mirror, direction, redBlackFlag(), templateBean);
}

void PreviewTemplateSerialUtil::onSend()
{
    if (!readyToPrint())
        return;
    const int copiesCount = copiesToPrint();
    // A count still being typed is corrected as its cell would on leaving it, and the series follows.
    const QString checkedCount = PreviewNumberRules::checkInput(serialCount.text());
    if (checkedCount != serialCount.text()) {
        serialCount.setText(checkedCount);
        onSerialChange();
    }
    const int countValue = PreviewNumberRules::toInt(checkedCount);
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
            road.printTemplateSerial(collate, copiesCount, last, mirror, direction, redBlackFlag(), first, templateBean);
    }
    // The keep-awake lock belongs to the job just started, which ends it; closing leaves it alone.
    dismissPreviewTemplateSerialDialog();
}
