// A template as a tile of a grid: cover box, title line with status icon and more button, size and time.
#pragma once

#include "views/template/subview/template_cell.h"

class TemplateGridCell : public TemplateCell {
    Q_OBJECT
public:
    static constexpr int kCheckBox = 30;

    explicit TemplateGridCell(TemplateCellArgs args, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override;
};
