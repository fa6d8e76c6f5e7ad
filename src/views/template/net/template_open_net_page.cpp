/*
 * Puts one search bar over two list views, one for the plain list and one for the results, and
 * shows one of them at a time. Each view redraws itself when its own controller changes; rebuild
 * here handles changes of the search state, namely the grid switch and which view is visible.
 */
#include "views/template/net/template_open_net_page.h"

#include "app/utils/guarded_call.h"
#include "app/utils/locale_text_util.h"
#include "views/template/net/template_net_list_widget.h"
#include "views/template/net/template_net_page_util.h"
#include "views/template/open/template_open_nav_bar.h"
#include "views/template/open/template_open_page.h"

#include <QPointer>
#include <QVBoxLayout>

TemplateOpenNetPage::TemplateOpenNetPage(EventBus &bus, QWidget *parent)
    : QWidget(parent), search_(new TemplateNetSearchUtil(bus, this)),
      list_(new TemplateNetPageUtil(TemplateNetPageType::open, false, bus, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<TemplateNetSearchUtil> search = search_;
    bar_ = new TemplateOpenNavBar(
        LocaleTextUtil::text(QStringLiteral("template_cloud")), search_->isGrid, &search_->textFocusNode,
        &search_->textController, [search] { if (search) search->onRefresh(); },
        [search](bool grid) { if (search) search->onSwitch(grid); },
        [search](const QString &text) { if (search) search->onSearch(text); });
    column->addWidget(bar_);
    plainView_ = new TemplateNetListWidget(list_);
    // The view only borrows this controller, which search_ goes on owning.
    searchView_ = new TemplateNetListWidget(search_->pageUtil.get());
    column->addWidget(plainView_, 1);
    column->addWidget(searchView_, 1);
    // Connected only now because rebuild uses the bar and both views, which must exist by then.
    search_->onUpdate = guardedCall(this, &TemplateOpenNetPage::rebuild);
    search_->loadConfig();
    rebuild();
    // Only the plain list is loaded at the start; the results list waits for a committed search.
    list_->onRefresh();
}

TemplateOpenNetPage::~TemplateOpenNetPage()
{
    search_->close();
    list_->dispose();
}

void TemplateOpenNetPage::install(EventBus &bus)
{
    // The builder keeps a reference to the bus, which must therefore outlive it.
    TemplateOpenPage::setNetPageBuilder([&bus] { return new TemplateOpenNetPage(bus); });
}

TemplateNetListWidget *TemplateOpenNetPage::shownList() const
{
    return search_->searchText.isEmpty() ? plainView_ : searchView_;
}

void TemplateOpenNetPage::rebuild()
{
    bar_->setGrid(search_->isGrid);
    const bool searching = !search_->searchText.isEmpty();
    plainView_->setVisible(!searching);
    searchView_->setVisible(searching);
    // Only the visible view is redrawn, so one that was hidden catches up when it is shown again.
    shownList()->rebuild();
}
