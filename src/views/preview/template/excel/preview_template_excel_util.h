// The data-row print preview's controller: pages through the labels filled from each data row, and prints
// all rows, the current one or a span of them.
#pragma once

#include "app/bean/template_bean.h"
#include "vevuzevido/entity/label_template_storage.h"
#include "views/preview/preview_util.h"
#include "views/preview/template/preview_label_render.h"

#include <QByteArray>
#include <QFuture>
#include <QList>

#include <optional>

class PreviewTemplateExcelUtil : public PreviewPagedUtil {
    Q_OBJECT
public:
    std::optional<QByteArray> shownImage;
    TemplateBean templateBean;
    QList<LabelTemplateStoragePtr> rows;
    PreviewLabelRender render;

    // firstRow is 1-based.
    void loadConfig(const TemplateBean &bean, int firstRow, const QList<LabelTemplateStoragePtr> &list);
    int count() const override { return int(rows.size()); }
    // Renders a 0-based row; a row that does not render leaves the shown image as it was.
    QFuture<void> getTemplateImage(int index);
    void printOne(int index, int copiesCount);
    void onSend() override;

protected:
    QSizeF labelSize() const override;
    void showPage() override;
};
