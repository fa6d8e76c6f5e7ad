// The view of one gallery list: an empty view, or the templates as a grid or list with the page bar under
// them.
#pragma once

#include "views/template/subview/template_list_body.h"

class ScenePageUtil;
struct TemplateCellArgs;

class SceneListWidget : public TemplateListBody {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 225;

    // The util is the caller's and must outlive the view.
    explicit SceneListWidget(ScenePageUtil *pageUtil, QWidget *parent = nullptr);

    // Brings the view up to the util's state; the util calls it through its onUpdate.
    void rebuild();

    ScenePageUtil *pageUtil() const { return util_; }

private:
    TemplateCellArgs cellArgs(int row) const;

    ScenePageUtil *util_;
};
