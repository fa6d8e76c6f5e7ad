/*
 * Joins a search helper and a document helper into one page with a bar above a list. Both start
 * from the same CloudArg and report changes through onUpdate, which leads to rebuild; rebuild
 * copies their state into the bar and the list. The callbacks are set only after the bar and list
 * exist, because rebuild uses both.
 */
#include "views/cloud/doc/open/cloud_doc_open_list_page.h"

#include "views/cloud/doc/cloud_doc_list_page.h"
#include "views/cloud/doc/cloud_doc_util.h"
#include "views/cloud/util/cloud_search_util.h"

#include "views/template/open/template_open_nav_bar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kPaginationSide = 20;

} // namespace

CloudDocOpenListPage::CloudDocOpenListPage(EventBus &bus, const CloudArg &arg, QWidget *parent)
    : QWidget(parent), search_(new CloudSearchUtil(bus, this, true)),
      util_(new CloudDocUtil(bus, CloudDocUtil::Options{.showCheck = false, .fromOpen = true}, this))
{
    util_->fun = arg.fun;
    util_->keyword = arg.keyword;
    util_->isGrid = arg.isGrid;
    search_->searchText = arg.keyword;
    search_->textController.setText(arg.keyword);
    search_->isGrid = arg.isGrid;
    // The bar's callbacks hold the helper itself, so they do not go through the page.
    CloudSearchUtil *search = search_;
    nav_ = new TemplateOpenNavBar(arg.title, arg.isGrid, &search->textFocusNode, &search->textController,
                                   [search] { search->onRefresh(); }, [search](bool grid) { search->onSwitch(grid); },
                                   [search](const QString &text) { search->onSearch(text); });
    list_ = new CloudDocListPage(util_);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(nav_);
    column->addWidget(list_, 1);
    // The QPointer turns a callback that arrives after the page is gone into a no-op.
    const auto update = [self = QPointer<CloudDocOpenListPage>(this)] {
        if (self)
            self->rebuild();
    };
    search_->onUpdate = update;
    util_->onUpdate = update;
    search_->loadConfig();
    util_->loadConfig();
    // Draws the page once from the starting values, before the documents are asked for.
    rebuild();
    util_->loadData();
}

CloudDocOpenListPage::~CloudDocOpenListPage()
{
    // The callbacks are emptied before the helpers are closed: the QPointer is not yet null in
    // this body, so an update sent while closing would still run rebuild on a page being
    // destroyed.
    search_->onUpdate = {};
    util_->onUpdate = {};
    search_->close();
    util_->onClose();
}

void CloudDocOpenListPage::rebuild()
{
    nav_->setGrid(search_->isGrid);
    list_->rebuild();
    CloudDocUtil *util = util_;
    // util counts pages from 1 and the page bar from 0, so page 3 is passed as 2. Without
    // documents no page bar is asked for.
    if (!util->documents.isEmpty())
        list_->showPagination(util->totalPage, util->page - 1, [util](int index) { util->onPageChange(index); },
                               kPaginationSide);
}
