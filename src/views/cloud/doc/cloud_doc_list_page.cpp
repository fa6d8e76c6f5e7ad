#include "views/cloud/doc/cloud_doc_list_page.h"

#include "views/cloud/doc/cloud_doc_grid_cell.h"
#include "views/cloud/doc/cloud_doc_list_cell.h"
#include "views/cloud/doc/cloud_doc_util.h"
#include "views/cloud/subview/cloud_empty_page.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/time_util.h"
#include "views/template/subview/template_cell_args.h"

#include <QPointer>

CloudDocListPage::CloudDocListPage(CloudDocUtil *util, QWidget *parent) : TemplateListBody(parent), util_(util) {}

void CloudDocListPage::rebuild()
{
    CloudDocUtil *util = util_;
    if (util->documents.isEmpty()) {
        const QString text = LocaleTextUtil::text(util->isLoading    ? QStringLiteral("refresh_header_loading")
                                                  : util->isSearched ? QStringLiteral("empty_search")
                                                                     : QStringLiteral("empty_data"));
        const bool search = !util->isLoading && !util->keyword.isEmpty();
        showEmpty(QStringLiteral("%1 %2").arg(text).arg(search), [text, search] { return new CloudEmptyPage(text, search); });
        return;
    }
    showCellsOf<CloudDocGridCell, CloudDocListCell, TemplateCellArgs>(util->isGrid, int(util->documents.size()),
                                                                       [this](int row) { return cellArgs(row); });
}

TemplateCellArgs CloudDocListPage::cellArgs(int row)
{
    const DocBean &doc = util_->documents.at(row);
    TemplateCellArgs args;
    args.cover = CloudDocGridCell::cover(doc);
    args.title = doc.name;
    args.time = TimeUtil::shownDateTime(doc.ctime);
    args.isMoreOpen = doc.moreMenuOpen;
    args.isCheck = util_->showCheck && doc.listSelected;
    args.checkable = util_->showCheck;
    args.showMore = true;
    args.showTime = true;
    CloudDocUtil *util = util_;
    args.onTap = [util, doc, self = QPointer<CloudDocListPage>(this)] { util->onTapScene(self, doc); };
    args.onMore = [util, row](QWidget *moreButton) { util->onMore(moreButton, row); };
    args.onCheck = [util, row] { util->onCheckOne(row); };
    return args;
}
