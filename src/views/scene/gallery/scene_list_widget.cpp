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
    if (util_->templates.isEmpty()) {
        const QString text = util_->isLoading ? QStringLiteral("refresh_header_loading")
                             : util_->isSearch ? QStringLiteral("empty_search")
                                                : QStringLiteral("empty_template");
        showEmptyText(text, !util_->isLoading && !util_->keyword.isEmpty());
        return;
    }
    showTemplateCells(util_->isGrid, int(util_->templates.size()), [this](int row) { return cellArgs(row); });
    showPagination(util_->totalPage, util_->page - 1, [util = util_](int index) { util->onPageChange(index); }, kMargin);
}

TemplateCellArgs SceneListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = util_->templates.at(row);
    TemplateCellArgs args = TemplateCellArgs::ofTemplate(bean);
    ScenePageUtil *util = util_;
    args.onTap = [util, bean] { util->onTapScene(bean); };
    return args;
}
