#include "print/pdf_page_renderer.h"

#include "print/pdf_image_util.h"

#include <QPainter>

#include <cmath>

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
