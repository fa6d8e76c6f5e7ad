/*
 * Builds one tab as a navigation bar over a content widget, both working from the same search
 * helper. The bar's refresh, switch and search callbacks go into that helper, and its onUpdate
 * comes back to rebuild(), which passes the grid flag to the bar and rebuilds the content. The
 * list helper is asked to refresh last, once the widgets exist.
 */
#include "views/template/open/template_open_local_page.h"

#include "app/utils/guarded_call.h"
#include "views/template/local/template_local_content.h"
#include "views/template/local/template_local_page_util.h"
#include "views/template/local/template_local_search_util.h"
#include "views/template/open/template_open_nav_bar.h"

#include "app/utils/locale_text_util.h"

#include <QPointer>
#include <QVBoxLayout>

TemplateOpenLocalPage::TemplateOpenLocalPage(EventBus &bus, QWidget *parent)
    : QWidget(parent), search_(new TemplateLocalSearchUtil(TemplateLocalPageType::open, bus, this)),
      list_(new TemplateLocalPageUtil(TemplateLocalPageType::open, false, bus, this))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The callbacks hold a QPointer, which turns null when the helper is destroyed, so a late
    // click or search does nothing.
    const QPointer<TemplateLocalSearchUtil> search = search_;
    bar_ = new TemplateOpenNavBar(
        LocaleTextUtil::text(QStringLiteral("template_recently_used")), search_->isGrid, &search_->textFocusNode,
        &search_->textController, [search] { if (search) search->onRefresh(); },
        [search](bool grid) { if (search) search->onSwitch(grid); },
        [search](const QString &text) { if (search) search->onSearch(text); });
    column_->addWidget(bar_);
    search_->onUpdate = guardedCall(this, &TemplateOpenLocalPage::rebuild);
    search_->loadConfig();
    content_ = new TemplateLocalContent(search_, list_, false);
    column_->addWidget(content_, 1);
    // The bar was made with the grid flag as it stood before loadConfig(), so this call brings it
    // into line.
    rebuild();
    list_->onRefresh();
}

TemplateOpenLocalPage::~TemplateOpenLocalPage()
{
    search_->close();
}

void TemplateOpenLocalPage::rebuild()
{
    bar_->setGrid(search_->isGrid);
    content_->rebuild();
}
