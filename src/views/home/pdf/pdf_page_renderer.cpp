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
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = std::make_unique<QPdfDocument>();
    m_document->load(m_buffer.get());
    if (m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0) {
        m_error.clear();
        return true;
    }
    switch (m_document->error()) {
    case QPdfDocument::Error::IncorrectPassword:
        m_error = QStringLiteral("The PDF file is protected by a password.");
        break;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        m_error = QStringLiteral("The PDF file is protected in a way that cannot be opened.");
        break;
    default:
        m_error = m_document->error() == QPdfDocument::Error::None
                      ? QStringLiteral("The PDF file has no pages.")
                      : QStringLiteral("The file is damaged or is not a PDF file.");
    }
    close();
    return false;
}

void PdfPageRenderer::close()
{
    if (m_document)
        m_document->close();
    m_document.reset();
    m_buffer.reset();
}

bool PdfPageRenderer::isOpen() const
{
    return m_document && m_document->status() == QPdfDocument::Status::Ready;
}

int PdfPageRenderer::pageCount() const
{
    return isOpen() ? m_document->pageCount() : 0;
}

QSize PdfPageRenderer::pageImageSize(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const QSizeF points = m_document->pagePointSize(page - 1);
    return QSize(int(points.width() * kPageScale), int(points.height() * kPageScale));
}

std::optional<QImage> PdfPageRenderer::renderPage(int page)
{
    if (!isOpen()) {
        m_error = QStringLiteral("No PDF file is open.");
        return std::nullopt;
    }
    const QSize size = pageImageSize(page);
    if (size.isEmpty()) {
        m_error = QStringLiteral("The PDF file has no page %1.").arg(page);
        return std::nullopt;
    }
    if (qint64(size.width()) * size.height() > kMaxPixels) {
        m_error = QStringLiteral("Page %1 is too large to print as labels: %2 x %3 pixels, at most %4 million.")
                      .arg(page).arg(size.width()).arg(size.height()).arg(kMaxPixels / 1'000'000);
        return std::nullopt;
    }
    const QImage rendered = m_document->render(page - 1, size);
    if (rendered.isNull()) {
        m_error = QStringLiteral("Page %1 could not be rendered.").arg(page);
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
