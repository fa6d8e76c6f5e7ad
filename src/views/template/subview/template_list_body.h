// The body of a template list page: an empty view, or the cells in a lazily built grid or list with the
// page bar under them. Parts are replaced only when what they show changes, and a replaced part goes once
// control is back in the event loop, since it may be the one whose click asked for the change.
#pragma once

#include "design/bn_number_pagination.h"
#include "views/template/subview/sliver_cell_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
struct TemplateCellArgs;

class TemplateListBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 20;
    static constexpr int kTileHeight = 240;

    explicit TemplateListBody(QWidget *parent = nullptr);

    // Shows the view `build` makes instead of the cells; `kind` names it, so the same kind is kept.
    void showEmpty(const QString &kind, const std::function<QWidget *()> &build);
    // Shows `count` cells in a grid of 158 x 240 tiles (or the grid set by setGridLayout) or a list of
    // `rowHeight` rows, 20 from every side.
    void showCells(bool grid, int rowHeight, int count, SliverCellView::Builder builder);
    // The empty view of a list: the text of `key`, with the empty-search picture when asked.
    void showEmptyText(const QString &key, bool searchPicture);
    // Cells made from `argsOf`: Grid cells in the grid, List cells in rows of List::kHeight. A cell already
    // built is brought up to date in place; one of the other kind, built while the view switched, is replaced.
    template <class Grid, class List, class Args>
    void showCellsOf(bool grid, int count, std::function<Args(int row)> argsOf)
    {
        showCells(grid, List::kHeight, count, [grid, argsOf = std::move(argsOf)](int row, QWidget *existing) {
            return grid ? reuse<Grid>(existing, argsOf(row)) : reuse<List>(existing, argsOf(row));
        });
    }
    // Template cells: grid cells in the grid, list cells in the list.
    void showTemplateCells(bool grid, int count, std::function<TemplateCellArgs(int row)> argsOf);
    // A page of a server's templates: the empty text while it loads, after a search that found nothing or when
    // there are none; else its cells and, with `side` margins, its page numbers.
    template <class PageUtil>
    void showServerPage(PageUtil *util, int side, std::function<TemplateCellArgs(int row)> argsOf)
    {
        if (util->templates.isEmpty()) {
            const QString key = util->isLoading  ? QStringLiteral("refresh_header_loading")
                                : util->isSearch ? QStringLiteral("empty_search")
                                                 : QStringLiteral("empty_template");
            showEmptyText(key, !util->isLoading && !util->keyword.isEmpty());
            return;
        }
        showTemplateCells(util->isGrid, int(util->templates.size()), std::move(argsOf));
        showPagination(util->totalPage, util->page - 1, [util](int index) { util->onPageChange(index); }, side);
    }
    // Another grid for the next showCells; the cells built so far are dropped then.
    void setGridLayout(SliverCellView::GridLayout layout);
    // The page bar under the cells when there is more than one page, with `side` margins left and right.
    void showPagination(qint64 totalPage, int currentIndex, std::function<void(int)> onChanged, int side);

    QWidget *emptyView() const { return empty_; }
    SliverCellView *cellView() const { return cells_; }
    BNNumberPagination *pagination() const { return pagination_; }

protected:
    // The empty view is made again in the new language.
    void changeEvent(QEvent *event) override;

private:
    template <class Cell, class Args>
    static QWidget *reuse(QWidget *existing, Args args)
    {
        if (auto *cell = qobject_cast<Cell *>(existing)) {
            cell->setArgs(std::move(args));
            return cell;
        }
        return new Cell(std::move(args));
    }

    QVBoxLayout *layout_;
    QPointer<QWidget> empty_;
    QString emptyKind_;
    std::function<QWidget *()> emptyBuild_;
    SliverCellView *cells_;
    std::optional<bool> cellsGrid_;
    SliverCellView::GridLayout gridLayout_;
    QPointer<BNNumberPagination> pagination_;
    std::optional<std::pair<qint64, int>> paginationState_;
};
