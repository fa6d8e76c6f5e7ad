/*
 * Holds one child list at a time, the plain templates or the search results. Each rebuild checks
 * whether the search text is empty, then refreshes the current list in place or, when the kind of
 * list changes, puts a new one in its stead.
 */
#include "views/template/local/template_local_content.h"

#include "design/bn_retire.h"
#include "views/template/local/template_local_list_widget.h"
#include "views/template/local/template_local_search_util.h"

#include <QVBoxLayout>

TemplateLocalContent::TemplateLocalContent(TemplateLocalSearchUtil *search, TemplateLocalPageUtil *list, bool home,
                                           QWidget *parent)
    : QWidget(parent), search_(search), list_(list), home_(home)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void TemplateLocalContent::rebuild()
{
    if (!search_ || !list_)
        return;
    const bool showsSearch = !search_->searchText.isEmpty();
    // The first call finds no list and so falls through to build one, whatever the search text is.
    if (shown_ && showsSearch == showsSearch_) {
        shown_->rebuild();
        return;
    }
    showsSearch_ = showsSearch;
    if (shown_) {
        column_->removeWidget(shown_);
        BNRetire::later(shown_);
    }
    shown_ = showsSearch ? new TemplateLocalListWidget(search_->pageUtil, false, false)
                          : new TemplateLocalListWidget(list_, home_, home_);
    column_->addWidget(shown_);
}
