#include "views/preview/pdf/preview_pdf_util.h"

#include "app/utils/app_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/home/pdf/pdf_image_util.h"
#include "views/preview/preview_print_road.h"

namespace {

// The loading overlay for as long as one label's images are being made.
class LoadingShown {
public:
    LoadingShown() { showLoading(); }
    ~LoadingShown() { dismissLoading(); }
    LoadingShown(const LoadingShown &) = delete;
    LoadingShown &operator=(const LoadingShown &) = delete;
};

} // namespace

PreviewPdfUtil::PreviewPdfUtil()
    : makeBitmap([](HomePdfDetailBean &label, const HomePdfSettingBean &settings) {
          return PdfImageUtil::print_pdf_dealImageData(label, settings);
      })
{
}

void PreviewPdfUtil::take(const HomePdfPreviewBean &preview)
{
    file = preview.file;
    settings = preview.setting;
    labels = preview.images;
    from.setText(QStringLiteral("1"));
    to.setText(QString::number(count()));
}

void PreviewPdfUtil::loadData()
{
    AppUtil::printerCanSet().then(this, [this](bool usable) {
        printerUsable = usable;
        needEditPage();
        rebuild();
    });
}

QSizeF PreviewPdfUtil::labelSize() const
{
    return {settings.paperWidth, settings.paperHeight};
}

bool PreviewPdfUtil::makePrintData(HomePdfDetailBean &label)
{
    if (!label.needPrint)
        return true;
    const std::optional<QByteArray> bitmap = makeBitmap(label, settings);
    if (!bitmap)
        return false;
    label.printData = bitmap;
    label.previewData = *bitmap;
    label.needPrint = false;
    return true;
}

void PreviewPdfUtil::needEditPage()
{
    if (current < 1 || current > count())
        return;
    HomePdfDetailBean &label = labels[current - 1];
    if (settings.printIndex == originImageEffect) {
        if (label.needPrint || label.needPreview) {
            LoadingShown loading;
            needEditPage2(label);
        }
        return;
    }
    if (label.needPrint) {
        LoadingShown loading;
        makePrintData(label);
    }
}

void PreviewPdfUtil::needEditPage2(HomePdfDetailBean &label)
{
    if (!makePrintData(label))
        return;
    if (label.needPreview) {
        const QByteArray bitmap = label.printData.value_or(QByteArray());
        label.previewData = PdfImageUtil::threshold(bitmap, previewThreshold).value_or(bitmap);
        label.needPreview = false;
    }
}

std::optional<QByteArray> PreviewPdfUtil::shownImage() const
{
    if (current < 1 || current > count())
        return std::nullopt;
    const HomePdfDetailBean &label = labels[current - 1];
    if (settings.editWaterData)
        return label.previewData;
    if (settings.printIndex == originImageEffect && label.needPreview)
        return label.needShow ? std::nullopt : std::optional(label.showData);
    if (label.needPrint)
        return std::nullopt;
    return label.previewData;
}

void PreviewPdfUtil::showPage()
{
    needEditPage();
    rebuild();
}

void PreviewPdfUtil::onSend()
{
    if (!readyToPrint())
        return;
    const int copiesCount = copiesToPrint();
    QList<HomePdfDetailBean> chosen;
    if (range == 0) {
        chosen = labels;
    } else if (range == 1) {
        chosen = {labels.value(current - 1)};
    } else {
        const auto [first, last] = printSpan(count());
        chosen = labels.mid(first - 1, last - first + 1);
    }
    PreviewPrintRoad::current().printPdf(collate, copiesCount, chosen, mirror, direction, settings, file.name);
    dismissPreviewPdfDialog();
}
