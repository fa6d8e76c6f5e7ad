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
    : QWidget(parent), layout_(new QVBoxLayout(this)), cells_(new SliverCellView)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    cells_->setPadding(QMargins(kMargin, kMargin, kMargin, kMargin));
    layout_->addWidget(cells_, 1);
}

void TemplateListBody::showEmpty(const QString &kind, const std::function<QWidget *()> &build)
{
    cells_->setItems(0, {});
    cells_->hide();
    drop(pagination_);
    paginationState_.reset();
    if (empty_ && emptyKind_ == kind)
        return;
    drop(empty_);
    emptyKind_ = kind;
    emptyBuild_ = build;
    empty_ = build();
    layout_->insertWidget(0, empty_, 1);
}

void TemplateListBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !empty_ || !emptyBuild_)
        return;
    drop(empty_);
    empty_ = emptyBuild_();
    layout_->insertWidget(0, empty_, 1);
}

void TemplateListBody::showCells(bool grid, int rowHeight, int count, SliverCellView::Builder builder)
{
    drop(empty_);
    emptyKind_.clear();
    emptyBuild_ = nullptr;
    cells_->show();
    if (cellsGrid_ != grid) {
        cellsGrid_ = grid;
        if (grid && gridLayout_)
            cells_->setGridLayout(gridLayout_);
        else if (grid)
            cells_->setGrid(SliverGridDelegateWithFixedSize(kTileHeight));
        else
            cells_->setList(rowHeight, 0);
    }
    cells_->setItems(count, std::move(builder));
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
    showCellsOf<TemplateGridCell, TemplateListCell>(grid, count, std::move(argsOf));
}

void TemplateListBody::setGridLayout(SliverCellView::GridLayout layout)
{
    gridLayout_ = std::move(layout);
    cellsGrid_.reset();
}

void TemplateListBody::showPagination(qint64 totalPage, int currentIndex, std::function<void(int)> onChanged, int side)
{
    if (totalPage <= 1) {
        drop(pagination_);
        paginationState_.reset();
        return;
    }
    if (pagination_ && paginationState_ == std::pair(totalPage, currentIndex))
        return;
    drop(pagination_);
    paginationState_ = std::pair(totalPage, currentIndex);
    pagination_ = new BNNumberPagination(int(totalPage), currentIndex, std::move(onChanged));
    pagination_->setContentsMargins(side, kBarMarginY, side, kBarMarginY);
    layout_->addWidget(pagination_);
}
