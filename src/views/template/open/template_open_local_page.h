// The open dialog's tab of recent templates: its own bar and list, kept while the other tab is shown.
#pragma once

#include <QWidget>

class QVBoxLayout;
class TemplateLocalContent;
class TemplateLocalPageUtil;
class TemplateLocalSearchUtil;
class TemplateOpenNavBar;

class TemplateOpenLocalPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateOpenLocalPage(QWidget *parent = nullptr);
    ~TemplateOpenLocalPage() override;

    TemplateLocalSearchUtil *searchUtil() const { return m_search; }
    TemplateLocalPageUtil *pageUtil() const { return m_list; }
    TemplateOpenNavBar *navBar() const { return m_bar; }
    TemplateLocalContent *content() const { return m_content; }

private:
    void rebuild();

    TemplateLocalSearchUtil *m_search;
    TemplateLocalPageUtil *m_list;
    QVBoxLayout *m_column;
    TemplateOpenNavBar *m_bar;
    TemplateLocalContent *m_content;
};
