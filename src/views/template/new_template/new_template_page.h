// One open label in a tab of the main window: the editor frame around the tab's controller, with the
// tab's state and logic. The logic is registered in the service locator under the tab's tag and goes
// when the page goes.
#pragma once

#include "views/main/template_tab_page.h"
#include "views/template/data_source/import/import_data_source_bean.h"
#include "views/template/new_template/new_template_logic.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

struct AppServices;
class VevuzeVido;

class ServiceLocator;
struct ScreenContext;

class NewTemplatePage : public TemplateTabPage {
    Q_OBJECT
public:
    NewTemplatePage(const ScreenContext &context, const TemplateBean &templateBean,
                             std::optional<ImportDataSourceBean> dataSourceBean = std::nullopt,
                             QWidget *parent = nullptr);
    ~NewTemplatePage() override;

    // Makes the main window open every label in a page of this kind.
    static void installPage(const ScreenContext &context);

    // The tab's tag: its opening time in milliseconds since the epoch, unique among open tabs.
    const QString tagKey;
    NewTemplateState &state() const { return *state_; }
    NewTemplateLogic &logic() const { return *logic_; }
    VevuzeVido *editor() const { return editor_; }

    TemplateBean &templateBean() override;
    QFuture<bool> isOld() override;
    QFuture<bool> onSave() override;
    QFuture<bool> templateClosed() override;
    void loadVariableStorages(const QVariant &dataSourceBean) override;

private:
    // The opening time in milliseconds, moved on to the next free millisecond while a tab of `locator` holds it.
    static QString nextTagKey(const ServiceLocator &locator);
    void buildEditor();
    void rebuild();

    std::shared_ptr<NewTemplateState> state_;
    // Owned by the service locator under tagKey.
    QPointer<NewTemplateLogic> logic_;
    VevuzeVido *editor_ = nullptr;
};
