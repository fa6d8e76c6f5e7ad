// The print history's grid tile: the cover with the check box on its corner, the title with the delete
// button, the size and the print time.
#pragma once

#include "views/template/record/template_check_cell.h"

class TemplateGridCheckCell : public TemplateCheckCell {
    Q_OBJECT
public:
    explicit TemplateGridCheckCell(TemplateCheckCellArgs args, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override;
};
