#include "print/pdf_page_document.h"

#include <QtConcurrent/QtConcurrentRun>

std::unique_ptr<PdfPageDocument> PdfRendererDocument::open(const QByteArray &bytes, QString *error)
{
    PdfPageRenderer renderer;
    if (!renderer.open(bytes)) {
        if (error)
            *error = renderer.error();
        return nullptr;
    }
    return std::unique_ptr<PdfPageDocument>(new PdfRendererDocument(std::move(renderer)));
}

PdfRendererDocument::PdfRendererDocument(PdfPageRenderer opened) : opened_(std::move(opened))
{
}

QFuture<std::optional<QByteArray>> PdfRendererDocument::render(int page)
{
    if (*closed_)
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    return QtConcurrent::run([renderer = opened_, page, closed = closed_]() mutable -> std::optional<QByteArray> {
        if (*closed)
            return std::nullopt;
        auto image = renderer.getPdfPageImage(page);
        if (!image)
            qWarning().noquote() << "PDF page" << page << "did not render:" << renderer.error();
        if (*closed)
            return std::nullopt;
        return image;
    });
}

void PdfRendererDocument::close()
{
    *closed_ = true;
}
