#include "views/cloud/template/cloud_template_page.h"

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

CloudTemplatePage::CloudTemplatePage(const QString &keyword, bool isGrid, QWidget *parent)
    : QWidget(parent), m_util(new CloudTemplateUtil(this))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new TemplateListBody;
    m_column->addWidget(m_body, 1);
    m_util->keyword = keyword;
    m_util->isGrid = isGrid;
    m_util->onUpdate = [self = QPointer<CloudTemplatePage>(this)] {
        if (self)
            self->rebuild();
    };
    m_util->loadConfig();
    rebuild();
    m_util->loadData();
}

CloudTemplatePage::~CloudTemplatePage()
{
    m_util->onUpdate = {};
    m_util->close();
}

void CloudTemplatePage::rebuild()
{
    CloudTemplateUtil *util = m_util;
    // The bars are small and hold the pressed button: the old ones go once control is back in the loop.
    for (QWidget *old : {static_cast<QWidget *>(m_top), static_cast<QWidget *>(m_bottom)}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_top = new CloudTopMenu(false, [util] { util->onDelete(); }, util->checkCount > 0,
                             LocaleTextUtil::text(QStringLiteral("template_template")));
    m_column->insertWidget(0, m_top);
    m_bottom = new CloudBottomMenu(util->isCheckAll, util->checkCount, int(util->totalPage), util->page - 1,
                                   [util] { util->onCheckAll(); }, [util](int index) { util->onPageChange(index); });
    m_column->addWidget(m_bottom);

    if (util->templates.isEmpty()) {
        // A list the server did not answer is not an empty account: it says so instead of "no templates".
        const QString text = LocaleTextUtil::text(util->isLoading    ? QStringLiteral("refresh_header_loading")
                                                  : util->isNetError ? QStringLiteral("dialog_check_net")
                                                  : util->isSearched ? QStringLiteral("empty_search")
                                                                     : QStringLiteral("empty_template"));
        const bool search = !util->isLoading && !util->isNetError && !util->keyword.isEmpty();
        m_body->showEmpty(QStringLiteral("%1 %2").arg(text).arg(search),
                          [text, search] { return new CloudEmptyPage(text, search); });
        return;
    }
    m_body->showTemplateCells(util->isGrid, int(util->templates.size()), [this](int row) { return cellArgs(row); });
}

TemplateCellArgs CloudTemplatePage::cellArgs(int row) const
{
    const TemplateBean &bean = m_util->templates.at(row);
    TemplateCellArgs args;
    if (!bean.cover.isEmpty())
        args.cover = bean.cover;
    args.title = bean.title;
    args.time = bean.displayTime;
    args.width = bean.width;
    args.height = bean.height;
    args.isMoreOpen = bean.moreMenuOpen;
    args.isCheck = bean.listSelected;
    args.checkable = true;
    args.showMore = true;
    args.showTime = true;
    CloudTemplateUtil *util = m_util;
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
