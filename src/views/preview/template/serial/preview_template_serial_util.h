// The serial-number print preview's controller: pages through the label as it prints for each value of
// its series, and prints all of them, the current one or a span.
#pragma once

#include "views/preview/template/preview_label_util.h"

class PreviewTemplateSerialUtil : public PreviewLabelUtil {
    Q_OBJECT
public:
    using PreviewLabelUtil::PreviewLabelUtil;

    // The label's document text (UTF-8).
    QByteArray document;
    // How many serial values to print.
    BNTextController serialCount{QStringLiteral("1")};
    int seriesLength = 1;

    void loadConfig(const TemplateBean &bean);
    int count() const override { return seriesLength; }
    QFuture<void> getTemplateImage(int index) override;
    // A new serial count starts the pages and the span again, but the image stays until the next move.
    void onSerialChange();
    void printOne(int index, int copiesCount) override;
    void onSend() override;

protected:
    LabelTemplateStoragePtr shownLabel() const override { return labelAt(current - 1); }
    QFuture<LabelPrintTally> printTally() override;

private:
    // The label as it prints for a 0-based value of the series.
    LabelTemplateStoragePtr labelAt(int index) const;
    // The document, read once.
    LabelTemplateStoragePtr label_;
};
