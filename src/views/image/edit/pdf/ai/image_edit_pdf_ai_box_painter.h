// Draws the content blocks the automatic split found as dashed boxes over the page image as it is painted.
#pragma once

#include "print/home_pdf_bean.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

class ImageEditPdfAiBoxPainter {
public:
    static constexpr double kDash = 2;
    static constexpr double kGap = 2;
    static constexpr double kStrokeWidth = 1;

    explicit ImageEditPdfAiBoxPainter(const PdfImageUtilSquareArg &offsets) : offsets_(offsets) {}

    // The blocks scaled from pixels of the detected image to a painted size.
    QList<QRectF> boxes(const QSizeF &painted) const;
    // Paints over an image painted at (0, 0) in the given size.
    void paint(QPainter &painter, const QSizeF &painted) const;

private:
    PdfImageUtilSquareArg offsets_;
};
