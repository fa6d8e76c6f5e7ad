#include "views/preview/template/preview_label_render.h"

#include "app/utils/app_limit.h"
#include "label_document/mivora_json.h"
#include "views/preview/preview_print_road.h"

#include <QCoreApplication>

PreviewLabelRender PreviewLabelRender::of(const QSizeF &sizeMm)
{
    return {double(AppLimit::templateImageRatio(sizeMm)), AppLimit::templateImageRadius(sizeMm)};
}

QFuture<std::optional<QByteArray>> PreviewLabelRender::shown(const LabelDocumentInput &document,
                                                             std::optional<int> serialIndex) const
{
    return MivoraJson::toImageBackgroundImage(document, pixelsPerMm, cornerRadius, serialIndex)
        .then([](const InfiniteDrawImageResult &result) { return result.pngBytes; });
}

QFuture<bool> PreviewLabelRender::printOne(const LabelDocumentInput &document, std::optional<int> serialIndex, int copies,
                                  int mirror, int direction, bool redBlack, const TemplateBean &templateBean) const
{
    // The preview closes right after this; the render and the print go on without it.
    return MivoraJson::toImageBackgroundColor(document, pixelsPerMm, DrawImageNodeKeepColor::all, serialIndex)
        .then(QCoreApplication::instance(), [=](const InfiniteDrawImageResult &result) {
            if (!result.pngBytes)
                return false;
            TemplateBean copy = templateBean.copyNew();
            copy.printData = result.pngBytes;
            PreviewPrintRoad::current().printTemplate(copies, mirror, direction, redBlack, copy);
            return true;
        });
}
