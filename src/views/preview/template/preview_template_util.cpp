#include "views/preview/template/preview_template_util.h"

#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_print_road.h"

void PreviewTemplateUtil::loadConfig(const TemplateBean &bean)
{
    templateBean = bean;
    label_ = LabelTemplateStorage::read(bean.editJsonString.value_or(QByteArray())).storage;
    redBlack = bean.hasRed;
    loadPrinter();
}

QSizeF PreviewTemplateUtil::labelSize() const
{
    return {templateBean.width, templateBean.height};
}

void PreviewTemplateUtil::onSend()
{
    if (!readyToPrint())
        return;
    printChecked([this] {
        PreviewPrintRoad::current().printTemplate(copiesToPrint(), mirror, direction, redBlackFlag(), templateBean);
        dismissPreviewTemplateDialog();
    });
}
