// The home pane of recently used templates: the search bar with clear-all over the plain list with its
// check bar and tip, or over the search results while a search is committed.
#pragma once

#include <QWidget>

class QVBoxLayout;
class SceneNavBar;
class TemplateLocalContent;
class TemplateLocalPageUtil;
class TemplateLocalSearchUtil;

class TemplateLocalPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateLocalPage(QWidget *parent = nullptr);
    ~TemplateLocalPage() override;

    // Makes this page the home pane of the recent templates, kept while other panes are shown.
    static void installPane();

    TemplateLocalSearchUtil *searchUtil() const { return m_search; }
    TemplateLocalPageUtil *pageUtil() const { return m_list; }
    SceneNavBar *navBar() const { return m_bar; }
    TemplateLocalContent *content() const { return m_content; }

private:
    void rebuild();

    TemplateLocalSearchUtil *m_search;
    TemplateLocalPageUtil *m_list;
    QVBoxLayout *m_column;
    SceneNavBar *m_bar;
    TemplateLocalContent *m_content;
};
