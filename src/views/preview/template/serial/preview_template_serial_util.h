// The serial-number print preview's controller: pages through the label as it prints for each value of
// its series, and prints all of them, the current one or a span.
#pragma once

#include "app/bean/template_bean.h"
#include "views/preview/preview_util.h"
#include "views/preview/template/preview_label_render.h"

#include <QByteArray>
#include <QFuture>

#include <optional>

class PreviewTemplateSerialUtil : public PreviewPagedUtil {
    Q_OBJECT
public:
    std::optional<QByteArray> shownImage;
    TemplateBean templateBean;
    QString document;
    PreviewLabelRender render;
    // How many serial values to print.
    BNTextController serialCount{QStringLiteral("1")};
    int seriesLength = 1;

    void loadConfig(const TemplateBean &bean);
    int count() const override { return seriesLength; }
    // Renders a 0-based serial index; one that does not render leaves the shown image as it was.
    QFuture<void> getTemplateImage(int index);
    // A new serial count starts the pages and the span again, but the image stays until the next move.
    void onSerialChange();
    void printOne(int index, int copiesCount);
    void onSend() override;

protected:
    QSizeF labelSize() const override;
    void showPage() override;
};
