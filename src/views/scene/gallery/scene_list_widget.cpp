#include "views/scene/gallery/scene_list_widget.h"

#include "app/utils/guarded_call.h"
#include "views/scene/gallery/scene_page_util.h"
#include "views/template/subview/template_cell_args.h"

#include <QPointer>

SceneListWidget::SceneListWidget(ScenePageUtil *pageUtil, QWidget *parent) : TemplateListBody(parent), util_(pageUtil)
{
    setGridLayout(SliverCellView::layoutOf(SliverGridDelegateWithFixedSize(kTileHeight)));
    rebuild();
}

void SceneListWidget::rebuild()
{
    util_->onUpdate = guardedCall(this, &SceneListWidget::rebuild);
    showServerPage(util_, kMargin, [this](int row) { return cellArgs(row); });
}

TemplateCellArgs SceneListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = util_->templates.at(row);
    TemplateCellArgs args = TemplateCellArgs::ofTemplate(bean);
    ScenePageUtil *util = util_;
    args.onTap = [util, bean] { util->onTapScene(bean); };
    return args;
}
