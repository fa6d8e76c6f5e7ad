#include "views/template/scene/content/template_content_list_widget.h"

#include "app/utils/cache/cache_helper.h"
#include "views/template/scene/content/template_content_util.h"
#include "views/template/scene/template_scene_frame.h"
#include "views/template/subview/template_cell_args.h"


TemplateContentListWidget::TemplateContentListWidget(TemplateContentUtil *pageUtil, QWidget *parent)
    : TemplateListBody(parent), m_util(pageUtil)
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
    if (m_util->templates.isEmpty()) {
        showEmptyText(m_util->isLoading ? QStringLiteral("refresh_header_loading") : QStringLiteral("empty_template"),
                      !m_util->isLoading && !m_util->keyword.isEmpty());
        return;
    }
    const bool scene = m_util->isScene();
    if (m_sceneGrid != scene) {
        m_sceneGrid = scene;
        setGridLayout(SliverCellView::layoutOf(SliverGridDelegateWithFixedCrossAxisCount(kColumns, kGap, kGap, tileRatio(scene))));
    }
    cellView()->setPadding(QMargins(kMargin, m_util->defaultTemplate ? kTopWithBanner : kMargin, kMargin, kMargin));
    showTemplateCells(m_util->isGrid, int(m_util->templates.size()), [this](int row) { return cellArgs(row); });
    showPagination(m_util->totalPage, m_util->page - 1, [util = m_util](int index) { util->onPageChange(index); }, 0);
}

TemplateCellArgs TemplateContentListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = m_util->templates.at(row);
    const bool local = m_util->isLocal();
    TemplateCellArgs args;
    if (local && bean.editCoverData)
        args.cover = *bean.editCoverData;
    else if (!local && !bean.cover.isEmpty())
        args.cover = bean.cover;
    args.title = bean.title;
    args.time = bean.displayTime;
    args.width = bean.width;
    args.height = bean.height;
    args.coverHeight = tileWidth();
    args.isMoreOpen = bean.moreMenuOpen;
    args.showMore = false;
    args.showTime = !bean.isPublic();
    args.showStatus = local && !bean.isSaveNet();
    args.isLocalFile = local && !CacheHelper::internalFilePath(bean.db_filePath);
    args.isFileError = local && bean.localFileError;
    args.checkable = false;
    args.isDefault = m_util->checkFill(bean);
    args.showDefault = true;
    TemplateContentUtil *util = m_util;
    args.onDefault = [util, bean] { util->onDefault(bean); };
    args.onTap = [util, bean] { util->onTapScene(bean); };
    return args;
}
