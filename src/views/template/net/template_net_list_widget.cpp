#include "views/template/net/template_net_list_widget.h"

#include "app/utils/user_util.h"
#include "design/bn_number_pagination.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_style.h"
#include "views/template/net/template_net_page_util.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_cell_args.h"
#include "views/template/subview/template_grid_cell.h"
#include "views/template/subview/template_list_cell.h"

#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;
constexpr int kTileHeight = 240;
constexpr int kBarMarginY = 10;

// The widget may be the one whose click got us here, so it goes once control is back in the event loop.
template <class T>
void drop(QPointer<T> &widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
    widget = nullptr;
}

} // namespace

TemplateNetListWidget::TemplateNetListWidget(TemplateNetPageUtil *pageUtil, QWidget *parent)
    : QWidget(parent), m_util(pageUtil), m_layout(new QVBoxLayout(this)), m_cells(new SliverCellView)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_cells->setPadding(QMargins(kMargin, kMargin, kMargin, kMargin));
    m_layout->addWidget(m_cells, 1);
    rebuild();
}

void TemplateNetListWidget::rebuild()
{
    m_util->onUpdate = [self = QPointer<TemplateNetListWidget>(this)] {
        if (self)
            self->rebuild();
    };
    if (m_util->templates.isEmpty()) {
        m_cells->setItems(0, {});
        m_cells->hide();
        drop(m_pagination);
        if (!UserUtil::isLogin())
            showEmpty(QStringLiteral("login"), false);
        else if (m_util->isLoading)
            showEmpty(QStringLiteral("refresh_header_loading"), false);
        else
            showEmpty(m_util->isSearch ? QStringLiteral("empty_search") : QStringLiteral("empty_template"),
                      !m_util->keyword.isEmpty());
        return;
    }
    drop(m_empty);
    m_emptyKind.clear();
    m_cells->show();
    if (m_cellsGrid != m_util->isGrid) {
        m_cellsGrid = m_util->isGrid;
        if (m_util->isGrid)
            m_cells->setGrid(SliverGridDelegateWithFixedSize(kTileHeight));
        else
            m_cells->setList(TemplateListCell::kHeight, 0);
    }
    const bool grid = m_util->isGrid;
    m_cells->setItems(int(m_util->templates.size()), [this, grid](int row, QWidget *existing) -> QWidget * {
        const TemplateCellArgs args = cellArgs(row);
        // A cell of the other kind, built while the view switched, is replaced.
        auto *cell = grid ? static_cast<TemplateCell *>(qobject_cast<TemplateGridCell *>(existing))
                          : static_cast<TemplateCell *>(qobject_cast<TemplateListCell *>(existing));
        if (cell) {
            cell->setArgs(args);
            return cell;
        }
        if (grid)
            return new TemplateGridCell(args);
        return new TemplateListCell(args);
    });

    drop(m_pagination);
    if (m_util->totalPage > 1) {
        m_pagination = new BNNumberPagination(int(m_util->totalPage), m_util->page - 1, [util = m_util](int index) {
            util->onPageChange(index);
        });
        const int side = m_util->pageType == TemplateNetPageType::open ? 0 : kMargin;
        m_pagination->setContentsMargins(side, kBarMarginY, side, kBarMarginY);
        m_layout->addWidget(m_pagination);
    }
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

void TemplateNetListWidget::showEmpty(const QString &kind, bool searchPicture)
{
    const QString wanted = kind + (searchPicture ? QStringLiteral("+search") : QString());
    if (m_empty && m_emptyKind == wanted)
        return;
    drop(m_empty);
    m_emptyKind = wanted;
    if (kind == QLatin1String("login")) {
        m_empty = new SceneEmptyLoginPage;
    } else {
        SceneEmptyPageArgs args;
        args.text = scene_style::text(kind);
        args.isSearch = searchPicture;
        m_empty = new SceneEmptyPage(args);
    }
    m_layout->insertWidget(0, m_empty, 1);
}
