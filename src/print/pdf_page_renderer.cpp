#include "print/pdf_page_renderer.h"

#include "print/pdf_image_util.h"
#include "print/pdf_structure_check.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

PdfPageRenderer::PdfPageRenderer() = default;

PdfPageRenderer::~PdfPageRenderer()
{
    close();
}

bool PdfPageRenderer::open(const QByteArray &bytes)
{
    close();
    // The library hangs on a page tree that loops and runs out of memory on a stream bomb instead of failing.
    if (QString refusal = PdfStructureCheck::check(bytes); !refusal.isEmpty()) {
        error_ = std::move(refusal);
        return false;
    }
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(bytes);
    buffer_->open(QIODevice::ReadOnly);
    document_ = std::make_unique<QPdfDocument>();
    document_->load(buffer_.get());
    if (document_->status() == QPdfDocument::Status::Ready && document_->pageCount() > 0) {
        error_.clear();
        return true;
    }
    switch (document_->error()) {
    case QPdfDocument::Error::IncorrectPassword:
        error_ = QStringLiteral("The PDF file is protected by a password.");
        break;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        error_ = QStringLiteral("The PDF file is protected in a way that cannot be opened.");
        break;
    default:
        error_ = document_->error() == QPdfDocument::Error::None
                      ? QStringLiteral("The PDF file has no pages.")
                      : QStringLiteral("The file is damaged or is not a PDF file.");
    }
    close();
    return false;
}

void PdfPageRenderer::close()
{
    if (document_)
        document_->close();
    document_.reset();
    buffer_.reset();
}

bool PdfPageRenderer::isOpen() const
{
    return document_ && document_->status() == QPdfDocument::Status::Ready;
}

int PdfPageRenderer::pageCount() const
{
    return isOpen() ? document_->pageCount() : 0;
}

QSizeF PdfPageRenderer::pageImageSize(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    return document_->pagePointSize(page - 1) * kPageScale;
}

std::optional<QImage> PdfPageRenderer::renderPage(int page)
{
    if (!isOpen()) {
        error_ = QStringLiteral("No PDF file is open.");
        return std::nullopt;
    }
    if (page < 1 || page > pageCount()) {
        error_ = QStringLiteral("The PDF file has no page %1.").arg(page);
        return std::nullopt;
    }
    // Checked before anything becomes an int: a page's points are the file's to choose.
    const QSizeF exact = pageImageSize(page);
    const auto pixels = [](double side) { return QString::number(std::floor(side), 'f', 0); };
    if (!(exact.width() >= 1 && exact.height() >= 1) || !(exact.width() * exact.height() <= double(PdfImageUtil::kMaxPagePixels))) {
        error_ = QStringLiteral("Page %1 is too large to print as labels: it would be %2 x %3 pixels, at most %4 million.")
                      .arg(page)
                      .arg(pixels(exact.width()), pixels(exact.height()))
                      .arg(PdfImageUtil::kMaxPagePixels / 1'000'000);
        return std::nullopt;
    }
    const QSize size(int(exact.width()), int(exact.height()));
    QImage rendered = document_->render(page - 1, size);
    if (rendered.isNull()) {
        error_ = QStringLiteral("Page %1 could not be rendered.").arg(page);
        return std::nullopt;
    }
    return onWhite(std::move(rendered));
}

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

std::optional<QByteArray> PdfPageRenderer::getPdfPageImage(int page)
{
    const auto image = renderPage(page);
    if (!image)
        return std::nullopt;
    return PdfImageUtil::covertImage(*image);
}
