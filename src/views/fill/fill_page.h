// The fill pane in one of its modes: the title bar, the sign-in prompt or the work area (label box, the
// printed strip, the actions and the input rows) beside the print panel; a scanner listener while the
// pointer is over the pane and no row has focus.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/template_bean.h"
#include "views/fill/fill_logic.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

struct AppServices;
class CurrentPrinter;
class FillListWidget;
class FillScanListener;
class PreviewTemplateLeftBar;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TemplateNavBar;
struct PreviewLeftBarArgs;

class FillPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 280;
    static constexpr int kDragStripHeight = 8;

    // Prints on the services' printer and shows each change of it; each mode's controller is registered in
    // their locator.
    FillPage(const AppServices &services, AppFun fun, const std::optional<TemplateBean> &templateBean = std::nullopt,
             QWidget *parent = nullptr);
    ~FillPage() override;

    // Installs the three panes' builders with the home navigation.
    static void install(const AppServices &services);

    // The home page built the pane again: another mode starts that mode's controller; another template
    // handed over in the same mode is taken.
    void update(AppFun fun, const std::optional<TemplateBean> &templateBean);

    AppFun fun() const { return fun_; }
    FillLogic *logic() const { return logic_; }
    TemplateNavBar *navBar() const { return nav_; }
    PreviewTemplateLeftBar *printPanel() const { return panel_; }
    FillListWidget *list() const { return list_; }
    QWidget *workArea() const { return work_; }
    QWidget *previewBox() const { return preview_; }
    QWidget *recordStrip() const { return records_; }
    QWidget *actions() const { return actions_; }
    QWidget *loginPrompt() const { return login_; }
    bool listening() const { return bool(listener_); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void changeEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void start(AppFun fun, const std::optional<TemplateBean> &templateBean);
    void rebuild();
    void rebuildWork();
    PreviewLeftBarArgs panelArgs() const;
    void replace(QPointer<QWidget> &slot, QWidget *fresh, int position);

    const AppServices services_;
    CurrentPrinter &printer_;
    AppFun fun_;
    QPointer<FillLogic> logic_;
    std::optional<TemplateBean> handed_;
    QMetaObject::Connection updates_;
    std::unique_ptr<FillScanListener> listener_;
    TemplateNavBar *nav_ = nullptr;
    QStackedLayout *body_ = nullptr;
    QWidget *signedIn_ = nullptr;
    class QHBoxLayout *signedInRow_ = nullptr;
    QPointer<QWidget> login_;
    QWidget *work_ = nullptr;
    QVBoxLayout *workColumn_ = nullptr;
    QPointer<QWidget> preview_;
    QWidget *drag_ = nullptr;
    QPointer<QWidget> records_;
    QPointer<QWidget> actions_;
    QScrollArea *rowsArea_ = nullptr;
    FillListWidget *list_ = nullptr;
    PreviewTemplateLeftBar *panel_ = nullptr;
};
