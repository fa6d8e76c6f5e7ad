// The view of one recent-template list: the empty view, or the check bar, the cloud-quota tip, the grid
// or list of cells and the page bar.
#pragma once

#include "views/template/local/template_local_page_util.h"
#include "views/template/subview/template_cell_args.h"

#include <QPointer>
#include <QWidget>

class BNNumberPagination;
class QVBoxLayout;
class SceneCheckBar;
class SceneEmptyPage;
class SliverCellView;
class TemplateTip;

class TemplateLocalListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 240;

    TemplateLocalListWidget(TemplateLocalPageUtil *pageUtil, bool showCheckBar, bool showTip, QWidget *parent = nullptr);

    // Shows the util's state now; the util calls it through its onUpdate.
    void rebuild();

    TemplateLocalPageUtil *pageUtil() const { return util_; }
    // What a cell of the list is given for the template at `index`.
    TemplateCellArgs cellArgs(int index) const;

    // The parts shown now, nullptr for those hidden.
    SceneEmptyPage *emptyPage() const { return empty_; }
    SceneCheckBar *checkBar() const { return checkBar_; }
    TemplateTip *tip() const { return tip_; }
    SliverCellView *cellView() const { return cells_; }
    BNNumberPagination *pagination() const { return pagination_; }

protected:
    // The parts are made with their texts; a new language makes them again.
    void changeEvent(QEvent *event) override;

private:
    template <class T>
    void replace(T *&slot, T *fresh, int position);

    QPointer<TemplateLocalPageUtil> util_;
    bool showCheckBar_;
    bool showTip_;
    QVBoxLayout *column_;
    SceneEmptyPage *empty_ = nullptr;
    SceneCheckBar *checkBar_ = nullptr;
    TemplateTip *tip_ = nullptr;
    SliverCellView *cells_ = nullptr;
    BNNumberPagination *pagination_ = nullptr;
    bool shownGrid_ = true;
};
