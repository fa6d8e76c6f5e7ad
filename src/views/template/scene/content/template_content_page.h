// The right pane of the template selection dialog: the chosen classification's templates with their title
// bar, the default-template banner, and the list with its page bar.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/classification_bean.h"
#include "views/template/scene/content/def_variable_template_widget.h"
#include "views/template/scene/content/template_content_util.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class TemplateContentListWidget;
class TemplateContentNavBar;

class TemplateContentPage : public QWidget {
    Q_OBJECT
public:
    TemplateContentPage(const ClassificationBean &classification, const QString &filterCode, AppFun fun,
                        EventBus &bus, const ScreenSettings &settings, QWidget *parent = nullptr);
    ~TemplateContentPage() override;

    // The dialog's new choice; the list starts again only when the classification, the filter or the
    // function changed.
    void setArgs(const ClassificationBean &classification, const QString &filterCode, AppFun fun);

    TemplateContentUtil *pageUtil() { return &pageUtil_; }
    TemplateContentSearchUtil *searchUtil() { return &searchUtil_; }
    TemplateContentNavBar *navBar() const { return navBar_; }
    // nullptr while no default template is set.
    DefVariableTemplateWidget *banner() const { return banner_; }
    TemplateContentListWidget *listWidget() const { return list_; }

private:
    void initEvents();
    void rebuild();

    ClassificationBean classification_;
    QString filterCode_;
    AppFun fun_;
    TemplateContentUtil pageUtil_;
    TemplateContentSearchUtil searchUtil_;
    QVBoxLayout *column_;
    TemplateContentNavBar *navBar_ = nullptr;
    QPointer<DefVariableTemplateWidget> banner_;
    TemplateContentListWidget *list_;
};
