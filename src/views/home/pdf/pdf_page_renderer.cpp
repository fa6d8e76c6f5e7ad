/*
 * Loads a PDF held in memory and turns its pages, numbered from 1, into images on white paper.
 * open() has to succeed before a page can be rendered; renderPage() takes its pixel size from
 * pageImageSize(), and getPdfPageImage() converts what renderPage() returns. When open() or
 * renderPage() fails, the reason is left in error_, which the next successful open() clears.
 */
#include "views/home/pdf/pdf_page_renderer.h"

#include "views/home/pdf/pdf_image_util.h"

#include <QPainter>

PdfPageRenderer::PdfPageRenderer() = default;

PdfPageRenderer::~PdfPageRenderer()
{
    close();
}

bool PdfPageRenderer::open(const QByteArray &bytes)
{
    close();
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
    // Comes after the switch because it destroys document_, whose error() the switch reads; error_
    // is kept for the caller.
    close();
    return false;
}

void PdfPageRenderer::close()
{
    if (document_)
        document_->close();
    // The document goes before the buffer it was loaded from.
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

QSize PdfPageRenderer::pageImageSize(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    // QPdfDocument counts pages from 0, so page 1 here is its page 0. Fractions of a pixel are cut
    // off, not rounded.
    const QSizeF points = document_->pagePointSize(page - 1);
    return QSize(int(points.width() * kPageScale), int(points.height() * kPageScale));
}

std::optional<QImage> PdfPageRenderer::renderPage(int page)
{
    if (!isOpen()) {
        error_ = QStringLiteral("No PDF file is open.");
        return std::nullopt;
    }
    const QSize size = pageImageSize(page);
    // Empty for a page below 1 or past the last one, and for a page whose width or height comes to
    // zero pixels.
    if (size.isEmpty()) {
        error_ = QStringLiteral("The PDF file has no page %1.").arg(page);
        return std::nullopt;
    }
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    // Checked before rendering, so an oversized page costs no bitmap.
    if (qint64(size.width()) * size.height() > kMaxPixels) {
        error_ = QStringLiteral("Page %1 is too large to print as labels: %2 x %3 pixels, at most %4 million.")
                      .arg(page).arg(size.width()).arg(size.height()).arg(kMaxPixels / 1'000'000);
        return std::nullopt;
    }
    const QImage rendered = document_->render(page - 1, size);
    if (rendered.isNull()) {
        error_ = QStringLiteral("Page %1 could not be rendered.").arg(page);
        return std::nullopt;
    }
    // The renderer leaves the paper transparent; labels print on white.
    QImage paper(size, QImage::Format_ARGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, rendered);
    painter.end();
    return paper;
}

std::optional<QByteArray> PdfPageRenderer::getPdfPageImage(int page)
{
    const auto image = renderPage(page);
    if (!image)
        return std::nullopt;
    return PdfImageUtil::covertImage(*image);
}
