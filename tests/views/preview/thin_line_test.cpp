// A line as thin as the printer's dots (0.2 mm) stays visible where a label is shown smaller than drawn:
// in its cover as the template lists fit it, and in the print preview's picture.
#include "print/new_template_image.h"
#include "support/wait_until.h"
#include "views/preview/preview_image_bar.h"
#include "views/template/subview/template_cover_cache.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr double kPointsPerMm = 3;
// Darker than this, a row of pixels reads as a line on the white label.
constexpr int kSeen = 230;

// A white 50 x 30 mm label with one black horizontal line 0.2 mm thick across it, 14 mm from the top.
QByteArray thinLineLabel()
{
    const double thickness = 0.2 * kPointsPerMm;
    Json line = Json::parse(R"({"quarter_turns": null, "label": null, "allow_resize": true, "allow_move": true,
        "clip_behavior": "none", "ratio_box": false, "value": null, "lock": false, "id": "l1", "angle": 0.0,
        "version": "004", "device": "windows", "code": "line", "color": 4278190080, "refkey": null, "serial": null,
        "variable": null, "var_value": null, "is_link_variable": false, "type": "solidLine",
        "dotted_line_style": null, "dotted_line_point_style": null, "dotted_line_one_point_style": null,
        "dotted_line_two_point_style": null, "max_size": null, "orientation": "horizontal"})");
    line["size"] = {{"width", 44 * kPointsPerMm}, {"height", 3.0}};
    line["offset"] = {{"x", 3 * kPointsPerMm}, {"y", 14 * kPointsPerMm}};
    line["width"] = 44 * kPointsPerMm;
    line["height"] = 3.0;
    line["thickness"] = thickness;
    const Json label = {{"schema",
                         {{"size", {{"width", 50 * kPointsPerMm}, {"height", 30 * kPointsPerMm}}},
                          {"scale", kPointsPerMm},
                          {"background_color", 4294967295u}}},
                        {"templates", Json::array({line})}};
    return QByteArray::fromStdString(label.dump());
}

// The darkest row's mean grey over the picture on white: 255 where nothing shows.
int darkestRow(const QImage &picture)
{
    QImage onWhite(picture.size(), QImage::Format_ARGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, picture);
    painter.end();
    int darkest = 255;
    for (int y = 0; y < onWhite.height(); ++y) {
        int sum = 0;
        // The middle half of the row, where the line runs.
        const int from = onWhite.width() / 4, to = onWhite.width() * 3 / 4;
        for (int x = from; x < to; ++x)
            sum += qGray(onWhite.pixel(x, y));
        darkest = std::min(darkest, sum / std::max(1, to - from));
    }
    return darkest;
}

QByteArray renderedCover()
{
    QFuture<TemplateCropBean> cover = NewTemplateImage::templateImage(thinLineLabel(), QSizeF(50, 30), true);
    EXPECT_TRUE(waitUntil([&] { return cover.isFinished(); }));
    const TemplateCropBean crop = cover.result();
    EXPECT_TRUE(crop.coverData.has_value());
    return crop.coverData.value_or(QByteArray());
}

} // namespace

TEST(ThinLine, CoverFittedToAListCellKeepsTheLine)
{
    const QByteArray cover = renderedCover();
    const QImage whole = QImage::fromData(cover);
    ASSERT_FALSE(whole.isNull());
    EXPECT_LT(darkestRow(whole), 128) << "the cover itself draws the line";
    // The grid's and the list's cells, and a size between them that divides the picture unevenly.
    for (const QSize box : {QSize(160, 96), QSize(120, 72), QSize(73, 44)}) {
        const QImage fitted = TemplateCoverCache::decodeFitted(cover, box);
        ASSERT_FALSE(fitted.isNull());
        EXPECT_LT(darkestRow(fitted), kSeen) << box.width() << " x " << box.height();
    }
}

TEST(ThinLine, PrintPreviewPictureShownSmallKeepsTheLine)
{
    QFuture<TemplateCropBean> print = NewTemplateImage::templateImage(thinLineLabel(), QSizeF(50, 30), true);
    ASSERT_TRUE(waitUntil([&] { return print.isFinished(); }));
    const std::optional<QByteArray> picture = print.result().printData;
    ASSERT_TRUE(picture.has_value());
    // Viewers of several sizes, each shrinking the picture by another uneven factor.
    for (const QSize viewer : {QSize(200, 150), QSize(170, 130), QSize(131, 100)}) {
        PreviewImageBar bar(0, picture, 0, 0, nullptr);
        bar.setMinimumSize(0, 0);
        bar.setFixedSize(viewer);
        const QImage shown = bar.grab().toImage();
        EXPECT_LT(darkestRow(shown), kSeen) << viewer.width() << " x " << viewer.height();
    }
}
