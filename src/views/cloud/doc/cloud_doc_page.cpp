#include "views/cloud/doc/cloud_doc_page.h"

#include "app/utils/guarded_call.h"
#include "design/bn_retire.h"
#include "views/cloud/doc/app_fun_action.h"
#include "views/cloud/doc/open/cloud_doc_open_page.h"
#include "views/cloud/doc/cloud_doc_list_page.h"
#include "views/cloud/doc/cloud_doc_util.h"
#include "views/cloud/subview/cloud_bottom_menu.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/subview/cloud_top_menu.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

CloudDocPage::CloudDocPage(EventBus &bus, const CloudArg &arg, QWidget *parent)
    : QWidget(parent), arg_(arg), util_(new CloudDocUtil(bus, this))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    list_ = new CloudDocListPage(util_);
    column_->addWidget(list_, 1);
    util_->fun = arg.fun;
    util_->keyword = arg.keyword;
    util_->isGrid = arg.isGrid;
    util_->onUpdate = guardedCall(this, &CloudDocPage::rebuild);
    util_->loadConfig();
    rebuild();
    util_->loadData();
}

CloudDocPage::~CloudDocPage()
{
    util_->onUpdate = {};
    util_->onClose();
}

void CloudDocPage::install(EventBus &bus)
{
    for (AppFun fun : {AppFun::pdf, AppFun::excel, AppFun::csv, AppFun::my_sql, AppFun::sql_server, AppFun::postgres_sql})
        CloudNavBar::installBody(fun, [&bus](const CloudArg &arg) { return new CloudDocPage(bus, arg); });
    AppFunAction::install(bus);
    CloudDocOpenPage::installPage(bus);
}

void CloudDocPage::rebuild()
{
    CloudDocUtil *util = util_;
    // The bars are small and hold the pressed button: the old ones go once control is back in the loop.
    for (QWidget *old : {static_cast<QWidget *>(top_), static_cast<QWidget *>(bottom_)}) {
        BNRetire::later(old);
    }
    CloudTopMenuOptions options;
    options.showUpload = util->isUpload;
    options.showAdd = util->isAdd;
    options.onUpload = [util] { util->onUpload(); };
    options.onAdd = [util, self = QPointer<CloudDocPage>(this)] { util->onAdd(self); };
    top_ = new CloudTopMenu(util->isData, [util] { util->onDelete(); }, util->checkCount > 0, arg_.title, options);
    column_->insertWidget(0, top_);
    bottom_ = new CloudBottomMenu(util->isCheckAll, util->checkCount, util->totalPage, util->page - 1,
                                   [util] { util->onCheckAll(); }, [util](int index) { util->onPageChange(index); });
    column_->addWidget(bottom_);
    list_->rebuild();
}

// The menus and the empty view are made with their texts.
void CloudDocPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}
