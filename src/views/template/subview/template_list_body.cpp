#include "views/template/subview/template_list_body.h"

#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_style.h"
#include "views/template/subview/template_cell_args.h"
#include "views/template/subview/template_grid_cell.h"
#include "views/template/subview/template_list_cell.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

constexpr int kBarMarginY = 10;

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

TemplateListBody::TemplateListBody(QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_cells(new SliverCellView)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_cells->setPadding(QMargins(kMargin, kMargin, kMargin, kMargin));
    m_layout->addWidget(m_cells, 1);
}

void TemplateListBody::showEmpty(const QString &kind, const std::function<QWidget *()> &build)
{
    m_cells->setItems(0, {});
    m_cells->hide();
    drop(m_pagination);
    m_paginationState.reset();
    if (m_empty && m_emptyKind == kind)
        return;
    drop(m_empty);
    m_emptyKind = kind;
    m_emptyBuild = build;
    m_empty = build();
    m_layout->insertWidget(0, m_empty, 1);
}

void TemplateListBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_empty || !m_emptyBuild)
        return;
    drop(m_empty);
    m_empty = m_emptyBuild();
    m_layout->insertWidget(0, m_empty, 1);
}

void TemplateListBody::showCells(bool grid, int rowHeight, int count, SliverCellView::Builder builder)
{
    drop(m_empty);
    m_emptyKind.clear();
    m_emptyBuild = nullptr;
    m_cells->show();
    if (m_cellsGrid != grid) {
        m_cellsGrid = grid;
        if (grid && m_gridLayout)
            m_cells->setGridLayout(m_gridLayout);
        else if (grid)
            m_cells->setGrid(SliverGridDelegateWithFixedSize(kTileHeight));
        else
            m_cells->setList(rowHeight, 0);
    }
    m_cells->setItems(count, std::move(builder));
}

void TemplateListBody::showEmptyText(const QString &key, bool searchPicture)
{
    showEmpty(key + (searchPicture ? QStringLiteral("+search") : QString()), [key, searchPicture] {
        SceneEmptyPageArgs args;
        args.text = scene_style::text(key);
        args.isSearch = searchPicture;
        return new SceneEmptyPage(args);
    });
}

void TemplateListBody::showTemplateCells(bool grid, int count, std::function<TemplateCellArgs(int row)> argsOf)
{
    showCells(grid, TemplateListCell::kHeight, count, [grid, argsOf = std::move(argsOf)](int row, QWidget *existing) -> QWidget * {
        const TemplateCellArgs args = argsOf(row);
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
}

void TemplateListBody::setGridLayout(SliverCellView::GridLayout layout)
{
    m_gridLayout = std::move(layout);
    m_cellsGrid.reset();
}

void TemplateListBody::showPagination(qint64 totalPage, int currentIndex, std::function<void(int)> onChanged, int side)
{
    if (totalPage <= 1) {
        drop(m_pagination);
        m_paginationState.reset();
        return;
    }
    if (m_pagination && m_paginationState == std::pair(totalPage, currentIndex))
        return;
    drop(m_pagination);
    m_paginationState = std::pair(totalPage, currentIndex);
    m_pagination = new BNNumberPagination(int(totalPage), currentIndex, std::move(onChanged));
    m_pagination->setContentsMargins(side, kBarMarginY, side, kBarMarginY);
    m_layout->addWidget(m_pagination);
}
