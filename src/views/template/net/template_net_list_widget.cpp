/*
 * Draws one cloud template list from its controller and registers itself as the controller's
 * onUpdate, so each change of state leads back into rebuild. The sign-in view appears only when
 * there are no rows and nobody is signed in; all other states go to the shared list body.
 */
#include "views/template/net/template_net_list_widget.h"

#include "app/utils/guarded_call.h"
#include "app/utils/user_util.h"
#include "views/scene/scene_empty_login_page.h"
#include "views/template/net/template_net_page_util.h"
#include "views/template/subview/template_cell_args.h"

TemplateNetListWidget::TemplateNetListWidget(TemplateNetPageUtil *pageUtil, QWidget *parent)
    : TemplateListBody(parent), util_(pageUtil)
{
    rebuild();
}

void TemplateNetListWidget::rebuild()
{
    util_->onUpdate = guardedCall(this, &TemplateNetListWidget::rebuild);
    if (util_->templates.isEmpty() && !UserUtil::isLogin()) {
        showEmpty(QStringLiteral("login"), [] { return new SceneEmptyLoginPage; });
        return;
    }
    showServerPage(util_, util_->pageType == TemplateNetPageType::open ? 0 : kMargin,
                   [this](int row) { return cellArgs(row); });
}

TemplateCellArgs TemplateNetListWidget::cellArgs(int row) const
{
    const TemplateBean &bean = util_->templates.at(row);
    TemplateCellArgs args = TemplateCellArgs::ofTemplate(bean);
    args.showMore = true;
    args.showTime = true;
    TemplateNetPageUtil *util = util_;
    // The closures hold the controller and not this view. A tap carries its own copy of the
    // template, while the more button passes the row, which is looked up in the controller's
    // templates.
    args.onTap = [util, bean] { util->onTapScene(bean); };
    args.onMore = [util, row](QWidget *moreButton) { util->onMore(moreButton, row); };
    return args;
}
