#include "views/cloud/template/cloud_template_page.h"

#include "app/utils/guarded_call.h"
#include "design/bn_retire.h"
#include "views/cloud/subview/cloud_bottom_menu.h"
#include "views/cloud/subview/cloud_empty_page.h"
#include "views/cloud/subview/cloud_top_menu.h"
#include "views/cloud/template/cloud_template_util.h"

#include "app/utils/locale_text_util.h"
#include "views/template/subview/template_cell_args.h"
#include "views/template/subview/template_list_body.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

CloudTemplatePage::CloudTemplatePage(EventBus &bus, const QString &keyword, bool isGrid, QWidget *parent)
    : QWidget(parent), util_(new CloudTemplateUtil(bus, this))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    body_ = new TemplateListBody;
    column_->addWidget(body_, 1);
    util_->keyword = keyword;
    util_->isGrid = isGrid;
    util_->onUpdate = guardedCall(this, &CloudTemplatePage::rebuild);
    util_->loadConfig();
    rebuild();
    util_->loadData();
}

CloudTemplatePage::~CloudTemplatePage()
{
    util_->onUpdate = {};
    util_->close();
}

void CloudTemplatePage::rebuild()
{
    CloudTemplateUtil *util = util_;
    // The bars are small and hold the pressed button: the old ones go once control is back in the loop.
    for (QWidget *old : {static_cast<QWidget *>(top_), static_cast<QWidget *>(bottom_)}) {
        BNRetire::later(old);
    }
    top_ = new CloudTopMenu(false, [util] { util->onDelete(); }, util->checkCount > 0,
                             LocaleTextUtil::text(QStringLiteral("template_template")));
    column_->insertWidget(0, top_);
    bottom_ = new CloudBottomMenu(util->isCheckAll, util->checkCount, int(util->totalPage), util->page - 1,
                                   [util] { util->onCheckAll(); }, [util](int index) { util->onPageChange(index); });
    column_->addWidget(bottom_);

    if (util->templates.isEmpty()) {
        // A list the server did not answer is not an empty account: it says so instead of "no templates".
        const QString text = LocaleTextUtil::text(util->isLoading    ? QStringLiteral("refresh_header_loading")
                                                  : util->isNetError ? QStringLiteral("dialog_check_net")
                                                  : util->isSearched ? QStringLiteral("empty_search")
                                                                     : QStringLiteral("empty_template"));
        const bool search = !util->isLoading && !util->isNetError && !util->keyword.isEmpty();
        body_->showEmpty(QStringLiteral("%1 %2").arg(text).arg(search),
                          [text, search] { return new CloudEmptyPage(text, search); });
        return;
    }
    body_->showTemplateCells(util->isGrid, int(util->templates.size()), [this](int row) { return cellArgs(row); });
}

TemplateCellArgs CloudTemplatePage::cellArgs(int row) const
{
    const TemplateBean &bean = util_->templates.at(row);
    TemplateCellArgs args = TemplateCellArgs::ofTemplate(bean);
    args.isCheck = bean.listSelected;
    args.checkable = true;
    args.showMore = true;
    args.showTime = true;
    CloudTemplateUtil *util = util_;
    args.onTap = [util, bean] { util->onTapScene(bean); };
    args.onMore = [util, row](QWidget *moreButton) { util->onMore(moreButton, row); };
    args.onCheck = [util, row] { util->onCheckOne(row); };
    return args;
}

// The menus and the empty view are made with their texts.
void CloudTemplatePage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}
