// The open dialog's tab of the user's cloud templates: its own bar and list, kept while the other tab is
// shown, so a committed search survives switching tabs.
#pragma once

#include <QWidget>

class EventBus;
class TemplateNetListWidget;
class TemplateNetPageUtil;
class TemplateNetSearchUtil;
class TemplateOpenNavBar;

class TemplateOpenNetPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateOpenNetPage(EventBus &bus, QWidget *parent = nullptr);
    ~TemplateOpenNetPage() override;

    // Makes this page the open dialog's cloud tab.
    static void install(EventBus &bus);

    TemplateNetSearchUtil *searchUtil() const { return search_; }
    TemplateNetPageUtil *pageUtil() const { return list_; }
    TemplateOpenNavBar *navBar() const { return bar_; }
    // The list shown now: the search results while a search is committed, else the plain list.
    TemplateNetListWidget *shownList() const;

private:
    void rebuild();

    TemplateNetSearchUtil *search_;
    TemplateNetPageUtil *list_;
    TemplateOpenNavBar *bar_;
    TemplateNetListWidget *plainView_;
    TemplateNetListWidget *searchView_;
};
