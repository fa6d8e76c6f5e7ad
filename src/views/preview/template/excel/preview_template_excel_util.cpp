#include "views/preview/template/excel/preview_template_excel_util.h"

#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_print_road.h"

void PreviewTemplateExcelUtil::loadConfig(const TemplateBean &bean, int firstRow,
                                          const QList<LabelTemplateStoragePtr> &list)
{
    templateBean = bean;
    shownImage = bean.editCoverData;
    rows = list;
    current = firstRow;
    render = PreviewLabelRender::of(labelSize());
    redBlack = bean.hasRed;
    loadPrinter();
}

QSizeF PreviewTemplateExcelUtil::labelSize() const
{
    return {templateBean.width, templateBean.height};
}

QFuture<void> PreviewTemplateExcelUtil::getTemplateImage(int index)
{
    return render.shown(rows.value(index)).then(this, [this](const std::optional<QByteArray> &image) {
        if (image)
            shownImage = image;
    });
}

void PreviewTemplateExcelUtil::showPage()
{
    getTemplateImage(current - 1).then(this, [this] { rebuild(); });
}

void PreviewTemplateExcelUtil::printOne(int index, int copiesCount)
{
    render.printOne(rows.value(index), std::nullopt, copiesCount, mirror, direction, redBlackFlag(), templateBean);
}

void PreviewTemplateExcelUtil::onSend()
{
    if (!readyToPrint())
        return;
    const int copiesCount = copiesToPrint();
    PreviewPrintRoad &road = PreviewPrintRoad::current();
    if (rows.size() == 1) {
        road.printTemplate(copiesCount, mirror, direction, redBlackFlag(), templateBean);
    } else if (range == 1) {
        printOne(current - 1, copiesCount);
    } else {
        const auto [first, last] = printSpan(count());
        if (first == last)
            printOne(first - 1, copiesCount);
        else
            road.printTemplateExcel(collate, copiesCount, mirror, direction, templateBean,
                                    rows.mid(first - 1, last - first + 1));
    }
    dismissPreviewTemplateExcelDialog();
}
