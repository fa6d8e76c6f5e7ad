// The open dialog's tab of recent templates: its own bar and list, kept while the other tab is shown.
#pragma once

#include <QWidget>

class EventBus;
class QVBoxLayout;
class TemplateLocalContent;
class TemplateLocalPageUtil;
class TemplateLocalSearchUtil;
class TemplateOpenNavBar;

class TemplateOpenLocalPage : public QWidget {
    Q_OBJECT
public:
    explicit TemplateOpenLocalPage(EventBus &bus, QWidget *parent = nullptr);
    ~TemplateOpenLocalPage() override;

    TemplateLocalSearchUtil *searchUtil() const { return search_; }
    TemplateLocalPageUtil *pageUtil() const { return list_; }
    TemplateOpenNavBar *navBar() const { return bar_; }
    TemplateLocalContent *content() const { return content_; }

private:
    void rebuild();

    TemplateLocalSearchUtil *search_;
    TemplateLocalPageUtil *list_;
    QVBoxLayout *column_;
    TemplateOpenNavBar *bar_;
    TemplateLocalContent *content_;
};
