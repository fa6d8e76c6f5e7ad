/*
 * Draws a row of labels scaled to the panel, with a ring around the row and dimension lines for
 * the first label. setPreview() stores the data, keeps one child image widget per column when
 * there is a background image, and asks for a repaint. Painting and image placement both take
 * their rectangles from cellRects(), which builds on cellSize() and rowRect(), so the images and
 * the painted shapes stay aligned. The numbers written at the lines are the field texts, not the
 * scaled sizes.
 */
#include "views/template/custom/template_custom_right_bar.h"

#include "app/utils/app_color.h"
#include "app/utils/app_limit.h"
#include "app/utils/unit_util.h"
#include "design/bn_network_local_image.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr QRgb kPanelColor = 0xFFF5F6F7;
constexpr QRgb kRingColor = 0xFFE1EAFF;
constexpr QRgb kDimensionColor = 0xFF3370FF;
constexpr QRgb kCellBorderColor = 0xFFDEE0E3;
constexpr double kColumnsReserve = 100;
constexpr double kCellRadius = 4;
constexpr double kPanelRadius = 8;
constexpr double kDimensionBand = 28;
constexpr double kTick = 4;

// Width left for the labels themselves once the reserve and the gaps are taken off: for 3 columns,
// 360 - (100 + 2 * 6) = 248.
double available(int columns)
{
    return TemplateCustomRightBar::kWidth - (kColumnsReserve + (columns - 1) * TemplateCustomRightBar::kCellGap);
}

} // namespace

QSizeF TemplateCustomRightBar::cellSize(qint64 type, double width, double height, int columns)
{
    const int n = std::max(columns, 1);
    // A circle needs no width or height. One is drawn at 240, and three get floor(248 / 3) = 82
    // each.
    if (type == 1) {
        const double d = n <= 1 ? kMaxCell : std::floor(available(n) / n);
        return {d, d};
    }
    // Guards the division below; the painter draws no labels for an empty cell.
    if (width <= 0 || height <= 0)
        return {0, 0};
    const double r = width / height;
    const QSizeF fit = AppLimit::fitMaxSize({kMaxCell, kMaxCell}, {width, height});
    const double avail = available(n);
    double w = 0;
    double h = 0;
    if (n <= 1) {
        w = fit.width();
        // Wide labels, and tall ones that would overflow the row, share the available width. At 50
        // × 30 in 3 columns each is 248 / 3 = 82.7 wide and 82.7 / 1.667 = 49.6 high. Tall labels
        // that fit side by side keep the full fitted height instead.
        h = w / r;
    } else if (r >= 1 || n * fit.height() * r > avail) {
        w = avail / n;
        h = w / r;
    } else {
        h = fit.height();
        w = fit.height() * r;
    }
    // Width is taken again from the capped height, so the label keeps its proportions.
    if (h > fit.height()) {
        h = fit.height();
        w = h * r;
    }
    return {w, h};
}

TemplateCustomRightBar::TemplateCustomRightBar(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
}

void TemplateCustomRightBar::setPreview(const Preview &preview)
{
    // Every refresh of the page comes through here, so the image widgets are kept while the image
    // and the column count are unchanged. This must be compared before preview_ is overwritten.
    const bool sameImage = preview.backgroundImage == preview_.backgroundImage &&
                           preview.backgroundImageData == preview_.backgroundImageData &&
                           preview.columns == preview_.columns && !images_.isEmpty();
    preview_ = preview;
    if (!sameImage) {
        // The list holds QPointers: an image already destroyed reads as null, and deleting null
        // does nothing.
        for (const auto &image : images_)
            delete image.data();
        images_.clear();
        const bool hasImage = !preview.backgroundImage.isEmpty() || preview.backgroundImageData;
        for (int i = 0; hasImage && i < std::max(preview.columns, 1); ++i) {
            auto *image = new BNNetworkLocalImage(preview.backgroundImage, preview.backgroundImageData,
                                                  Qt::AlignCenter, this);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A child made after its parent is on screen stays hidden until it is shown.
            image->show();
            images_ << image;
        }
    }
    placeImages();
    update();
}

QRectF TemplateCustomRightBar::rowRect() const
{
    const QSizeF cell = cellSize(preview_.type, preview_.width, preview_.height, preview_.columns);
    const int n = std::max(preview_.columns, 1);
    // n labels have n - 1 gaps between them, and the ring is not part of the row. For one cell of
    // 240 × 144 the group is 240 + 28 + 28 = 296 wide, so in a 360 px panel the row starts at 32 +
    // 28 + 14 = 74.
    const QSizeF row(n * cell.width() + (n - 1) * kCellGap, cell.height());
    // The dimension bands sit above and left of the framed row; the whole group is centred.
    const QSizeF group(row.width() + 2 * kRing + kDimensionBand, row.height() + 2 * kRing + kDimensionBand);
    const QPointF origin((width() - group.width()) / 2 + kDimensionBand + kRing,
                         (height() - group.height()) / 2 + kDimensionBand + kRing);
    return {origin, row};
}

QList<QRectF> TemplateCustomRightBar::cellRects() const
{
    const QSizeF cell = cellSize(preview_.type, preview_.width, preview_.height, preview_.columns);
    const QRectF row = rowRect();
    QList<QRectF> rects;
    for (int i = 0; i < std::max(preview_.columns, 1); ++i)
        rects << QRectF(row.left() + i * (cell.width() + kCellGap), row.top(), cell.width(), cell.height());
    return rects;
}

void TemplateCustomRightBar::placeImages()
{
    const QList<QRectF> rects = cellRects();
    for (int i = 0; i < images_.size() && i < rects.size(); ++i)
        if (images_.at(i))
            images_.at(i)->setGeometry(rects.at(i).toAlignedRect());
}

void TemplateCustomRightBar::resizeEvent(QResizeEvent *)
{
    placeImages();
}

void TemplateCustomRightBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), kPanelRadius, kPanelRadius);
    painter.fillPath(panel, QColor::fromRgba(kPanelColor));

    const QRectF row = rowRect();
    const QList<QRectF> cells = cellRects();
    if (cells.isEmpty() || cells.first().isEmpty())
        return;
    const bool circle = preview_.type == 1;
    const QRectF ring = row.adjusted(-kRing, -kRing, kRing, kRing);
    QPainterPath frame;
    frame.addRoundedRect(ring, kRing, kRing);
    painter.fillPath(frame, QColor::fromRgba(kRingColor));

    // A colour text that cannot be read is drawn as opaque white.
    const QColor fill = QColor::fromRgba(AppColor::tryColorHex(preview_.backgroundColor).value_or(0xFFFFFFFF));
    for (const QRectF &cell : cells) {
        QPainterPath shape;
        if (circle)
            shape.addEllipse(cell);
        else
            shape.addRoundedRect(cell, kCellRadius, kCellRadius);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(QColor::fromRgba(kCellBorderColor), 1));
        painter.drawPath(shape);
    }

    // Dimension lines of one label: its width above the frame, its height left of it, turned a quarter.
    const QRectF first = cells.first();
    const QString unit = UnitUtil::localName();
    // A circle shows its diameter on both lines.
    const QString widthText = (circle ? preview_.diameterText : preview_.widthText) + unit;
    const QString heightText = (circle ? preview_.diameterText : preview_.heightText) + unit;
    painter.setPen(QPen(QColor::fromRgba(kDimensionColor), 1));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const double lineY = ring.top() - 6;
    painter.drawLine(QPointF(first.left(), lineY), QPointF(first.right(), lineY));
    painter.drawLine(QPointF(first.left(), lineY - kTick), QPointF(first.left(), lineY + kTick));
    painter.drawLine(QPointF(first.right(), lineY - kTick), QPointF(first.right(), lineY + kTick));
    // The text box reaches 40 px past each end of the line, which gives a narrow label room for
    // its text. It ends 4 px above the line.
    painter.drawText(QRectF(first.left() - 40, lineY - kDimensionBand + 4, first.width() + 80, kDimensionBand - 8),
                     Qt::AlignHCenter | Qt::AlignBottom, widthText);
    const double lineX = ring.left() - 6;
    painter.drawLine(QPointF(lineX, first.top()), QPointF(lineX, first.bottom()));
    painter.drawLine(QPointF(lineX - kTick, first.top()), QPointF(lineX + kTick, first.top()));
    painter.drawLine(QPointF(lineX - kTick, first.bottom()), QPointF(lineX + kTick, first.bottom()));
    painter.save();
    painter.translate(lineX - 4, first.center().y());
    // After the quarter turn the text runs downwards and the painter's y axis points left. The box
    // therefore grows away from the line, and its x range is centred on the label's middle.
    painter.rotate(90);
    painter.drawText(QRectF(-first.height() / 2 - 40, 0, first.height() + 80, kDimensionBand - 8),
                     Qt::AlignHCenter | Qt::AlignTop, heightText);
    painter.restore();
}
