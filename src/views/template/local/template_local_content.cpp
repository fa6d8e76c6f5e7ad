#include "views/template/local/template_local_content.h"

#include "views/template/local/template_local_list_widget.h"
#include "views/template/local/template_local_search_util.h"

#include <QVBoxLayout>

TemplateLocalContent::TemplateLocalContent(TemplateLocalSearchUtil *search, TemplateLocalPageUtil *list, bool home,
                                           QWidget *parent)
    : QWidget(parent), m_search(search), m_list(list), m_home(home)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void TemplateLocalContent::rebuild()
{
    if (!m_search || !m_list)
        return;
    const bool showsSearch = !m_search->searchText.isEmpty();
    if (m_shown && showsSearch == m_showsSearch) {
        m_shown->rebuild();
        return;
    }
    m_showsSearch = showsSearch;
    if (m_shown) {
        m_column->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = showsSearch ? new TemplateLocalListWidget(m_search->pageUtil, false, false)
                          : new TemplateLocalListWidget(m_list, m_home, m_home);
    m_column->addWidget(m_shown);
}
