#include "views/template/scene/content/template_content_list_widget.h"

#include "app/utils/cache/cache_helper.h"
#include "views/template/scene/content/template_content_util.h"
#include "views/template/scene/template_scene_frame.h"
#include "views/template/subview/template_cell_args.h"


TemplateContentListWidget::TemplateContentListWidget(TemplateContentUtil *pageUtil, QWidget *parent)
    : TemplateListBody(parent), util_(pageUtil)
{
    rebuild();
}

double TemplateContentListWidget::tileWidth()
{
    return (TemplateSceneFrame::rightWidth - 2 * kMargin - (kColumns - 1) * kGap) / double(kColumns);
}

double TemplateContentListWidget::tileRatio(bool scene)
{
    const double width = tileWidth();
    return width / (width + (scene ? kSceneTextHeight : kOwnTextHeight));
}

void TemplateContentListWidget::rebuild()
{
    // Every list of this picker asks only for templates with variables: an empty one says so, since the
    // user may well have templates without them.
    if (util_->templates.isEmpty()) {
        showEmptyText(util_->isLoading ? QStringLiteral("refresh_header_loading") : QStringLiteral("empty_template_var"),
                      !util_->isLoading && !util_->keyword.isEmpty());
        return;
    }
    const bool scene = util_->isScene();
    if (sceneGrid_ != scene) {
        sceneGrid_ = scene;
        setGridLayout(SliverCellView::layoutOf(SliverGridDelegateWithFixedCrossAxisCount(kColumns, kGap, kGap, tileRatio(scene))));
    }
    cellView()->setPadding(QMargins(kMargin, util_->defaultTemplate ? kTopWithBanner : kMargin, kMargin, kMargin));
    showTemplateCells(util_->isGrid, int(util_->templates.size()), [this](int row) { return cellArgs(row); });
    showPagination(util_->totalPage, util_->page - 1, [util = util_](int index) { util->onPageChange(index); }, 0);
}

TemplateCellArgs TemplateContentListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = util_->templates.at(row);
    const bool local = util_->isLocal();
    TemplateCellArgs args = TemplateCellArgs::ofTemplate(
        bean, local ? TemplateCellArgs::CoverFrom::localBytes : TemplateCellArgs::CoverFrom::address);
    args.coverHeight = tileWidth();
    args.showMore = false;
    args.showTime = !bean.isPublic();
    args.showStatus = local && !bean.isSaveNet();
    args.isLocalFile = local && !CacheHelper::internalFilePath(bean.db_filePath);
    args.isFileError = local && bean.localFileError;
    args.checkable = false;
    args.isDefault = util_->checkFill(bean);
    args.showDefault = true;
    TemplateContentUtil *util = util_;
    args.onDefault = [util, bean] { util->onDefault(bean); };
    args.onTap = [util, bean] { util->onTapScene(bean); };
    return args;
}
