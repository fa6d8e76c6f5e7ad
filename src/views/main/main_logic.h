// The main window's controller: the list of tabs and the selection, and the static door through which
// every other screen opens, finds, selects and closes label tabs. The static operations answer none, false
// or an empty list while no main window exists.
#pragma once

#include "app/utils/app_exit_procedure.h"
#include "app/utils/template_opener.h"
#include "views/main/main_state.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QVariant>

class TemplateBean;
class TemplateTabPage;

class MainLogic : public QObject, public AppExitProcedure, public TemplateOpener {
    Q_OBJECT
public:
    // Creates the home page and starts with it selected.
    explicit MainLogic(QObject *parent = nullptr);
    ~MainLogic() override;

    MainState state;

    // The registered controller of the main window, or none.
    static MainLogic *of();
    // The open label pages in tab order.
    static QList<TemplateTabPage *> getAllTemplates();
    // The first open label page that shows the record by the match rule.
    static TemplateTabPage *getTemplateWidget(const TemplateBean &templateBean);
    static bool jumpToTemplateTab(const TemplateBean &templateBean);
    // Stamps the record's open time, then selects its tab or opens a new one.
    static void openTemplate(TemplateBean &templateBean);
    static void openTemplateIgnoreOpenTime(const TemplateBean &templateBean);
    // Removes the record's tab without asking anything.
    static bool closedTemplate(const TemplateBean &templateBean);
    static void closedAllTemplate();
    static bool jumpToHomeTab();

    // Whether a page showing `shown` answers a search for `asked`.
    static bool matches(const TemplateBean &asked, const TemplateBean &shown);

    // Appends a tab for the record (it does not look for an open one) and selects it.
    void addTemplateTab(const TemplateBean &templateBean, const QVariant &dataSourceBean = {});
    void onTabIndexChange(int index);
    QFuture<void> onTabNewPressed();
    // Asks the label's editor whether it may close, then removes its tab.
    QFuture<void> onTabClosed(int index);
    QFuture<void> onExitApp();
    // Rebuilds the window, re-reading every tab's title.
    void update();

    TemplateTabPage *templatePage(int index) const;

    // The window's close handling asks the exit questions here; a close that the confirmed exit itself
    // requests is let through at once.
    QFuture<bool> confirmExit() override;
    // Files handed to the application open through the window.
    void openTemplate(std::shared_ptr<TemplateBean> bean) override;

signals:
    void updateUI();

private:
    void openTemplateTab(const TemplateBean &templateBean);
    void removePage(int index);
};
