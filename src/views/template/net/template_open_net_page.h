// The open dialog's tab of the user's cloud templates: its own bar and list, kept while the other tab is
// shown, so a committed search survives switching tabs.
#pragma once

#include <QWidget>

class TemplateNetListWidget;
class TemplateNetPageUtil;
class TemplateNetSearchUtil;
class TemplateOpenNavBar;

class TemplateOpenNetPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateOpenNetPage(QWidget *parent = nullptr);
    ~TemplateOpenNetPage() override;

    // Makes this page the open dialog's cloud tab.
    static void install();

    TemplateNetSearchUtil *searchUtil() const { return m_search; }
    TemplateNetPageUtil *pageUtil() const { return m_list; }
    TemplateOpenNavBar *navBar() const { return m_bar; }
    // The list shown now: the search results while a search is committed, else the plain list.
    TemplateNetListWidget *shownList() const;

private:
    void rebuild();

    TemplateNetSearchUtil *m_search;
    TemplateNetPageUtil *m_list;
    TemplateOpenNavBar *m_bar;
    TemplateNetListWidget *m_plainView;
    TemplateNetListWidget *m_searchView;
};
