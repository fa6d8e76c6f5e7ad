// A PDF file opened for the PDF page: it counts its pages and renders each one off the UI thread, so a long
// file never holds up the window. Tests put in their own documents to hold or fail a page.
#pragma once

#include "print/pdf_page_renderer.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class PdfPageDocument {
public:
    virtual ~PdfPageDocument() = default;

    virtual int pageCount() const = 0;
    // Page (1-based) as encoded image bytes at the renderer's label scale on white; none when the page does
    // not render or the document was closed before it finished. It may end on a worker: it is awaited
    // plainly, never continued (async/handed_back.h).
    virtual QFuture<std::optional<QByteArray>> render(int page) = 0;
    // Any render still running then gives none.
    virtual void close() = 0;
    virtual bool isClosed() const = 0;
};

// The application's document: every render draws its page in a worker thread, through a renderer of the file
// that no other render uses meanwhile. Renderers are kept between renders with the program each started, so
// that pages rendered one after another are drawn by one program that read the file once.
class PdfRendererDocument : public PdfPageDocument {
public:
    // None with `error` telling why when the bytes are not a PDF with pages.
    static std::unique_ptr<PdfPageDocument> open(const QByteArray &bytes, QString *error = nullptr);
    // The programs still kept end on a worker: ending one waits for the system to take it down.
    ~PdfRendererDocument() override;

    int pageCount() const override { return file_.pageCount(); }
    QFuture<std::optional<QByteArray>> render(int page) override;
    void close() override;
    bool isClosed() const override { return *closed_; }

private:
    struct Renderers {
        std::mutex lock;
        std::vector<PdfPageRenderer> idle;
    };

    explicit PdfRendererDocument(PdfPageRenderer opened);
    void endIdleRenderers();

    PdfPageRenderer file_; // the file read, without a program: copied when every kept renderer is in use
    std::shared_ptr<Renderers> renderers_ = std::make_shared<Renderers>();
    std::shared_ptr<std::atomic_bool> closed_ = std::make_shared<std::atomic_bool>(false);
};
