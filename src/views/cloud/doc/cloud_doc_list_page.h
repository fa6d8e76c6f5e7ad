// The documents of a cloud document list: the empty view, a grid of tiles or rows, each drawn from the
// controller on every rebuild.
#pragma once

#include "views/template/subview/template_list_body.h"

class CloudDocUtil;

class CloudDocListPage : public TemplateListBody {
    Q_OBJECT
public:
    explicit CloudDocListPage(CloudDocUtil *util, QWidget *parent = nullptr);

    void rebuild();

private:
    TemplateCellArgs cellArgs(int row);

    CloudDocUtil *util_;
};
