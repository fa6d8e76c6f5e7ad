// The print history's list row: check box, cover, title, size, print time and the delete button at the end.
#pragma once

#include "views/template/record/template_check_cell.h"

class TemplateListCheckCell : public TemplateCheckCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;
    static constexpr int kCover = 50;

    explicit TemplateListCheckCell(TemplateCheckCellArgs args, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override;
};
