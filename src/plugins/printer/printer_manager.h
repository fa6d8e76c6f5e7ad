// The one controller of the connected Bluetooth printer; its static half lays out print jobs and builds
// the printer commands of a page, as plain functions of their arguments.
#pragma once

#include "plugins/printer/render_arg.h"

#include "app/bean/print_bean.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>

// A job cannot go on (a resolution the printer table lacks); its text goes to the error log.
class PrintJobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A prepared page, or the progress text of why it could not be prepared.
template <class Arg>
struct PagePreparation {
    std::optional<Arg> arg;
    QString failure;
};

class PrinterManager {
public:
    static constexpr int defaultThreshold = 190;
    // PDF pages printed with print effect 2 are already dithered.
    static constexpr int ditheredPdfThreshold = 150;

    // Rows of labels across the paper: labels / columns rounded up, the last row holding the rest.
    static QList<int> rowCounts(int labels, int columns);
    // The sequence a multi-column job cuts into rows: the whole sequence once per copy when collated,
    // else each record copies times in a row.
    template <class T>
    static QList<T> expandForColumns(const QList<T> &sequence, int copies, bool collate);
    // Single-column jobs walk the sequence in passes: one pass per copy when collated, else one pass of
    // pages that each ask for every copy.
    static int passCount(int copies, bool collate) { return collate ? std::max(1, copies) : 1; }
    static int copiesPerPage(int copies, bool collate) { return collate ? 1 : std::max(1, copies); }

    // The table entry for the printer's "dpi"; throws PrintJobError for a text without one.
    static PrintDPIBean resolution(const DeviceConfigBean &config);
    // The label's image scaled to fill the label's width or height, in dots before turning; none when
    // the examined image (the red layer in two-colour mode) is missing or does not decode.
    static std::optional<QSize> getFinalWH(const PrintBean &page, const DeviceConfigBean &config,
                                           const PrintDPIBean &dpi, int quarterTurns, bool redBlack);
    // Scaled to exactly width x height, turned clockwise by quarter turns, then mirrored (1 left-right,
    // 2 top-bottom); PNG, or none when a step fails.
    static std::optional<QByteArray> handleResizeAndRotate(const QByteArray &image, int width, int height,
                                                           int mirror, int quarterTurns);
    // One label on a page: the fitted image inside the content margin, centred on the turned page.
    // Throws PrintJobError for an unknown resolution.
    static PagePreparation<RenderArg> generatePrintCommandItem(const DeviceBean &device, const PrintBean &page,
                                                               int copies, int index, int mirror, int quarterTurns,
                                                               bool redBlack, int threshold = defaultThreshold);
    // A row of labels: one record placed count times, or one record per label. The size comes from the
    // first record; the row is as wide as columns labels and their gaps.
    static PagePreparation<ColumnRenderArg> generatePrintCommandColumn(const DeviceBean &device, int columns,
                                                                       const QList<PrintBean> &row, int count,
                                                                       int mirror, int quarterTurns, double gap,
                                                                       bool redBlack);

    // The page's command bytes in the printer's language (TSPL, ESC or CPCL). Throws the command
    // library's exception for an image that does not convert.
    static QByteArray renderWithItem(const RenderArg &arg);
    // None for ESC, which cannot place labels side by side.
    static std::optional<QByteArray> renderWithColumn(const ColumnRenderArg &arg);
};

template <class T>
QList<T> PrinterManager::expandForColumns(const QList<T> &sequence, int copies, bool collate)
{
    if (copies <= 1)
        return sequence;
    QList<T> expanded;
    expanded.reserve(sequence.size() * copies);
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            expanded.append(sequence);
    } else {
        for (const T &record : sequence)
            for (int copy = 0; copy < copies; ++copy)
                expanded.append(record);
    }
    return expanded;
}
