// The home pane of recently used templates: the search bar with clear-all over the plain list with its
// check bar and tip, or over the search results while a search is committed.
#pragma once

#include <QWidget>

struct AppServices;
class EventBus;
class QVBoxLayout;
class SceneNavBar;
class TemplateLocalContent;
class TemplateLocalPageUtil;
class TemplateLocalSearchUtil;

class TemplateLocalPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateLocalPage(EventBus &bus, QWidget *parent = nullptr);
    ~TemplateLocalPage() override;

    // Makes this page the home pane of the recent templates, kept while other panes are shown.
    static void installPane(const AppServices &services);

    TemplateLocalSearchUtil *searchUtil() const { return search_; }
    TemplateLocalPageUtil *pageUtil() const { return list_; }
    SceneNavBar *navBar() const { return bar_; }
    TemplateLocalContent *content() const { return content_; }

private:
    void rebuild();

    TemplateLocalSearchUtil *search_;
    TemplateLocalPageUtil *list_;
    QVBoxLayout *column_;
    SceneNavBar *bar_;
    TemplateLocalContent *content_;
};
