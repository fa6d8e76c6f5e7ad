// A cloud document as a row: a small picture of its kind, the name, the time and the more button.
#pragma once

#include "views/template/subview/template_cell.h"

class CloudDocListCell : public TemplateCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;
    static constexpr int kCover = 50;
    static constexpr int kCheckBox = 16;

    explicit CloudDocListCell(TemplateCellArgs args, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override;
};
