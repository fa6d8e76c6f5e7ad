/*
 * Runs one template editor tab: a page widget builds an editor frame and ties it to a logic object
 * registered in the service locator under the tab's own key. Page and logic share one state
 * object, through which the page reaches the template bean and the canvas controller. The logic's
 * updateUI signal makes the page refresh the frame or replace it, while saving, closing and
 * loading data rows are handed to the logic.
 */
#include "views/template/new_template/new_template_page.h"

#include "app/utils/service_locator.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/tabs/vevuzevido.h"
#include "views/main/main_logic.h"
#include "views/screen_context.h"
#include "views/template/new_template/new_template_host.h"
#include "views/template/new_template/new_template_logic.h"
#include "views/template/new_template/new_template_state.h"

#include <QDateTime>
#include <QVBoxLayout>

NewTemplatePage::NewTemplatePage(const ScreenContext &context, const TemplateBean &templateBean,
                                 std::optional<ImportDataSourceBean> dataSourceBean, QWidget *parent)
    : TemplateTabPage(parent),
      tagKey(nextTagKey(context.services.locator)),
      state_(std::make_shared<NewTemplateState>(context.services, templateBean, std::move(dataSourceBean)))
{
    // The locator receives ownership through the unique_ptr, so logic_ is only a borrowed pointer
    // and the destructor removes the entry by key instead of deleting it.
    logic_ = context.services.locator.put(
        std::make_unique<NewTemplateLogic>(state_, tagKey, context.settings.cloudSaveNeverTip), tagKey);
    logic_->onInit();
    // The layout must exist before buildEditor(), which adds the frame through layout().
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildEditor();
    connect(logic_, &NewTemplateLogic::updateUI, this, &NewTemplatePage::rebuild);
}

NewTemplatePage::~NewTemplatePage()
{
    // The frame goes before the controller it shows.
    delete editor_;
    ServiceLocator &locator = state_->services.locator;
    // Removes the entry only if the key still leads to this page's own logic, so another object
    // registered under it is left alone.
    if (logic_ && locator.find<NewTemplateLogic>(tagKey) == logic_)
        locator.remove<NewTemplateLogic>(tagKey);
}

void NewTemplatePage::installPage(const ScreenContext &context)
{
    TemplateTabPage::setBuilder([context](const TemplateBean &templateBean, const QVariant &dataSourceBean) {
        std::optional<ImportDataSourceBean> bound;
        // Needs the exact type; an empty or different variant leaves bound as nullopt and the page
        // opens without a data source.
        if (dataSourceBean.metaType() == QMetaType::fromType<ImportDataSourceBean>())
            bound = dataSourceBean.value<ImportDataSourceBean>();
        return new NewTemplatePage(context, templateBean, std::move(bound));
    });
}

QString NewTemplatePage::nextTagKey(const ServiceLocator &locator)
{
    // Two tabs opened in the same millisecond would collide, so the key counts up to a free one:
    // with 1000 and 1001 taken, the result is "1002".
    qint64 milliseconds = QDateTime::currentMSecsSinceEpoch();
    while (NewTemplateLogic::of(locator, QString::number(milliseconds)))
        ++milliseconds;
    return QString::number(milliseconds);
}

void NewTemplatePage::buildEditor()
{
    const bool canPublish = UserUtil::isLogin() && state_->services.user.user().canPublish;
    editor_ = new VevuzeVido(state_->host, &state_->controller(), logic_->isLinkDataSource(), canPublish, this);
    layout()->addWidget(editor_);
}

void NewTemplatePage::rebuild()
{
    // The data-source flag is fixed in the frame's bars, so a change of it needs a new frame.
    if (!editor_ || editor_->isLinkDataSource() != logic_->isLinkDataSource()) {
        // The old frame's canvas clears the controller as it goes, so the label is put back for the new one.
        const LabelTemplateStoragePtr shown = editor_ ? state_->controller().templateStorage()->copy(false) : nullptr;
        // The copy above must be taken before this delete. On a null editor_ the delete does
        // nothing and no label is restored.
        delete editor_;
        buildEditor();
        if (shown)
            state_->controller().importStorage(shown);
    } else {
        editor_->relayout();
        editor_->update();
    }
    if (MainLogic *main = MainLogic::of())
        main->update();
}

TemplateBean &NewTemplatePage::templateBean()
{
    return state_->templateBean;
}

QFuture<bool> NewTemplatePage::isOld()
{
    // The window's close loses what the tab's close would: data rows bound since the last save count too.
    return QtFuture::makeReadyFuture(!logic_->needsSaving());
}

QFuture<bool> NewTemplatePage::onSave()
{
    return logic_->onSave();
}

QFuture<bool> NewTemplatePage::templateClosed()
{
    return logic_->templateClosed();
}

void NewTemplatePage::loadVariableStorages(const QVariant &dataSourceBean)
{
    if (logic_ && dataSourceBean.canConvert<ImportDataSourceBean>())
        logic_->loadVariableStorages(dataSourceBean.value<ImportDataSourceBean>());
}
