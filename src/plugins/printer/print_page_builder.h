// Makes the pages of a Bluetooth print job: the labels rendered on the print road's own painters, laid out
// and turned into the printer's commands off the event loop, each page handed back to the thread that
// asked for it.
#pragma once

#include "app/bean/device_bean.h"
#include "app/bean/home_pdf_setting_bean.h"
#include "app/bean/print_bean.h"
#include "app/bean/wrapper_row_bean.h"
#include "plugins/printer/print_job.h"
#include "print/home_pdf_bean.h"
#include "print/new_template_image.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QThreadPool;

class PrintPageBuilder {
public:
    // What a page worker gives back: the command bytes, or why there are none.
    using Page = PrintJob::Page;

    // Renders what a data row prints at the job's pixels per millimetre, numbered with the serial index
    // when given: the red and black layers on a two-colour printer, else the print image; fails when the
    // row cannot be rendered.
    using RowRenderer = std::function<QFuture<NewTemplateImage::Bitmaps>(
        const WrapperRowBean &row, double resolution, bool redBlack, std::optional<int> serialIndex)>;

    // The threads that paint rows and build pages.
    static QThreadPool &painters();
    // Whether a document of the same kinds of nodes as this one paints on the painters: text, codes, lines and
    // shapes do; pictures and tables prepare on the UI thread.
    static bool paintsAnywhere(const LabelTemplateStorage &document);
    // How many pages of a job are made at once (rendered and built) ahead of the one being written.
    static int pagesInFlight();
    // Starts the painters a job of `pages` pages will paint on, each drawing document once as the job draws
    // its rows (laid out at `resolution`, drawn on the printer's `dotsPerMm`), so that it holds the font faces
    // and sizes the job's labels use, and returns at once: a caller that knows a job is coming (the printer
    // still connecting) lets the painters load meanwhile instead of at the job's first pages. Until they are
    // ready, the job's pages wait for them rather than start painters that would load it all again. A
    // document that does not paint off the UI thread starts nothing.
    static void preparePainters(const LabelTemplateStoragePtr &document, double resolution, int dotsPerMm,
                                int pages);
    // The font configuration as it is being loaded elsewhere (tagwell-dev print loads it on a thread of its
    // own while the application starts): painters prepared afterwards wait for it before they draw, instead of
    // loading it all a second time beside it when they start before it is loaded.
    static void setFontConfigurationLoading(std::shared_future<void> loading);

    // A page's preparation and command building, started on a painter; its future ends on this thread.
    static QFuture<Page> startOnWorker(std::function<Page()> build);
    // The `count` pages of a pass, each made whole by make(index) on whichever painter is free: the painters
    // take the pages themselves, in order, ahead of the writes.
    static std::shared_ptr<PrintJob::PageMill> millOnPainters(int count, std::function<Page(int index)> make);
    // One label on a page, or a row of labels side by side, as the printer's command bytes.
    static Page buildItem(const DeviceBean &device, const PrintBean &page, int copies, int index, int mirror,
                          int quarterTurns, bool redBlack, int threshold);
    static Page buildColumn(const DeviceBean &device, int columns, const QList<PrintBean> &row, int count,
                            int mirror, int quarterTurns, double gap, bool redBlack);
    // A PDF page as a label of the sheet's own size; none when the page's bitmap cannot be made.
    static std::optional<PrintBean> pdfLabel(const HomePdfDetailBean &page, const HomePdfSettingBean &settings);

    // The page of data rows `rows` (one label, or a row of `count` labels across `columns`): the rows
    // rendered, then the page built for device on a painter. `renderer` renders each row when given; by
    // default a row whose nodes share nothing paints on a painter, any other through the label pictures' own
    // print entry. The pages of rows that madeOnPainters accepts are made whole by rowsPageHere instead.
    struct RowsPage {
        DeviceBean device;
        int columns = 1;
        int count = 1;
        int copies = 1;
        int index = 0;
        int mirror = 0;
        int quarterTurns = 0;
        double gap = 0;
        double labelWidth = 0;
        double labelHeight = 0;
        double resolution = 0;
        bool redBlack = false;
        bool useIndex = false;
    };
    static QFuture<Page> rowsPage(const RowsPage &shape, QList<WrapperRowBean> rows, const RowRenderer &renderer);
    // Whether the pages of these rows are made whole on a painter, each row's document filled or copied by the
    // painter that draws it: no renderer is given, and every row is filled as it prints with documents that
    // paint anywhere, or holds a document that does.
    static bool madeOnPainters(const QList<WrapperRowBean> &rows, const RowRenderer &renderer);
    // The page of rows made on painters, made here (on a painter).
    static Page rowsPageHere(const RowsPage &shape, const QList<WrapperRowBean> &rows);

    // A label's full-colour print image for a page of another road, numbered with the serial index when
    // given: painted on the painters when its nodes allow it, else rendered through the label pictures' own
    // print entry here; then handed to `finish` on a painter. Fails as the render fails.
    using PageFinish = std::function<std::optional<QByteArray>(const QImage &image)>;
    static QFuture<std::optional<QByteArray>> paintedPage(const LabelDocumentInput &document, double resolution,
                                                          std::optional<int> serialIndex, PageFinish finish);

private:
    using LabelsToPage = std::function<Page(const QList<PrintBean> &labels)>;
    // The command bytes of a page of the shape from its labels.
    static LabelsToPage pageOfLabels(const RowsPage &shape);
    // A page rendered here, handed to `finish` on a painter.
    static QFuture<std::optional<QByteArray>> finishedOnPainters(QFuture<NewTemplateImage::Bitmaps> rendering,
                                                                 PageFinish finish);
    // Awaits the rows' renders, then builds their page on a painter.
    static QFuture<Page> pageOfRenders(QList<QFuture<NewTemplateImage::Bitmaps>> renders, double labelWidth,
                                       double labelHeight, LabelsToPage build);
};
