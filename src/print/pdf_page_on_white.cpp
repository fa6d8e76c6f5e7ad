// Compiled into the renderer and into its page-drawing program, which lays each page onto white before
// sending it.
#include "print/pdf_page_renderer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

QImage PdfPageRenderer::onWhite(QImage rendered)
{
    // The renderer leaves the paper transparent; labels print on white. The page goes through one small white
    // band, a few rows at a time, and back into the buffer it was drawn into: QPainter's own blending, so the
    // pixels are those of drawing the page over a white page, without a second page-sized image to allocate,
    // fill and page in.
    if (rendered.format() != QImage::Format_ARGB32)
        rendered = std::move(rendered).convertToFormat(QImage::Format_ARGB32);
    constexpr int kBandRows = 32;
    const int width = rendered.width(), height = rendered.height();
    QImage band(width, std::min(kBandRows, height), QImage::Format_ARGB32);
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        band.fill(Qt::white);
        QPainter painter(&band);
        painter.drawImage(QPoint(0, 0), rendered, QRect(0, top, width, rows));
        painter.end();
        for (int row = 0; row < rows; ++row)
            std::memcpy(rendered.scanLine(top + row), band.constScanLine(row), size_t(width) * sizeof(QRgb));
    }
    return rendered;
}
