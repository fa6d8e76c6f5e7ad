// The title bar of the selection dialog's right pane: the classification's name, refresh, the grid or list
// switch and the search field, all driven by the pane's search controller.
#pragma once

#include "views/template/open/template_open_nav_bar.h"

class TemplateContentSearchUtil;

class TemplateContentNavBar : public TemplateOpenNavBar {
    Q_OBJECT
public:
    // The controller is the caller's and must outlive the bar.
    TemplateContentNavBar(const QString &title, TemplateContentSearchUtil *searchUtil, QWidget *parent = nullptr);

    const QString &title() const { return title_; }

private:
    QString title_;
};
