#include "plugins/printer/printer_manager.h"

#include "app/utils/catalogues.h"
#include "plugins/printer/dot_scaler.h"
#include "print/pdf_image_util.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

bool turnedSideways(int quarterTurns)
{
    return quarterTurns % 2 != 0;
}

// Whether the page holds what it prints: its drawing, or its layers in two colours, else its picture.
bool hasImages(const PrintBean &page, bool redBlack)
{
    if (page.drawing)
        return true;
    return redBlack ? page.redImage && page.blackImage : !page.pageImage.isNull();
}

// The page's picture or one of its layers, at exactly width x height dots, turned and mirrored: a drawing is
// drawn at those dots, a picture scaled to them. A drawing that could not be drawn sets `missing`: the label
// has no picture, as a row whose render failed has none.
std::optional<QImage> preparedLayer(const PrintBean &page, LabelDrawing::Layer layer, int width, int height, int mirror,
                                    int quarterTurns, bool *missing = nullptr)
{
    if (page.drawing) {
        if (width <= 0 || height <= 0)
            return std::nullopt;
        const QImage drawn = page.drawing->draw(QSize(width, height), layer);
        if (drawn.size() != QSize(width, height)) {
            if (missing)
                *missing = true;
            return std::nullopt;
        }
        return PrinterManager::handleResizeAndRotate(drawn, width, height, mirror, quarterTurns);
    }
    const std::optional<QImage> &picked = layer == LabelDrawing::Layer::red     ? page.redImage
                                          : layer == LabelDrawing::Layer::black ? page.blackImage
                                                                                : std::optional(page.pageImage);
    if (!picked)
        return std::nullopt;
    return PrinterManager::handleResizeAndRotate(*picked, width, height, mirror, quarterTurns);
}

} // namespace

QList<int> PrinterManager::rowCounts(int labels, int columns)
{
    QList<int> rows;
    if (labels <= 0 || columns <= 0)
        return rows;
    for (int left = labels; left > 0; left -= columns)
        rows.append(std::min(left, columns));
    return rows;
}

PrintDPIBean PrinterManager::resolution(const DeviceConfigBean &config)
{
    bool numeric = false;
    const int value = config.dpi.trimmed().toInt(&numeric);
    if (numeric) {
        for (const PrintDPIBean &entry : Catalogues::resolutions)
            if (entry.value == value)
                return entry;
    }
    throw PrintJobError(QStringLiteral("no printer resolution for dpi \"%1\"").arg(config.dpi).toStdString());
}

QSizeF PrinterManager::headFit(double width, double height, int headMax, int quarterTurns)
{
    if (headMax != 0) {
        if (!turnedSideways(quarterTurns) && width > headMax) {
            height = std::trunc(height / (width / headMax));
            width = headMax;
        } else if (turnedSideways(quarterTurns) && height > headMax) {
            width = std::trunc(width / (height / headMax));
            height = headMax;
        }
    }
    return {width, height};
}

std::optional<QSize> PrinterManager::getFinalWH(const PrintBean &page, const DeviceConfigBean &config,
                                                const PrintDPIBean &dpi, int quarterTurns, bool redBlack)
{
    const QSize image = page.drawing ? page.drawing->size
                                     : (redBlack ? page.redImage.value_or(QImage()) : page.pageImage).size();
    if (image.isEmpty())
        return std::nullopt;
    const QSizeF fitted = headFit(page.width, page.height, config.width_print_head_max, quarterTurns);
    const double width = fitted.width();
    const double height = fitted.height();
    const double d = dpi.dotn;
    const double iw = image.width();
    const double ih = image.height();
    if (iw / (width * d) > ih / (height * d)) {
        const int fw = int(std::round(width * d));
        return QSize(fw, int(std::trunc(ih / (iw / fw))));
    }
    const int fh = int(std::round(height * d));
    return QSize(int(std::trunc(iw / (ih / fh))), fh);
}

std::optional<QImage> PrinterManager::handleResizeAndRotate(const QImage &image, int width, int height, int mirror,
                                                            int quarterTurns)
{
    if (width <= 0 || height <= 0 || image.isNull())
        return std::nullopt;
    // The page commands only threshold the image, so it is scaled as one grey channel.
    QImage prepared = DotScaler::toDots(image, width, height);
    if (quarterTurns % 4 != 0)
        prepared = PdfImageUtil::rotate(prepared, (quarterTurns % 4) * 90);
    if (mirror == 1 || mirror == 2)
        prepared = PdfImageUtil::mirror(prepared, mirror == 2);
    if (prepared.isNull())
        return std::nullopt;
    return prepared;
}

PagePreparation<RenderArg> PrinterManager::generatePrintCommandItem(const DeviceBean &device, const PrintBean &page,
                                                                    int copies, int index, int mirror,
                                                                    int quarterTurns, bool redBlack, int threshold)
{
    const QString failure = QStringLiteral("failure_image");
    const QString failureOfPage = failure + QStringLiteral(":%1").arg(index + 1);
    const DeviceConfigBean &config = device.attribute;
    const PrintDPIBean dpi = resolution(config);
    const int d = dpi.dotn;
    const int margin = int(std::trunc(config.print_content_margin * d));

    const std::optional<QSize> fitted = getFinalWH(page, config, dpi, quarterTurns, redBlack);
    if (!fitted)
        return {std::nullopt, failure};
    const int innerWidth = fitted->width() - 2 * margin;
    const int innerHeight = fitted->height() - 2 * margin;

    RenderArg arg;
    if (!hasImages(page, redBlack))
        return {std::nullopt, failureOfPage};
    using Layer = LabelDrawing::Layer;
    bool missing = false;
    const auto failed = [&] { return PagePreparation<RenderArg>{std::nullopt, missing ? failureOfPage : failure}; };
    if (redBlack) {
        arg.redImage = preparedLayer(page, Layer::red, innerWidth, innerHeight, mirror, quarterTurns, &missing);
        if (!arg.redImage)
            return failed();
        arg.blackImage = preparedLayer(page, Layer::black, innerWidth, innerHeight, mirror, quarterTurns, &missing);
        if (!arg.blackImage)
            return failed();
    } else {
        arg.image = preparedLayer(page, Layer::all, innerWidth, innerHeight, mirror, quarterTurns, &missing);
        if (!arg.image)
            return failed();
    }

    // The image is centred on the page in every turn, so the content margin stays free on both sides.
    // A label wider than the print head is fitted to the head above, so its page is only as wide as the
    // head: centred on the label's full width the image would reach past the head's edge.
    const bool sideways = turnedSideways(quarterTurns);
    double pageWidth = sideways ? page.height : page.width;
    if (config.width_print_head_max != 0)
        pageWidth = std::min(pageWidth, double(config.width_print_head_max));
    const double pageHeight = sideways ? page.width : page.height;
    const int placedWidth = sideways ? innerHeight : innerWidth;
    const int placedHeight = sideways ? innerWidth : innerHeight;
    int x = int(std::floor((pageWidth * d - placedWidth) / 2));
    int y = int(std::floor((pageHeight * d - placedHeight) / 2));
    if (x < 0 || config.esc_location_value == 0)
        x = 0;
    y = std::max(y, 0);

    arg.x = x;
    arg.y = y;
    arg.width = pageWidth;
    arg.height = pageHeight;
    arg.device = device;
    arg.dpi = dpi;
    arg.copies = copies;
    arg.threshold = threshold;
    arg.redBlack = redBlack;
    return {std::move(arg), {}};
}

PagePreparation<ColumnRenderArg> PrinterManager::generatePrintCommandColumn(const DeviceBean &device, int columns,
                                                                            const QList<PrintBean> &row, int count,
                                                                            int mirror, int quarterTurns, double gap,
                                                                            bool redBlack)
{
    const PagePreparation<ColumnRenderArg> failed{std::nullopt, QStringLiteral("failure_image")};
    if (row.isEmpty() || count <= 0)
        return failed;
    const DeviceConfigBean &config = device.attribute;
    const PrintDPIBean dpi = resolution(config);

    ColumnRenderArg arg;
    // One record stands for every label of the row; otherwise each label is its own record.
    const int prepared = row.size() == 1 ? 1 : std::min<int>(count, int(row.size()));
    for (int at = 0; at < prepared; ++at) {
        const PrintBean &page = row[at];
        const std::optional<QSize> fitted = getFinalWH(page, config, dpi, quarterTurns, redBlack);
        if (!fitted)
            return failed;
        const int placed = row.size() == 1 ? count : 1;
        // Two-colour rows carry only their layers; the full-colour image is not needed for them.
        if (!hasImages(page, redBlack))
            return failed;
        using Layer = LabelDrawing::Layer;
        if (redBlack) {
            const auto red = preparedLayer(page, Layer::red, fitted->width(), fitted->height(), mirror, quarterTurns);
            if (!red)
                return failed;
            const auto black = preparedLayer(page, Layer::black, fitted->width(), fitted->height(), mirror,
                                             quarterTurns);
            if (!black)
                return failed;
            for (int copy = 0; copy < placed; ++copy) {
                arg.redImages.append(*red);
                arg.blackImages.append(*black);
            }
        } else {
            const auto image = preparedLayer(page, Layer::all, fitted->width(), fitted->height(), mirror, quarterTurns);
            if (!image)
                return failed;
            for (int copy = 0; copy < placed; ++copy)
                arg.images.append(*image);
        }
    }

    const PrintBean &first = row.first();
    const bool sideways = turnedSideways(quarterTurns);
    arg.itemWidth = sideways ? first.height : first.width;
    arg.height = sideways ? first.width : first.height;
    arg.width = arg.itemWidth * columns + gap * (columns - 1);
    arg.count = count;
    arg.gap = gap;
    arg.device = device;
    arg.dpi = dpi;
    arg.threshold = defaultThreshold;
    arg.redBlack = redBlack;
    return {std::move(arg), {}};
}
