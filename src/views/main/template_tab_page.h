// A label tab's page as the main window sees it: the editor of one open label. The editor area installs
// the builder, so the window never depends on the editor.
#pragma once

#include "app/bean/template_bean.h"

#include <QFuture>
#include <QVariant>
#include <QWidget>

#include <functional>

class TemplateTabPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The record the page shows; the tab's title and the tab rules read it.
    virtual TemplateBean &templateBean() = 0;
    // True when closing the label would lose nothing: no unsaved changes, no data rows bound since its save.
    virtual QFuture<bool> isOld() = 0;
    // Saves the label with its own prompts and messages; true only on success.
    virtual QFuture<bool> onSave() = 0;
    // Offers to save unsaved changes; true when the tab may close.
    virtual QFuture<bool> templateClosed() = 0;
    // Fills the open label from a data source chosen elsewhere (opaque here); a page without rows to fill
    // ignores it.
    virtual void loadVariableStorages(const QVariant &dataSourceBean) { Q_UNUSED(dataSourceBean) }

    // Makes the page of one label and its data-source binding (opaque here).
    using Builder = std::function<TemplateTabPage *(const TemplateBean &templateBean, const QVariant &dataSourceBean)>;
    static void setBuilder(Builder builder);
    // The page from the installed builder; none while no editor is installed.
    static TemplateTabPage *create(const TemplateBean &templateBean, const QVariant &dataSourceBean = {});
};
