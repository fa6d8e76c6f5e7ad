// The data-row print preview's controller: pages through the labels filled from each data row, and prints
// all rows, the current one or a span of them.
#pragma once

#include "label_document/entity/label_template_storage.h"
#include "views/preview/template/preview_label_util.h"

#include <QList>

class PreviewTemplateExcelUtil : public PreviewLabelUtil {
    Q_OBJECT
public:
    using PreviewLabelUtil::PreviewLabelUtil;

    QList<LabelTemplateStoragePtr> rows;

    // firstRow is 1-based.
    void loadConfig(const TemplateBean &bean, int firstRow, const QList<LabelTemplateStoragePtr> &list);
    int count() const override { return int(rows.size()); }
    QFuture<void> getTemplateImage(int index) override;
    void printOne(int index, int copiesCount) override;
    void onSend() override;

protected:
    LabelTemplateStoragePtr shownLabel() const override { return rows.value(current - 1); }
    QFuture<LabelPrintTally> printTally() override;
};
