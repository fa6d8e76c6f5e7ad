// The single-label print preview's controller: the label as the editor rendered it, printed with the
// chosen copies, direction, mirror and two-colour setting.
#pragma once

#include "app/bean/template_bean.h"
#include "views/preview/preview_util.h"

class PreviewTemplateUtil : public PreviewUtil {
    Q_OBJECT
public:
    using PreviewUtil::PreviewUtil;

    TemplateBean templateBean;

    // Keeps the label, starts two-colour from its red content, then reads the printer.
    void loadConfig(const TemplateBean &bean);
    void onSend() override;

protected:
    QSizeF labelSize() const override;
    LabelTemplateStoragePtr shownLabel() const override { return label_; }

private:
    // The document of the label, read once.
    LabelTemplateStoragePtr label_;
};
