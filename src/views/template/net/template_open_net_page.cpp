#include "views/template/net/template_open_net_page.h"

#include "app/utils/locale_text_util.h"
#include "views/template/net/template_net_list_widget.h"
#include "views/template/net/template_net_page_util.h"
#include "views/template/open/template_open_nav_bar.h"
#include "views/template/open/template_open_page.h"

#include <QPointer>
#include <QVBoxLayout>

TemplateOpenNetPage::TemplateOpenNetPage(QWidget *parent)
    : QWidget(parent), m_search(new TemplateNetSearchUtil(this)),
      m_list(new TemplateNetPageUtil(TemplateNetPageType::open, false, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<TemplateNetSearchUtil> search = m_search;
    m_bar = new TemplateOpenNavBar(
        LocaleTextUtil::text(QStringLiteral("template_cloud")), m_search->isGrid, &m_search->textFocusNode,
        &m_search->textController, [search] { if (search) search->onRefresh(); },
        [search](bool grid) { if (search) search->onSwitch(grid); },
        [search](const QString &text) { if (search) search->onSearch(text); });
    column->addWidget(m_bar);
    m_plainView = new TemplateNetListWidget(m_list);
    m_searchView = new TemplateNetListWidget(m_search->pageUtil.get());
    column->addWidget(m_plainView, 1);
    column->addWidget(m_searchView, 1);
    const QPointer<TemplateOpenNetPage> self(this);
    m_search->onUpdate = [self] {
        if (self)
            self->rebuild();
    };
    m_search->loadConfig();
    rebuild();
    m_list->onRefresh();
}

TemplateOpenNetPage::~TemplateOpenNetPage()
{
    m_search->close();
    m_list->dispose();
}

void TemplateOpenNetPage::install()
{
    TemplateOpenPage::setNetPageBuilder([] { return new TemplateOpenNetPage; });
}

TemplateNetListWidget *TemplateOpenNetPage::shownList() const
{
    return m_search->searchText.isEmpty() ? m_plainView : m_searchView;
}

void TemplateOpenNetPage::rebuild()
{
    m_bar->setGrid(m_search->isGrid);
    const bool searching = !m_search->searchText.isEmpty();
    m_plainView->setVisible(!searching);
    m_searchView->setVisible(searching);
    shownList()->rebuild();
}
