#include "views/template/subview/template_list_body.h"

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
    m_empty = build();
    m_layout->insertWidget(0, m_empty, 1);
}

void TemplateListBody::showCells(bool grid, int rowHeight, int count, SliverCellView::Builder builder)
{
    drop(m_empty);
    m_emptyKind.clear();
    m_cells->show();
    if (m_cellsGrid != grid) {
        m_cellsGrid = grid;
        if (grid)
            m_cells->setGrid(SliverGridDelegateWithFixedSize(kTileHeight));
        else
            m_cells->setList(rowHeight, 0);
    }
    m_cells->setItems(count, std::move(builder));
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
