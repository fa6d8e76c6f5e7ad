// What of a label cannot print as it stands: a barcode whose content its symbology refuses or is longer than its
// type allows, and an element wholly outside the label. Asked before a print and shown where a label is edited
// and previewed.
#pragma once

#include "label_document/entity/label_template_storage.h"

#include <QList>
#include <QString>

#include <functional>

class BarcodeNode;

struct LabelPrintIssue {
    enum class Kind { barcodeRefused, outsideLabel };
    Kind kind = Kind::barcodeRefused;
    // The element's key, by which the editor and a developer name it.
    QString key;
    // For a refused barcode: its symbology's name and the symbology's own words for the refusal.
    QString symbology;
    QString reason;
};

// The labels of a job that have something that cannot print, and of which kinds.
struct LabelPrintTally {
    int labels = 0;
    bool barcodeRefused = false;
    bool outsideLabel = false;
    // The first label's issues, with its 0-based position in the job.
    int firstLabel = -1;
    QList<LabelPrintIssue> firstIssues;
};

class LabelPrintCheck {
public:
    static QList<LabelPrintIssue> issues(const LabelTemplateStorage &label);
    // The same for a document that nobody else holds and that is drawn next: its barcodes are encoded here as
    // the drawing needs them, so that the check and the drawing encode each barcode once between them.
    static QList<LabelPrintIssue> issuesOfOwnDocument(const LabelTemplateStorage &label);
    static LabelPrintTally tally(const QList<LabelTemplateStoragePtr> &labels);
    // The same, for labels made one at a time (a long job need not hold them all): label(i) for i below count.
    static LabelPrintTally tally(int count, const std::function<LabelTemplateStoragePtr(int)> &label);
    // Why a barcode's content is longer than its type allows ("3000 characters, more than the 80 ..."), empty
    // when it is not. Told without encoding, so that a huge content is refused before anything is drawn.
    static QString lengthRefusal(const BarcodeNode &barcode);
    // How the issue reads to a developer: `barcode "code" (EAN13): ...`, `element "logo" lies outside the label`.
    static QString describe(const LabelPrintIssue &issue);
};
