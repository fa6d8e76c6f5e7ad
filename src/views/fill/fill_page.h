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

    FillPage(AppFun fun, const std::optional<TemplateBean> &templateBean = std::nullopt, QWidget *parent = nullptr);
    ~FillPage() override;

    // Installs the three panes' builders with the home navigation.
    static void install();

    // The home page built the pane again: another mode starts that mode's controller; another template
    // handed over in the same mode is taken.
    void update(AppFun fun, const std::optional<TemplateBean> &templateBean);

    AppFun fun() const { return m_fun; }
    FillLogic *logic() const { return m_logic; }
    TemplateNavBar *navBar() const { return m_nav; }
    PreviewTemplateLeftBar *printPanel() const { return m_panel; }
    FillListWidget *list() const { return m_list; }
    QWidget *workArea() const { return m_work; }
    QWidget *previewBox() const { return m_preview; }
    QWidget *recordStrip() const { return m_records; }
    QWidget *actions() const { return m_actions; }
    QWidget *loginPrompt() const { return m_login; }
    bool listening() const { return bool(m_listener); }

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

    AppFun m_fun;
    QPointer<FillLogic> m_logic;
    std::optional<TemplateBean> m_handed;
    QMetaObject::Connection m_updates;
    std::unique_ptr<FillScanListener> m_listener;
    TemplateNavBar *m_nav = nullptr;
    QStackedLayout *m_body = nullptr;
    QWidget *m_signedIn = nullptr;
    class QHBoxLayout *m_signedInRow = nullptr;
    QPointer<QWidget> m_login;
    QWidget *m_work = nullptr;
    QVBoxLayout *m_workColumn = nullptr;
    QPointer<QWidget> m_preview;
    QWidget *m_drag = nullptr;
    QPointer<QWidget> m_records;
    QPointer<QWidget> m_actions;
    QScrollArea *m_rowsArea = nullptr;
    FillListWidget *m_list = nullptr;
    PreviewTemplateLeftBar *m_panel = nullptr;
};
