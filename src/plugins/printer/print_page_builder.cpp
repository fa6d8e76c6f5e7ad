#include "plugins/printer/print_page_builder.h"

#include "async/future_await.h"
#include "async/handed_back.h"
#include "plugins/printer/printer_manager.h"
#include "print/pdf_image_util.h"
#include "label_document/mivora_json.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int kMostPainters = 7;

// The painters a job may paint on at once: every core but the one the UI thread needs to fill the rows and
// write the pages, and no more than kMostPainters.
int paintersWanted()
{
    static const int wanted = std::clamp(QThread::idealThreadCount() - 1, 2, kMostPainters);
    return wanted;
}

// While painters prepare for a job, the pool is held to as many threads as prepare: a page the job starts
// meanwhile waits for a prepared painter (which is about to be ready) instead of starting a fresh thread that
// loads the label's font faces all over again. The first piece of work that starts once none prepares any
// more gives the pool its full number back.
struct PreparingPainters {
    std::mutex lock;
    int preparing = 0;
    std::atomic<bool> held{false};
};

PreparingPainters &preparingPainters()
{
    static PreparingPainters state;
    return state;
}

// Set once by the program's start, before any painter is prepared; read by preparePainters on the thread
// that prepares them.
std::shared_future<void> &fontConfigurationLoading()
{
    static std::shared_future<void> loading;
    return loading;
}

// Called first by every piece of work on the painters, other than a preparation (onPainters).
void releaseWhenPrepared()
{
    PreparingPainters &state = preparingPainters();
    if (!state.held.load(std::memory_order_acquire))
        return;
    const std::lock_guard locked(state.lock);
    if (state.preparing > 0 || !state.held.load(std::memory_order_relaxed))
        return;
    state.held.store(false, std::memory_order_release);
    PrintPageBuilder::painters().setMaxThreadCount(paintersWanted());
}

// Work on the painters, handed back to the caller's thread; every piece but a preparation goes through here,
// so that the first of them after the preparations gives the pool its full number back.
template <typename Work>
auto onPainters(Work work)
{
    return runHandedBackBatched(&PrintPageBuilder::painters(), [work = std::move(work)]() mutable {
        releaseWhenPrepared();
        return work();
    });
}

// Kinds whose preparation and painting touch nothing shared: text, codes, lines and shapes. Pictures
// (downloads, shader programs) and tables prepare on the UI thread.
bool paintsAnywhere(const LabelTemplateStorage &document)
{
    static constexpr NodeCode kinds[] = {NodeCode::text,      NodeCode::datetime, NodeCode::serialNumber,
                                         NodeCode::barcode,   NodeCode::qrcode,   NodeCode::line,
                                         NodeCode::path,      NodeCode::rectangle, NodeCode::circle,
                                         NodeCode::triangle};
    const QList<LabelNodePtr> nodes = document.labelNodes();
    return std::all_of(nodes.cbegin(), nodes.cend(), [](const LabelNodePtr &node) {
        return std::find(std::begin(kinds), std::end(kinds), node->code()) != std::end(kinds);
    });
}

// Paints the layers of a document this thread alone holds, and spends it: its last layer paints the document
// itself rather than a copy. A node still preparing finishes on the UI thread while this worker waits for it.
NewTemplateImage::Bitmaps paintHere(const LabelTemplateStoragePtr &document, double resolution, bool redBlack)
{
    const auto layer = [&](DrawImageNodeKeepColor colour) {
        const bool last = colour != DrawImageNodeKeepColor::red;
        const InfiniteDrawImage::Bitmap bitmap =
            (last ? MivoraJson::toBitmapOfOwnDocument(document, resolution, colour)
                  : MivoraJson::toBitmapBackgroundColor(document, resolution, colour))
                .result();
        return NewTemplateImage::printable(bitmap.image, bitmap.failures, "the label could not be rendered");
    };
    NewTemplateImage::Bitmaps bitmaps;
    if (redBlack) {
        bitmaps.red = layer(DrawImageNodeKeepColor::red);
        bitmaps.black = layer(DrawImageNodeKeepColor::black);
    } else {
        bitmaps.printImage = layer(DrawImageNodeKeepColor::all);
    }
    return bitmaps;
}

// What a row prints from: the document as the row gives it (filled now when it is filled as it prints), and
// a private copy of it that paints on any thread, or null when the row renders through the label pictures'
// own print entry (pictures, tables, a document that does not read).
struct RowDocument {
    LabelTemplateStoragePtr storage;
    LabelTemplateStoragePtr paintable;
};

// A row filled as it renders is already a document nobody else holds: it paints without another copy.
RowDocument rowDocument(const WrapperRowBean &row, std::optional<int> serialIndex)
{
    RowDocument document{row.document(), nullptr};
    LabelDocumentRead read;
    if (row.storage || !document.storage) {
        read = MivoraJson::jsonToStorage(document.storage, serialIndex);
    } else {
        read.storage = document.storage;
        if (serialIndex)
            for (const LabelNodePtr &node : document.storage->labelNodes())
                node->setSerialIndex(*serialIndex);
    }
    if (read && paintsAnywhere(*read.storage))
        document.paintable = read.storage;
    return document;
}

QFuture<NewTemplateImage::Bitmaps> renderRow(const RowDocument &document, double resolution, bool redBlack,
                                             std::optional<int> serialIndex)
{
    if (!document.paintable)
        return NewTemplateImage::printBitmaps(document.storage, redBlack, redBlack, resolution, !redBlack, serialIndex);
    return onPainters([document = document.paintable, resolution, redBlack] {
        return paintHere(document, resolution, redBlack);
    });
}

// A row's label drawn from its private document when its page is laid out, straight at the printer's dots.
// A document the job cannot draw has no drawing, so its page fails alone, as a row whose render failed; an
// element that did not draw fails the job (NewTemplateImage::ElementNotDrawn).
PrintBean drawnRowPage(const LabelTemplateStoragePtr &document, double resolution, double width, double height)
{
    PrintBean page;
    page.width = width;
    page.height = height;
    const QSize size = MivoraJson::printImageSize(*document, resolution);
    if (size.isEmpty())
        return page;
    page.drawing = LabelDrawing{size, [document, resolution](const QSize &pixels, LabelDrawing::Layer layer) {
        // The red layer draws from a copy; the last layer from the document itself, which it spends.
        const auto colour = layer == LabelDrawing::Layer::red     ? DrawImageNodeKeepColor::red
                            : layer == LabelDrawing::Layer::black ? DrawImageNodeKeepColor::black
                                                                  : DrawImageNodeKeepColor::all;
        InfiniteDrawImage::Bitmap bitmap;
        try {
            const LabelTemplateStoragePtr drawn = layer == LabelDrawing::Layer::red ? document->copy(false) : document;
            bitmap = MivoraJson::toBitmapOfOwnDocumentAt(drawn, resolution, pixels, colour).result();
        } catch (...) {
            return QImage();
        }
        if (bitmap.image.isNull())
            return QImage();
        return NewTemplateImage::printable(bitmap.image, bitmap.failures, "the label could not be drawn");
    }};
    return page;
}

PrintBean rowPage(const NewTemplateImage::Bitmaps &rendered, double width, double height)
{
    PrintBean page;
    page.width = width;
    page.height = height;
    page.pageImage = rendered.printImage.value_or(QImage());
    page.redImage = rendered.red;
    page.blackImage = rendered.black;
    return page;
}

// A page made by make(), or the failure that stopped it, which the job reads as the page's (a command
// library's fails the page alone, any other ends the job).
template <typename Make>
PrintJob::Page pageOrFailure(Make &make)
{
    try {
        return make();
    } catch (...) {
        return PrintJob::Page{std::nullopt, {}, std::current_exception()};
    }
}

} // namespace

// The threads that paint rows and build pages, as many as paintersWanted. Qt keeps font faces and glyph
// caches per thread, about 7 MB a thread with the large CJK faces labels use by default, so the road paints
// on threads of its own rather than on every pool thread in turn, and no more than kMostPainters of them: a
// long job stays under 100 MB. A painter starts when a job first has a page for it, so a job of a few rows
// starts no more than it has pages at once, and then stays for the process: the faces it loaded are there
// for the next job, which would otherwise load them again on a fresh thread once the pool had let an idle
// one go. While painters prepare for a job, the pool is held to them (preparePainters).
QThreadPool &PrintPageBuilder::painters()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(paintersWanted());
        threads->setExpiryTimeout(-1);
        // A job that ended early leaves its pages in flight to finish: the application waits for them where
        // it waits for its shared pool, before the image and font code they use is torn down.
        qAddPostRoutine([] { painters().waitForDone(); });
        return threads;
    }();
    return *pool;
}

bool PrintPageBuilder::paintsAnywhere(const LabelTemplateStorage &document)
{
    return ::paintsAnywhere(document);
}

int PrintPageBuilder::pagesInFlight()
{
    // Each page in flight holds its rendered labels: two for each painter, one painting while the other is
    // handed between threads, keep them all busy. The painters the job may have, not those it is held to
    // while they prepare.
    return 2 * paintersWanted();
}

void PrintPageBuilder::preparePainters(const LabelTemplateStoragePtr &document, double resolution, int dotsPerMm,
                                       int pages)
{
    if (!document || !paintsAnywhere(*document) || resolution <= 0 || dotsPerMm <= 0)
        return;
    // The label unturned at the head's dots: drawn at another size, a painter would hold font engines of
    // that size beside the job's own.
    const QSize pixels = (QSizeF(MivoraJson::printImageSize(*document, resolution)) / resolution * dotsPerMm).toSize();
    if (pixels.isEmpty())
        return;
    // Each painter draws a copy of its own, made here: the document stays the caller's.
    const int count = std::min(pages, paintersWanted());
    if (count <= 0)
        return;
    auto copies = std::make_shared<std::vector<LabelTemplateStoragePtr>>();
    for (int at = 0; at < count; ++at)
        copies->push_back(document->copy(false));
    {
        PreparingPainters &state = preparingPainters();
        const std::lock_guard locked(state.lock);
        state.preparing += count;
        // Never below the painters at work: a thread that ends its work above the pool's number leaves it,
        // and its faces with it.
        const int held = std::max({count, painters().activeThreadCount(),
                                   state.held.load(std::memory_order_relaxed) ? painters().maxThreadCount() : 0});
        if (held < paintersWanted() || state.held.load(std::memory_order_relaxed)) {
            painters().setMaxThreadCount(held);
            state.held.store(held < paintersWanted(), std::memory_order_release);
        }
    }
    auto next = std::make_shared<std::atomic<int>>(0);
    prepareThreads(&painters(), count, [copies, next, resolution, pixels, fonts = fontConfigurationLoading()] {
        struct Prepared {
            ~Prepared()
            {
                PreparingPainters &state = preparingPainters();
                const std::lock_guard locked(state.lock);
                --state.preparing;
            }
        } leaving;
        // A painter that already painted keeps its faces: drawing again costs a label and loads nothing.
        thread_local bool prepared = false;
        const LabelTemplateStoragePtr copy = (*copies)[std::size_t(next->fetch_add(1))];
        if (std::exchange(prepared, true))
            return;
        if (fonts.valid())
            fonts.wait();
        // The job's own pages say so if the label cannot be drawn; here it only means nothing was loaded.
        try {
            const InfiniteDrawImage::Bitmap drawn =
                MivoraJson::toBitmapOfOwnDocumentAt(copy, resolution, pixels, DrawImageNodeKeepColor::all).result();
            if (drawn.image.isNull())
                qInfo() << "painter not prepared: the label was not drawn";
        } catch (const std::exception &e) {
            qInfo() << "painter not prepared:" << e.what();
        }
    });
}

void PrintPageBuilder::setFontConfigurationLoading(std::shared_future<void> loading)
{
    fontConfigurationLoading() = std::move(loading);
}

// A row turns the page by the quarter turns itself, as a single label does.
std::optional<PrintBean> PrintPageBuilder::pdfLabel(const HomePdfDetailBean &page, const HomePdfSettingBean &settings)
{
    std::optional<QByteArray> bitmap = page.needPrint ? std::nullopt : page.printData;
    if (!bitmap) {
        HomePdfDetailBean bean = page;
        bitmap = PdfImageUtil::print_pdf_dealImageData(bean, settings, false);
    }
    if (!bitmap)
        return std::nullopt;
    PrintBean label;
    label.width = settings.paperWidth;
    label.height = settings.paperHeight;
    label.pageImage = QImage::fromData(*bitmap);
    return label;
}

QFuture<std::optional<QByteArray>> PrintPageBuilder::paintedPage(const LabelDocumentInput &document, double resolution,
                                                               std::optional<int> serialIndex, PageFinish finish)
{
    const LabelDocumentRead read = MivoraJson::jsonToStorage(document, serialIndex);
    if (read && paintsAnywhere(*read.storage))
        return onPainters([storage = read.storage, resolution, finish = std::move(finish)] {
            return finish(paintHere(storage, resolution, false).printImage.value_or(QImage()));
        });
    return finishedOnPainters(NewTemplateImage::printBitmaps(document, false, false, resolution, true, serialIndex),
                              std::move(finish));
}

QFuture<std::optional<QByteArray>> PrintPageBuilder::finishedOnPainters(QFuture<NewTemplateImage::Bitmaps> rendering,
                                                                      PageFinish finish)
{
    const NewTemplateImage::Bitmaps bitmaps = co_await rendering;
    const QFuture<std::optional<QByteArray>> finishing =
        onPainters([finish = std::move(finish), image = bitmaps.printImage.value_or(QImage())] {
            return finish(image);
        });
    co_return co_await exclusively(finishing);
}

QFuture<PrintPageBuilder::Page> PrintPageBuilder::startOnWorker(std::function<Page()> build)
{
    // The whole page, image scaling included, is built off the event loop, which meanwhile renders the
    // next labels and writes to the printer; the page comes back through the event loop, where it is awaited.
    return onPainters([build = std::move(build)] { return pageOrFailure(build); });
}

PrintPageBuilder::Page PrintPageBuilder::buildItem(const DeviceBean &device, const PrintBean &page, int copies,
                                                    int index, int mirror, int quarterTurns, bool redBlack,
                                                    int threshold)
{
    const auto prepared =
        PrinterManager::generatePrintCommandItem(device, page, copies, index, mirror, quarterTurns, redBlack, threshold);
    if (!prepared.arg)
        return Page{std::nullopt, prepared.failure, nullptr};
    return Page{PrinterManager::renderWithItem(*prepared.arg), {}, nullptr};
}

PrintPageBuilder::Page PrintPageBuilder::buildColumn(const DeviceBean &device, int columns,
                                                      const QList<PrintBean> &row, int count, int mirror,
                                                      int quarterTurns, double gap, bool redBlack)
{
    const auto prepared = PrinterManager::generatePrintCommandColumn(device, columns, row, count, mirror, quarterTurns, gap, redBlack);
    if (!prepared.arg)
        return Page{std::nullopt, prepared.failure, nullptr};
    return Page{PrinterManager::renderWithColumn(*prepared.arg), {}, nullptr};
}

std::shared_ptr<PrintJob::PageMill> PrintPageBuilder::millOnPainters(int count, std::function<Page(int index)> make)
{
    PrintJob::PageMill::Options options;
    options.pool = &painters();
    options.threads = paintersWanted();
    options.count = count;
    // A made page is only its command bytes: painters may run well ahead, so that each start of one is worth
    // several pages.
    options.reach = 4 * paintersWanted();
    options.make = [make = std::move(make)](int index) {
        const auto page = [&] { return make(index); };
        return pageOrFailure(page);
    };
    options.onThreadStart = releaseWhenPrepared;
    return PrintJob::PageMill::start(std::move(options));
}

PrintPageBuilder::LabelsToPage PrintPageBuilder::pageOfLabels(const RowsPage &shape)
{
    if (shape.columns <= 1)
        return [shape](const QList<PrintBean> &labels) {
            return buildItem(shape.device, labels.value(0), shape.copies, shape.index, shape.mirror,
                             shape.quarterTurns, shape.redBlack, PrinterManager::defaultThreshold);
        };
    return [shape](const QList<PrintBean> &labels) {
        return buildColumn(shape.device, shape.columns, labels, shape.count, shape.mirror, shape.quarterTurns,
                           shape.gap, shape.redBlack);
    };
}

bool PrintPageBuilder::madeOnPainters(const QList<WrapperRowBean> &rows, const RowRenderer &renderer)
{
    // A held document is only read there, to make the painter's own copy: reading it on several threads at once
    // (a row repeated across columns) is safe, as for the documents the painters draw.
    return !renderer && std::all_of(rows.cbegin(), rows.cend(), [](const WrapperRowBean &row) {
        return row.storage ? ::paintsAnywhere(*row.storage) : row.fill && row.fillsAnywhere;
    });
}

PrintPageBuilder::Page PrintPageBuilder::rowsPageHere(const RowsPage &shape, const QList<WrapperRowBean> &rows)
{
    QList<PrintBean> labels;
    for (const WrapperRowBean &row : rows) {
        const RowDocument document = rowDocument(row, shape.useIndex ? std::optional(row.serialIndex) : std::nullopt);
        if (!document.paintable)
            throw NewTemplateImage::RenderError("the row's label does not paint on the print road's painters");
        labels.append(drawnRowPage(document.paintable, shape.resolution, shape.labelWidth, shape.labelHeight));
    }
    return pageOfLabels(shape)(labels);
}

QFuture<PrintPageBuilder::Page> PrintPageBuilder::rowsPage(const RowsPage &shape, QList<WrapperRowBean> rows,
                                                           const RowRenderer &renderer)
{
    const double resolution = shape.resolution, labelWidth = shape.labelWidth, labelHeight = shape.labelHeight;
    const bool redBlack = shape.redBlack, useIndex = shape.useIndex;
    LabelsToPage build = pageOfLabels(shape);
    const auto serialOf = [useIndex](const WrapperRowBean &row) {
        return useIndex ? std::optional(row.serialIndex) : std::nullopt;
    };
    QList<QFuture<NewTemplateImage::Bitmaps>> renders;
    if (!renderer) {
        QList<RowDocument> documents;
        for (const WrapperRowBean &row : rows)
            documents.append(rowDocument(row, serialOf(row)));
        if (std::all_of(documents.cbegin(), documents.cend(), [](const RowDocument &d) { return d.paintable; })) {
            // The whole page on one painter, from the rows' paint to the command bytes: the event loop only
            // hands the rows' private documents over and takes the page back.
            QList<LabelTemplateStoragePtr> paintable;
            for (const RowDocument &document : documents)
                paintable.append(document.paintable);
            return startOnWorker([paintable, resolution, labelWidth, labelHeight, build] {
                QList<PrintBean> labels;
                for (const LabelTemplateStoragePtr &document : paintable)
                    labels.append(drawnRowPage(document, resolution, labelWidth, labelHeight));
                return build(labels);
            });
        }
        for (qsizetype at = 0; at < rows.size(); ++at)
            renders.append(renderRow(documents[at], resolution, redBlack, serialOf(rows[at])));
    } else {
        for (const WrapperRowBean &row : rows)
            renders.append(renderer(row, resolution, redBlack, serialOf(row)));
    }
    return pageOfRenders(std::move(renders), labelWidth, labelHeight, std::move(build));
}

QFuture<PrintPageBuilder::Page> PrintPageBuilder::pageOfRenders(QList<QFuture<NewTemplateImage::Bitmaps>> renders,
                                                                 double labelWidth, double labelHeight,
                                                                 LabelsToPage build)
{
    // The rows' renders are let go with their page, so a long job holds only the pages in flight.
    QList<PrintBean> labels;
    std::exception_ptr notDrawn;
    for (QFuture<NewTemplateImage::Bitmaps> &rendering : renders) {
        NewTemplateImage::Bitmaps rendered;
        try {
            rendered = co_await rendering;
        } catch (const NewTemplateImage::ElementNotDrawn &) {
            // An element that did not draw fails the job, named.
            if (!notDrawn)
                notDrawn = std::current_exception();
        } catch (...) {
            // A row that failed to render keeps no layer, so its page fails alone.
        }
        labels.append(rowPage(rendered, labelWidth, labelHeight));
    }
    if (notDrawn)
        co_return Page{std::nullopt, {}, notDrawn};
    std::function<Page()> page = [labels = std::move(labels), build = std::move(build)] { return build(labels); };
    co_return co_await exclusively(startOnWorker(std::move(page)));
}
