#include "views/scene/gallery/scene_list_widget.h"

#include "views/scene/gallery/scene_page_util.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_style.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_cell_args.h"
#include "views/template/subview/template_grid_cell.h"
#include "views/template/subview/template_list_cell.h"

#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;
constexpr int kTileHeight = 225;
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

SceneListWidget::SceneListWidget(ScenePageUtil *pageUtil, QWidget *parent)
    : QWidget(parent), m_util(pageUtil), m_layout(new QVBoxLayout(this)), m_cells(new SliverCellView)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_cells->setPadding(QMargins(kMargin, kMargin, kMargin, kMargin));
    m_layout->addWidget(m_cells, 1);
    rebuild();
}

void SceneListWidget::rebuild()
{
    m_util->onUpdate = [self = QPointer<SceneListWidget>(this)] {
        if (self)
            self->rebuild();
    };
    if (m_util->templates.isEmpty()) {
        m_cells->setItems(0, {});
        m_cells->hide();
        drop(m_pagination);
        if (m_util->isLoading)
            showEmpty(QStringLiteral("refresh_header_loading"), false);
        else
            showEmpty(m_util->isSearch ? QStringLiteral("empty_search") : QStringLiteral("empty_template"),
                      !m_util->keyword.isEmpty());
        return;
    }
    drop(m_empty);
    m_emptyText.clear();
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
        m_pagination->setContentsMargins(kMargin, kBarMarginY, kMargin, kBarMarginY);
        m_layout->addWidget(m_pagination, 0, Qt::AlignHCenter);
    }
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

void SceneListWidget::showEmpty(const QString &text, bool searchPicture)
{
    if (m_empty && m_emptyText == text && m_emptySearch == searchPicture)
        return;
    drop(m_empty);
    m_emptyText = text;
    m_emptySearch = searchPicture;
    SceneEmptyPageArgs args;
    args.text = scene_style::text(text);
    args.isSearch = searchPicture;
    m_empty = new SceneEmptyPage(args);
    m_layout->insertWidget(0, m_empty, 1);
}
