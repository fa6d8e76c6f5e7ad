#include "print/pdf_page_document.h"

#include "async/handed_back.h"

#include <QDebug>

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

PdfRendererDocument::PdfRendererDocument(PdfPageRenderer opened) : file_(opened)
{
    renderers_->idle.push_back(std::move(opened));
}

PdfRendererDocument::~PdfRendererDocument()
{
    endIdleRenderers();
}

QFuture<std::optional<QByteArray>> PdfRendererDocument::render(int page)
{
    if (*closed_)
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    return runHandedBack([file = file_, renderers = renderers_, page, closed = closed_]() -> std::optional<QByteArray> {
        if (*closed)
            return std::nullopt;
        PdfPageRenderer renderer = file;
        {
            const std::lock_guard held(renderers->lock);
            if (!renderers->idle.empty()) {
                renderer = std::move(renderers->idle.back());
                renderers->idle.pop_back();
            }
        }
        auto image = renderer.getPdfPageImage(page);
        if (!image)
            qWarning().noquote() << "PDF page" << page << "did not render:" << renderer.error();
        if (*closed)
            return std::nullopt;
        const std::lock_guard held(renderers->lock);
        renderers->idle.push_back(std::move(renderer));
        return image;
    });
}

void PdfRendererDocument::close()
{
    *closed_ = true;
    endIdleRenderers();
}

void PdfRendererDocument::endIdleRenderers()
{
    std::vector<PdfPageRenderer> ending;
    {
        const std::lock_guard held(renderers_->lock);
        ending.swap(renderers_->idle);
    }
    if (!ending.empty())
        letGoOnPool(QThreadPool::globalInstance(), std::move(ending));
}
