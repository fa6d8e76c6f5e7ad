#include "views/template/record/template_record_page.h"

#include "app/utils/guarded_call.h"
#include "views/home/index/home_panes.h"
#include "views/scene/scene_nav_bar.h"
#include "views/screen_context.h"
#include "views/template/record/template_grid_check_cell.h"
#include "views/template/record/template_list_check_cell.h"
#include "views/template/record/template_record_top_bar.h"
#include "views/template/subview/template_list_body.h"
#include "app/utils/time_util.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

TemplateRecordPage::TemplateRecordPage(EventBus &bus, OverlayManager &overlay, QWidget *parent)
    : QWidget(parent), util_(bus, overlay)
{
    SceneNavBarArgs nav = SceneNavBar::searchArgs(&util_);
    nav.onRefresh = [this] { util_.onSearchBarRefresh(); };
    nav_ = new SceneNavBar(nav);

    TemplateRecordTopBar::Actions actions;
    actions.onCheckAll = [this] { util_.onCheckAll(); };
    actions.onDelete = [this] { util_.onDeleteSome(); };
    actions.onDate = [this](QWidget *box) { util_.onDate(box); };
    actions.onDateClear = [this] { util_.onDateClear(); };
    top_ = new TemplateRecordTopBar(actions);
    body_ = new TemplateListBody;

    QVBoxLayout *column = SceneNavBar::listPage(this, nav_);
    column->addWidget(top_);
    column->addWidget(body_, 1);

    util_.onUpdate = guardedCall(this, &TemplateRecordPage::rebuild);
    util_.loadData();
}

void TemplateRecordPage::installPage(const ScreenContext &context)
{
    HomePanes::install(AppFun::print_record, [&bus = context.services.bus, &overlay = context.overlay](
                                                 const HomePaneArgs &, QWidget *shown) -> QWidget * {
        if (qobject_cast<TemplateRecordPage *>(shown))
            return shown;
        return new TemplateRecordPage(bus, overlay);
    });
}

// The tick bar and the cells are made with their texts; a new language makes them again.
void TemplateRecordPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void TemplateRecordPage::rebuild()
{
    nav_->setGrid(util_.isGrid);
    top_->setState({util_.isCheckAll, util_.checkCount, util_.startTime, util_.endTime, util_.isDateOpen});
    if (util_.templates.isEmpty()) {
        const QString text = util_.isLoading ? QStringLiteral("refresh_header_loading") : QStringLiteral("empty_record");
        body_->showEmptyText(text, false);
        return;
    }
    body_->showCellsOf<TemplateGridCheckCell, TemplateListCheckCell, TemplateCheckCellArgs>(
        util_.isGrid, int(util_.templates.size()), [this](int row) { return cellArgs(row); });
    body_->showPagination(util_.totalPage, util_.page - 1, [this](int index) { util_.onPageChange(index); },
                           TemplateListBody::kMargin);
}

TemplateCheckCellArgs TemplateRecordPage::cellArgs(int row)
{
    const TemplateBean &record = util_.templates.at(row);
    TemplateCheckCellArgs args;
    if (record.editCoverData && !record.editCoverData->isEmpty())
        args.cover = *record.editCoverData;
    args.isFileError = record.localFileError;
    args.title = record.title;
    args.time = TimeUtil::shownDateTime(record.displayTime);
    args.width = record.width;
    args.height = record.height;
    args.isCheck = record.listSelected;
    args.onCheck = [this, row] { util_.onCheckOne(row); };
    args.onDelete = [this, record] { util_.onDeleteOne(record); };
    args.onTap = [this, record] { util_.onTapScene(record); };
    return args;
}
