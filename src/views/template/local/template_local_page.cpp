#include "views/template/local/template_local_page.h"

#include "views/template/local/template_local_content.h"
#include "views/template/local/template_local_page_util.h"
#include "views/template/local/template_local_search_util.h"

#include "views/home/index/home_panes.h"
#include "views/scene/scene_nav_bar.h"

#include <QPointer>
#include <QVBoxLayout>

TemplateLocalPage::TemplateLocalPage(QWidget *parent)
    : QWidget(parent), m_search(new TemplateLocalSearchUtil(TemplateLocalPageType::main, this)),
      m_list(new TemplateLocalPageUtil(TemplateLocalPageType::main, false, this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    SceneNavBarArgs bar;
    bar.isGrid = m_search->isGrid;
    bar.textFocusNode = &m_search->textFocusNode;
    bar.textController = &m_search->textController;
    bar.showClear = true;
    const QPointer<TemplateLocalSearchUtil> search = m_search;
    bar.onClear = [search] { if (search) search->onClear(); };
    bar.onRefresh = [search] { if (search) search->onRefresh(); };
    bar.onSwitch = [search](bool grid) { if (search) search->onSwitch(grid); };
    bar.onSearch = [search](const QString &text) { if (search) search->onSearch(text); };
    m_bar = new SceneNavBar(std::move(bar));
    m_column->addWidget(m_bar);
    const QPointer<TemplateLocalPage> self(this);
    m_search->onUpdate = [self] {
        if (self)
            self->rebuild();
    };
    m_search->loadConfig();
    m_content = new TemplateLocalContent(m_search, m_list, true);
    m_column->addWidget(m_content, 1);
    rebuild();
    m_list->onRefresh();
}

TemplateLocalPage::~TemplateLocalPage()
{
    m_search->close();
}

void TemplateLocalPage::installPane()
{
    HomePanes::install(AppFun::template_local, [](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        return shown ? shown : new TemplateLocalPage;
    });
}

void TemplateLocalPage::rebuild()
{
    m_bar->setGrid(m_search->isGrid);
    m_content->rebuild();
}
