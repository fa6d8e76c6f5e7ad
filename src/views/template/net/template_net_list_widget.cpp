#include "views/template/net/template_net_list_widget.h"

#include "app/utils/user_util.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/template/net/template_net_page_util.h"
#include "views/template/subview/template_cell_args.h"

TemplateNetListWidget::TemplateNetListWidget(TemplateNetPageUtil *pageUtil, QWidget *parent)
    : TemplateListBody(parent), m_util(pageUtil)
{
    rebuild();
}

void TemplateNetListWidget::rebuild()
{
    m_util->onUpdate = [self = QPointer<TemplateNetListWidget>(this)] {
        if (self)
            self->rebuild();
    };
    if (m_util->templates.isEmpty()) {
        if (!UserUtil::isLogin()) {
            showEmpty(QStringLiteral("login"), [] { return new SceneEmptyLoginPage; });
            return;
        }
        const QString text = m_util->isLoading ? QStringLiteral("refresh_header_loading")
                             : m_util->isSearch ? QStringLiteral("empty_search")
                                                : QStringLiteral("empty_template");
        showEmptyText(text, !m_util->isLoading && !m_util->keyword.isEmpty());
        return;
    }
    showTemplateCells(m_util->isGrid, int(m_util->templates.size()), [this](int row) { return cellArgs(row); });
    showPagination(m_util->totalPage, m_util->page - 1, [util = m_util](int index) { util->onPageChange(index); },
                   m_util->pageType == TemplateNetPageType::open ? 0 : kMargin);
}

TemplateCellArgs TemplateNetListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = m_util->templates.at(row);
    TemplateCellArgs args;
    if (!bean.cover.isEmpty())
        args.cover = bean.cover;
    args.title = bean.title;
    args.time = bean.displayTime;
    args.width = bean.width;
    args.height = bean.height;
    args.isMoreOpen = bean.moreMenuOpen;
    args.showMore = true;
    args.showTime = true;
    TemplateNetPageUtil *util = m_util;
    args.onTap = [util, bean] { util->onTapScene(bean); };
    args.onMore = [util, row](QWidget *moreButton) { util->onMore(moreButton, row); };
    return args;
}
