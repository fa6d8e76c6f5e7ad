// Below a recent-template bar: the plain list, or the search results while a search is committed.
#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class TemplateLocalListWidget;
class TemplateLocalPageUtil;
class TemplateLocalSearchUtil;

class TemplateLocalContent : public QWidget {
    Q_OBJECT
public:
    // With `home`, the plain list offers the check bar and the cloud-quota tip.
    TemplateLocalContent(TemplateLocalSearchUtil *search, TemplateLocalPageUtil *list, bool home,
                         QWidget *parent = nullptr);

    void rebuild();
    TemplateLocalListWidget *shownList() const { return m_shown; }

private:
    QPointer<TemplateLocalSearchUtil> m_search;
    QPointer<TemplateLocalPageUtil> m_list;
    bool m_home;
    QVBoxLayout *m_column;
    TemplateLocalListWidget *m_shown = nullptr;
    bool m_showsSearch = false;
};
