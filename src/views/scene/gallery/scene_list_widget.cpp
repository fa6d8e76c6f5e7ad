#include "views/scene/gallery/scene_list_widget.h"

#include "views/scene/gallery/scene_page_util.h"
#include "views/template/subview/template_cell_args.h"

#include <QPointer>

SceneListWidget::SceneListWidget(ScenePageUtil *pageUtil, QWidget *parent) : TemplateListBody(parent), m_util(pageUtil)
{
    setGridLayout(SliverCellView::layoutOf(SliverGridDelegateWithFixedSize(kTileHeight)));
    rebuild();
}

void SceneListWidget::rebuild()
{
    m_util->onUpdate = [self = QPointer<SceneListWidget>(this)] {
        if (self)
            self->rebuild();
    };
    if (m_util->templates.isEmpty()) {
        const QString text = m_util->isLoading ? QStringLiteral("refresh_header_loading")
                             : m_util->isSearch ? QStringLiteral("empty_search")
                                                : QStringLiteral("empty_template");
        showEmptyText(text, !m_util->isLoading && !m_util->keyword.isEmpty());
        return;
    }
    showTemplateCells(m_util->isGrid, int(m_util->templates.size()), [this](int row) { return cellArgs(row); });
    showPagination(m_util->totalPage, m_util->page - 1, [util = m_util](int index) { util->onPageChange(index); }, kMargin);
}

TemplateCellArgs SceneListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = m_util->templates.at(row);
    TemplateCellArgs args;
    if (!bean.cover.isEmpty())
        args.cover = bean.cover;
    args.title = bean.title;
    args.width = bean.width;
    args.height = bean.height;
    ScenePageUtil *util = m_util;
    args.onTap = [util, bean] { util->onTapScene(bean); };
    return args;
}
