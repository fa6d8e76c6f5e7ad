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
    TemplateLocalListWidget *shownList() const { return shown_; }

private:
    QPointer<TemplateLocalSearchUtil> search_;
    QPointer<TemplateLocalPageUtil> list_;
    bool home_;
    QVBoxLayout *column_;
    TemplateLocalListWidget *shown_ = nullptr;
    bool showsSearch_ = false;
};
