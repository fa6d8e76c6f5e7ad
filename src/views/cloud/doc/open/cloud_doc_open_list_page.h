// The open-document dialog's cloud list: its own search bar over the user's documents of one kind, without
// tick boxes, and the page bar; a click on a document picks it.
#pragma once

#include "views/cloud/config/cloud_arg.h"

#include <QWidget>

class CloudDocListPage;
class CloudDocUtil;
class CloudSearchUtil;
class EventBus;
class TemplateOpenNavBar;

class CloudDocOpenListPage : public QWidget {
    Q_OBJECT
public:
    CloudDocOpenListPage(EventBus &bus, const CloudArg &arg, QWidget *parent = nullptr);
    ~CloudDocOpenListPage() override;

    CloudSearchUtil *searchUtil() const { return search_; }
    CloudDocUtil *util() const { return util_; }
    TemplateOpenNavBar *navBar() const { return nav_; }
    CloudDocListPage *listPage() const { return list_; }

private:
    void rebuild();

    CloudSearchUtil *search_;
    CloudDocUtil *util_;
    TemplateOpenNavBar *nav_;
    CloudDocListPage *list_;
};
