// Real fixture PDFs behind a script that can hold renders from a page on until released, or make pages
// fail, so tests see the PDF page while its background pass is at a known page.
#pragma once

#include "print/pdf_page_document.h"
#include "views/home/pdf/page/pdf_page_util.h"

#include <QFile>
#include <QFutureWatcher>
#include <QList>
#include <QPromise>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>

struct PdfDocumentScript {
    // Renders of this page and later wait for release(); 0 holds nothing.
    int holdFrom = 0;
    QSet<int> failPages;
    // Pages asked for, in order.
    QList<int> asked;
    std::atomic_int opened = 0; // counted on the worker that opens

    void release()
    {
        holdFrom = 0;
        const auto waiting = std::move(held);
        held.clear();
        for (const auto &run : waiting)
            run();
    }
    int heldCount() const { return int(held.size()); }

    QList<std::function<void()>> held;
};

class ScriptedPdfDocument : public PdfPageDocument {
public:
    ScriptedPdfDocument(std::unique_ptr<PdfPageDocument> inner, std::shared_ptr<PdfDocumentScript> script)
        : inner_(std::move(inner)), script_(std::move(script))
    {
    }

    int pageCount() const override { return inner_->pageCount(); }
    bool isClosed() const override { return inner_->isClosed(); }
    void close() override { inner_->close(); }

    QFuture<std::optional<QByteArray>> render(int page) override
    {
        script_->asked << page;
        if (script_->failPages.contains(page))
            return QtFuture::makeReadyFuture(std::optional<QByteArray>());
        if (script_->holdFrom <= 0 || page < script_->holdFrom)
            return inner_->render(page);
        auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
        promise->start();
        // The inner document is asked only on release, so closing it meanwhile gives none as a real one would.
        PdfPageDocument *inner = inner_.get();
        std::weak_ptr<bool> alive = alive_;
        script_->held << [promise, inner, alive, page] {
            if (alive.expired()) {
                promise->addResult(std::optional<QByteArray>());
                promise->finish();
                return;
            }
            // Watched, not continued: a pool thread finishes the inner render.
            auto *watcher = new QFutureWatcher<std::optional<QByteArray>>();
            QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, promise] {
                watcher->deleteLater();
                promise->addResult(watcher->future().isCanceled() ? std::nullopt : watcher->result());
                promise->finish();
            });
            watcher->setFuture(inner->render(page));
        };
        return promise->future();
    }

private:
    std::unique_ptr<PdfPageDocument> inner_;
    std::shared_ptr<PdfDocumentScript> script_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Makes the controller open its PDFs through the script.
inline std::shared_ptr<PdfDocumentScript> scriptDocuments(PdfPageUtil &util)
{
    auto script = std::make_shared<PdfDocumentScript>();
    util.openDocument = [script](const QByteArray &bytes, QString *error) -> std::unique_ptr<PdfPageDocument> {
        auto inner = PdfRendererDocument::open(bytes, error);
        if (!inner)
            return nullptr;
        ++script->opened;
        return std::make_unique<ScriptedPdfDocument>(std::move(inner), script);
    };
    return script;
}

// A fixture PDF's bytes: tests/fixtures/pdf/<name>.
inline QByteArray fixturePdf(const QString &name)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/pdf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
