#include "views/template/open/template_open_local_page.h"

#include "views/template/local/template_local_content.h"
#include "views/template/local/template_local_page_util.h"
#include "views/template/local/template_local_search_util.h"
#include "views/template/open/template_open_nav_bar.h"

#include "app/utils/locale_text_util.h"

#include <QPointer>
#include <QVBoxLayout>

TemplateOpenLocalPage::TemplateOpenLocalPage(QWidget *parent)
    : QWidget(parent), m_search(new TemplateLocalSearchUtil(TemplateLocalPageType::open, this)),
      m_list(new TemplateLocalPageUtil(TemplateLocalPageType::open, false, this))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const QPointer<TemplateLocalSearchUtil> search = m_search;
    m_bar = new TemplateOpenNavBar(
        LocaleTextUtil::text(QStringLiteral("template_recently_used")), m_search->isGrid, &m_search->textFocusNode,
        &m_search->textController, [search] { if (search) search->onRefresh(); },
        [search](bool grid) { if (search) search->onSwitch(grid); },
        [search](const QString &text) { if (search) search->onSearch(text); });
    m_column->addWidget(m_bar);
    const QPointer<TemplateOpenLocalPage> self(this);
    m_search->onUpdate = [self] {
        if (self)
            self->rebuild();
    };
    m_search->loadConfig();
    m_content = new TemplateLocalContent(m_search, m_list, false);
    m_column->addWidget(m_content, 1);
    rebuild();
    m_list->onRefresh();
}

TemplateOpenLocalPage::~TemplateOpenLocalPage()
{
    m_search->close();
}

void TemplateOpenLocalPage::rebuild()
{
    m_bar->setGrid(m_search->isGrid);
    m_content->rebuild();
}
