// A template as a row of a list: cover, status, title, size, time, more and default buttons.
#pragma once

#include "views/template/subview/template_cell.h"

class TemplateListCell : public TemplateCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;
    static constexpr int kCover = 50;
    static constexpr int kCheckBox = 16;

    explicit TemplateListCell(TemplateCellArgs args, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override;
};
