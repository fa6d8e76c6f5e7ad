/*
 * Collects what keeps a label's elements from printing and sums it up over a job. The issues of
 * one label come from a single pass over its nodes that yields at most one issue per node, and
 * tally runs that pass for each label. For barcodes the length test comes before anything that
 * asks the symbology.
 */
#include "label_document/label_print_check.h"

#include "canvas/node_footprint.h"
#include "ostrel/barcode_node.h"

#include <algorithm>

QList<LabelPrintIssue> LabelPrintCheck::issues(const LabelTemplateStorage &label)
{
    QList<LabelPrintIssue> found;
    const QRectF area(QPointF(0, 0), label.schema().size);
    for (const LabelNodePtr &node : label.labelNodes()) {
        if (NodeFootprint::outside(*node, area)) {
            // What lies beside the label does not print, whatever it holds.
            found.append({LabelPrintIssue::Kind::outsideLabel, node->key, {}, {}});
            // A barcode beside the label is thus reported once, as outside, and its content is not
            // looked at.
            continue;
        }
        if (const auto *barcode = dynamic_cast<const BarcodeNode *>(node.get())) {
            QString refusal = lengthRefusal(*barcode);
            if (refusal.isEmpty())
                refusal = barcode->refusal();
            if (!refusal.isEmpty())
                found.append({LabelPrintIssue::Kind::barcodeRefused, node->key, barcode->lvType.name, refusal});
        }
    }
    return found;
}

QList<LabelPrintIssue> LabelPrintCheck::issuesOfOwnDocument(const LabelTemplateStorage &label)
{
    // Barcodes that are too long are skipped here and get their refusal from the length test in
    // issues.
    for (const LabelNodePtr &node : label.labelNodes())
        if (auto *barcode = dynamic_cast<BarcodeNode *>(node.get()); barcode && lengthRefusal(*barcode).isEmpty())
            barcode->init();
    return issues(label);
}

LabelPrintTally LabelPrintCheck::tally(const QList<LabelTemplateStoragePtr> &labels)
{
    return tally(int(labels.size()), [&labels](int i) { return labels.at(i); });
}

LabelPrintTally LabelPrintCheck::tally(int count, const std::function<LabelTemplateStoragePtr(int)> &label)
{
    LabelPrintTally tally;
    for (int i = 0; i < count; ++i) {
        const LabelTemplateStoragePtr document = label(i);
        // A null label is passed over but still uses up its position, so firstLabel stays an index
        // into the job.
        if (!document)
            continue;
        const QList<LabelPrintIssue> found = issues(*document);
        if (found.isEmpty())
            continue;
        // Counts labels, not issues: a label with three issues adds one.
        ++tally.labels;
        for (const LabelPrintIssue &issue : found) {
            if (issue.kind == LabelPrintIssue::Kind::barcodeRefused)
                tally.barcodeRefused = true;
            else
                tally.outsideLabel = true;
        }
        if (tally.firstLabel < 0) {
            tally.firstLabel = i;
            tally.firstIssues = found;
        }
    }
    return tally;
}

QString LabelPrintCheck::lengthRefusal(const BarcodeNode &barcode)
{
    // A type without a maximum length accepts any length here.
    if (!barcode.lvType.maxLength)
        return {};
    const QString content = barcode.contentToEncode();
    // Characters as the user counts them, not UTF-16 units.
    const qsizetype characters =
        content.size() - std::count_if(content.cbegin(), content.cend(), [](QChar c) { return c.isLowSurrogate(); });
    // Two letters and one emoji are 4 UTF-16 units with 1 low surrogate, so 3 characters, which a
    // maximum of 3 still allows.
    if (characters <= *barcode.lvType.maxLength)
        return {};
    return QStringLiteral("%1 characters, more than the %2 its type allows").arg(characters).arg(*barcode.lvType.maxLength);
}

QString LabelPrintCheck::describe(const LabelPrintIssue &issue)
{
    if (issue.kind == LabelPrintIssue::Kind::outsideLabel)
        return QStringLiteral("element \"%1\" lies wholly outside the label").arg(issue.key);
    // One arg call fills all three places in a single pass, so a "%2" inside a key is not taken
    // for a placeholder.
    return QStringLiteral("barcode \"%1\" (%2) cannot be printed: %3").arg(issue.key, issue.symbology, issue.reason);
}
