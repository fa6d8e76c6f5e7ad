#include "views/preview/template/preview_label_util.h"

void PreviewLabelUtil::loadLabel(const TemplateBean &bean)
{
    templateBean = bean;
    shownImage = bean.editCoverData;
    render = PreviewLabelRender::of(labelSize());
    redBlack = bean.hasRed;
    loadPrinter();
}

QSizeF PreviewLabelUtil::labelSize() const
{
    return {templateBean.width, templateBean.height};
}

void PreviewLabelUtil::showPage()
{
    getTemplateImage(current - 1).then(this, [this] { rebuild(); });
}

QFuture<void> PreviewLabelUtil::showRendered(const LabelDocumentInput &document, std::optional<int> serialIndex)
{
    return render.shown(document, serialIndex).then(this, [this](const std::optional<QByteArray> &image) {
        if (image)
            shownImage = image;
    });
}

void PreviewLabelUtil::printRendered(const LabelDocumentInput &document, std::optional<int> serialIndex,
                                     int copiesCount)
{
    printing = render.printOne(document, serialIndex, copiesCount, mirror, direction, redBlackFlag(), templateBean);
}
