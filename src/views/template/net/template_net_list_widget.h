// The view of one cloud template list: the sign-in view, an empty view, or the cells in a grid or list
// with the page bar under them.
#pragma once

#include "views/template/subview/template_list_body.h"

class TemplateNetPageUtil;
struct TemplateCellArgs;

// The util is the caller's and must outlive the view.
class TemplateNetListWidget : public TemplateListBody {
    Q_OBJECT
public:
    explicit TemplateNetListWidget(TemplateNetPageUtil *pageUtil, QWidget *parent = nullptr);

    // Brings the view up to the util's state; the util calls it through its onUpdate.
    void rebuild();

private:
    TemplateCellArgs cellArgs(int row) const;

    TemplateNetPageUtil *util_;
};
