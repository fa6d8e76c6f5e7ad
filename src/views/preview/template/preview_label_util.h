// What the data-row and serial-number previews share: the label record, the image shown (the editor's
// first, then each page's render), and the render and print of one label of the document.
#pragma once

#include "app/bean/template_bean.h"
#include "views/preview/preview_util.h"
#include "views/preview/template/preview_label_render.h"

#include <QByteArray>
#include <QFuture>

#include <optional>

class PreviewLabelUtil : public PreviewPagedUtil {
    Q_OBJECT
public:
    using PreviewPagedUtil::PreviewPagedUtil;

    std::optional<QByteArray> shownImage;
    TemplateBean templateBean;
    PreviewLabelRender render;
    // The one-label print last started: the dialog closes before its render ends. True once handed on.
    QFuture<bool> printing;

    // Renders the label of a 0-based page; one that does not render leaves the shown image as it was.
    virtual QFuture<void> getTemplateImage(int index) = 0;
    // Prints the label of a 0-based page on its own; nothing when it does not render.
    virtual void printOne(int index, int copiesCount) = 0;

protected:
    // Keeps the record, shows its cover, starts two-colour from its red content and reads the printer.
    void loadLabel(const TemplateBean &bean);
    QSizeF labelSize() const override;
    void showPage() override;
    QFuture<void> showRendered(const LabelDocumentInput &document, std::optional<int> serialIndex);
    void printRendered(const LabelDocumentInput &document, std::optional<int> serialIndex, int copiesCount);
};
