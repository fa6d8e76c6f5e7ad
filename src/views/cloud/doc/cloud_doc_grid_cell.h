// A cloud document as a tile of a grid: its kind's picture, the name with the more button, and the time.
#pragma once

#include "views/template/subview/template_cell.h"

class DocBean;

class CloudDocGridCell : public TemplateCell {
    Q_OBJECT
public:
    static constexpr int kCheckBox = 30;

    explicit CloudDocGridCell(TemplateCellArgs args, QWidget *parent = nullptr);

    // The picture of a document's large icon: a web address is loaded, any other name is a picture of the
    // application.
    static TemplateCover cover(const DocBean &doc);

protected:
    QWidget *buildContent() override;
};
