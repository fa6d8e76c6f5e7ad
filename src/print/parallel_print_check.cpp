#include "print/parallel_print_check.h"

#include "async/handed_back.h"

#include <QThreadPool>

#include <algorithm>

namespace {

// Labels a part checks: enough that a part's hand-over costs little beside its checks, few enough that a
// job of some hundred labels still spreads over every pool thread.
constexpr int kPartLabels = 32;

struct Part {
    int first = 0;
    int count = 0;
};

} // namespace

QFuture<LabelPrintTally> ParallelPrintCheck::tally(int count, std::function<LabelTemplateStoragePtr(int)> label)
{
    QList<Part> parts;
    for (int first = 0; first < count; first += kPartLabels)
        parts.append(Part{first, std::min(kPartLabels, count - first)});
    QFuture<QList<LabelPrintTally>> checking =
        mapHandedBack(QThreadPool::globalInstance(), parts, [label = std::move(label)](const Part &part) {
            LabelPrintTally found = LabelPrintCheck::tally(part.count, [&](int i) { return label(part.first + i); });
            if (found.firstLabel >= 0)
                found.firstLabel += part.first;
            return found;
        });
    // The parts come back in the labels' order: the first label that cannot print is the first part's.
    return checking.then([](const QList<LabelPrintTally> &found) {
        LabelPrintTally whole;
        for (const LabelPrintTally &part : found) {
            whole.labels += part.labels;
            whole.barcodeRefused = whole.barcodeRefused || part.barcodeRefused;
            whole.outsideLabel = whole.outsideLabel || part.outsideLabel;
            if (whole.firstLabel < 0 && part.firstLabel >= 0) {
                whole.firstLabel = part.firstLabel;
                whole.firstIssues = part.firstIssues;
            }
        }
        return whole;
    });
}

QFuture<LabelPrintTally> ParallelPrintCheck::tally(QList<LabelTemplateStoragePtr> labels)
{
    const int count = int(labels.size());
    return tally(count, [labels = std::move(labels)](int i) { return labels.at(i); });
}
