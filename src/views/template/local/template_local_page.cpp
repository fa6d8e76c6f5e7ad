/*
 * Builds the home pane from two controllers, one for the search bar with its results and one for
 * the plain list, and hands both to a single content widget. A change of search state comes back
 * through the search controller's onUpdate into rebuild, which sets the bar's grid switch and then
 * redraws the content. The first load of the plain list starts at the end of construction.
 */
#include "views/template/local/template_local_page.h"

#include "app/utils/app_services.h"
#include "app/utils/guarded_call.h"
#include "views/template/local/template_local_content.h"
#include "views/template/local/template_local_page_util.h"
#include "views/template/local/template_local_search_util.h"

#include "views/home/index/home_panes.h"
#include "views/scene/scene_nav_bar.h"

#include <QPointer>
#include <QVBoxLayout>

TemplateLocalPage::TemplateLocalPage(EventBus &bus, QWidget *parent)
    : QWidget(parent), search_(new TemplateLocalSearchUtil(TemplateLocalPageType::main, bus, this)),
      list_(new TemplateLocalPageUtil(TemplateLocalPageType::main, false, bus, this))
{
    SceneNavBarArgs bar = SceneNavBar::searchArgs(search_);
    bar.showClear = true;
    const QPointer<TemplateLocalSearchUtil> search = search_;
    bar.onClear = [search] { if (search) search->onClear(); };
    bar.onRefresh = [search] { if (search) search->onRefresh(); };
    bar_ = new SceneNavBar(std::move(bar));
    column_ = SceneNavBar::listPage(this, bar_);
    search_->onUpdate = guardedCall(this, &TemplateLocalPage::rebuild);
    search_->loadConfig();
    content_ = new TemplateLocalContent(search_, list_, true);
    column_->addWidget(content_, 1);
    rebuild();
    list_->onRefresh();
}

TemplateLocalPage::~TemplateLocalPage()
{
    // The controllers are children of this page, so they still exist here and go only later, in
    // the base destructor.
    search_->close();
}

void TemplateLocalPage::installPane(const AppServices &services)
{
    HomePanes::install(AppFun::template_local, [&bus = services.bus](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        // A pane built earlier is handed back unchanged, which keeps its search and page.
        return shown ? shown : new TemplateLocalPage(bus);
    });
}

void TemplateLocalPage::rebuild()
{
    bar_->setGrid(search_->isGrid);
    content_->rebuild();
}
