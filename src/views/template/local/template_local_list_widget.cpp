/*
 * Draws one page of a template list from its util and draws it again whenever the util reports a
 * change. A rebuild either leaves the empty view alone in the column or stacks the other parts
 * from top to bottom, counting positions as it goes. The cell view outlives rebuilds as long as
 * there are templates, and its cells are refilled through a factory callback. Presses go back to
 * the util by index, and the util's next update leads to another rebuild.
 */
#include "views/template/local/template_local_list_widget.h"

#include "app/utils/guarded_call.h"
#include "design/bn_retire.h"
#include "views/template/local/template_local_page_util.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/cache/db/upload_holds.h"
#include "design/bn_number_pagination.h"
#include "views/scene/scene_empty_page.h"
#include "views/template/subview/scene_check_bar.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_grid_cell.h"
#include "views/template/subview/template_list_cell.h"
#include "views/template/subview/template_tip.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;

} // namespace

TemplateLocalListWidget::TemplateLocalListWidget(TemplateLocalPageUtil *pageUtil, bool showCheckBar, bool showTip,
                                                 QWidget *parent)
    : QWidget(parent), util_(pageUtil), showCheckBar_(showCheckBar), showTip_(showTip)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

void TemplateLocalListWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

// The index must lie within the util's current templates; the cell factory in rebuild checks this
// before it calls.
TemplateCellArgs TemplateLocalListWidget::cellArgs(int index) const
{
    const TemplateBean &bean = util_->templates.at(index);
    TemplateCellArgs args = TemplateCellArgs::ofTemplate(bean, TemplateCellArgs::CoverFrom::localBytes);
    if (bean.editCoverData) {
        // A save rewrites the file and stamps its row anew.
        args.coverIdentity = QStringLiteral("local:%1:%2:%3")
                                 .arg(bean.db_id)
                                 .arg(bean.db_ctimestamp)
                                 .arg(bean.editCoverData->size());
    }
    args.coverHeight = SliverGridDelegateWithFixedSize::kTileWidth;
    args.isFileError = bean.localFileError;
    args.showMore = true;
    args.showTime = true;
    args.showStatus = !bean.isSaveNet();
    args.isLocalFile = !CacheHelper::internalFilePath(bean.db_filePath);
    // A refusal is looked up only for a template that shows its status and whose file is internal;
    // with no refusal the tip stays empty.
    if (args.showStatus && !args.isLocalFile)
        args.statusTip = UploadHolds::refusalOf(bean.db_id, bean.db_ctimestamp, bean.title).value_or(QString());
    args.isCheck = bean.listSelected;
    args.checkable = showCheckBar_;
    // The handlers hold a guarded pointer, so a press that comes after the util is gone does
    // nothing. They keep the index rather than the template, so a reused cell needs fresh args
    // when the list changes.
    const QPointer<TemplateLocalPageUtil> util = util_;
    args.onTap = [util, index] {
        if (util)
            util->onTapScene(index);
    };
    args.onMore = [util, index](QWidget *button) {
        if (util)
            util->onMore(button, index);
    };
    args.onCheck = [util, index] {
        if (util)
            util->onCheckOne(index);
    };
    return args;
}

// Takes the old part out of the layout before inserting the new one, so position counts only the
// parts that remain. A null fresh part just empties the slot.
template <class T>
void TemplateLocalListWidget::replace(T *&slot, T *fresh, int position)
{
    // The old part may hold the button whose press led to this rebuild.
    if (slot) {
        column_->removeWidget(slot);
        BNRetire::later(slot);
    }
    slot = fresh;
    if (fresh)
        column_->insertWidget(position, fresh);
}

void TemplateLocalListWidget::rebuild()
{
    if (!util_)
        return;
    // Each rebuild claims the util's single callback, so of several lists on one util the last to
    // rebuild gets its updates.
    util_->onUpdate = guardedCall(this, &TemplateLocalListWidget::rebuild);
    TemplateLocalPageUtil &util = *util_;
    if (util.templates.isEmpty()) {
        // T is spelled out in these calls because it cannot be deduced from nullptr.
        replace<SceneCheckBar>(checkBar_, nullptr, 0);
        replace<TemplateTip>(tip_, nullptr, 0);
        replace<SliverCellView>(cells_, nullptr, 0);
        replace<BNNumberPagination>(pagination_, nullptr, 0);
        // Loading is tested first, so a page still waiting for its rows is not announced as empty.
        const QString key = util.isLoading ? QStringLiteral("refresh_header_loading")
                            : util.isSearch ? QStringLiteral("empty_search")
                                            : QStringLiteral("empty_template");
        SceneEmptyPageArgs args;
        args.text = LocaleTextUtil::text(key);
        args.isSearch = !util.isLoading && !util.keyword.isEmpty();
        replace(empty_, new SceneEmptyPage(args), 0);
        return;
    }
    replace<SceneEmptyPage>(empty_, nullptr, 0);
    int position = 0;
    if (showCheckBar_) {
        const QPointer<TemplateLocalPageUtil> owner = util_;
        replace<SceneCheckBar>(checkBar_,
                new SceneCheckBar(util.isCheckAll, util.checkCount, [owner] { if (owner) owner->onCheckAll(); },
                                  [owner] { if (owner) owner->onDelete(); }),
                position++);
    }
    // An unknown document count shows no tip; a known one shows it once nothing is left, at 0 or
    // below.
    const bool tipShown = showTip_ && FileUtil::lastDocCount && FileUtil::lastDocCount->leave_total <= 0;
    // The tip is touched only when its visibility changes, unlike the check bar, which is made
    // anew each time to carry the current count.
    if (tipShown != (tip_ != nullptr))
        replace(tip_, tipShown ? new TemplateTip : nullptr, position);
    // With check bar and tip both shown, they take 0 and 1, the cells 2 and the page bar 3; with
    // neither, the cells take 0 and the page bar 1.
    position += tipShown ? 1 : 0;

    if (!cells_) {
        cells_ = new SliverCellView;
        cells_->setPadding(QMargins(kMargin, kMargin, kMargin, kMargin));
        column_->insertWidget(position, cells_, 1);
        // Set to the opposite of the wanted mode so that the test below always configures a new
        // cell view.
        shownGrid_ = !util.isGrid;
    }
    if (shownGrid_ != util.isGrid) {
        shownGrid_ = util.isGrid;
        if (util.isGrid)
            cells_->setGrid(SliverGridDelegateWithFixedSize(kTileHeight));
        else
            cells_->setList(TemplateListCell::kHeight, 0);
    }
    // Copied for the factory, which may run after this rebuild and must keep to the layout the
    // cell view was given here.
    const bool grid = util.isGrid;
    cells_->setItems(int(util.templates.size()), [this, grid](int index, QWidget *existing) -> QWidget * {
        // A load empties the page until its rows come, while the cells may still be laid out (a page
        // change replaces the page bar); a cell not built yet waits for the rebuild the load ends with.
        if (!util_ || index >= util_->templates.size())
            return existing ? existing : new QWidget;
        const TemplateCellArgs args = cellArgs(index);
        // The cast yields null for a missing cell or one of the other kind, as after a switch
        // between grid and list, and a new cell is then built.
        auto *cell = grid ? static_cast<TemplateCell *>(qobject_cast<TemplateGridCell *>(existing))
                          : qobject_cast<TemplateListCell *>(existing);
        if (cell) {
            cell->setArgs(args);
            return cell;
        }
        return grid ? static_cast<QWidget *>(new TemplateGridCell(args)) : new TemplateListCell(args);
    });
    ++position;

    BNNumberPagination *pagination = nullptr;
    // A single page needs no bar, and the null then clears any earlier one. The util counts pages
    // from 1 and the bar from 0, so page 3 is passed as 2.
    if (util.totalPage > 1) {
        const QPointer<TemplateLocalPageUtil> owner = util_;
        pagination = new BNNumberPagination(util.totalPage, util.page - 1, [owner](int index) {
            if (owner)
                owner->onPageChange(index);
        });
        const int side = util.pageType == TemplateLocalPageType::open ? 0 : kMargin;
        pagination->setContentsMargins(side, 10, side, 10);
    }
    replace(pagination_, pagination, position);
}
