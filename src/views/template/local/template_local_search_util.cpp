/*
 * Joins the search bar to a second list controller that holds only search results. While a search
 * text is committed, searching and refreshing act on that list directly; the plain list is reached
 * only through bus events that carry the page type's name. Clearing removes all local templates
 * after a confirmation and tells the lists through the bus.
 */
#include "views/template/local/template_local_search_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "async/future_await.h"
#include "design/bn_dialog_helper.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"

#include <QPointer>

// The list is made with isSearch true, so it ignores the refresh events fired below, which are
// meant for the plain list.
TemplateLocalSearchUtil::TemplateLocalSearchUtil(TemplateLocalPageType pageType, EventBus &bus, QObject *parent)
    : SceneSearchBarUtil(parent), pageType(pageType), pageUtil(new TemplateLocalPageUtil(pageType, true, bus, this)),
      bus_(bus)
{
}

TemplateLocalSearchUtil::~TemplateLocalSearchUtil()
{
    close();
}

void TemplateLocalSearchUtil::onSearch(const QString &text)
{
    const bool committed = commit(*pageUtil, text);
    updateUI();
    // An empty text shows the plain list again, which kept its page.
    if (committed)
        pageUtil->onRefresh();
}

void TemplateLocalSearchUtil::onSwitch(bool grid)
{
    // The event reaches the results list as well as the plain one, as both carry this page type,
    // so the two change together.
    if (switchGrid(grid))
        bus_.fire(SearchBarGridTemplateLocalEvent{templateLocalPageTypeName(pageType), grid});
}

void TemplateLocalSearchUtil::onRefresh()
{
    // With a committed text only the results are read again, from page 1. Without one the plain
    // list keeps its current page.
    if (!searchText.isEmpty())
        pageUtil->onRefresh();
    else
        bus_.fire(SearchBarRefreshTemplateLocalEvent{templateLocalPageTypeName(pageType)});
}

bool TemplateLocalSearchUtil::checkOpen()
{
    for (TemplateTabPage *page : MainLogic::getAllTemplates()) {
        const TemplateBean &bean = page->templateBean();
        if (CacheDBUtil::queryOneTemplate(bean.db_id, bean.id)) {
            AppOverlay::toastKey(QStringLiteral("hint_template_open_close"));
            return true;
        }
    }
    return false;
}

QFuture<void> TemplateLocalSearchUtil::onClear()
{
    // Nothing is cleared while an editor tab still shows one of these templates.
    if (checkOpen())
        co_return;
    BNMessageAlertOptions options;
    options.title = LocaleTextUtil::text(QStringLiteral("dialog_template_clear"));
    options.negativeText = LocaleTextUtil::text(QStringLiteral("generic_cancel"));
    options.warning = true;
    const std::optional<BNDialogButtonType> answer = co_await BNDialogHelper::showMessageAlertDialog(
        LocaleTextUtil::text(QStringLiteral("dialog_template_clear_tip")), LocaleTextUtil::text(QStringLiteral("generic_delete")),
        options);
    // A dialog closed without an answer gives an empty optional, which differs from positive and
    // so counts as cancel.
    if (answer != BNDialogButtonType::positive)
        co_return;
    const DeleteAllResult cleared = LocalTemplates::removeAll();
    // Fired whatever the result, so after a partial failure the lists show what is left.
    bus_.fire(TemplateLocalRefreshEvent{});
    AppOverlay::toastKey(cleared.ok() ? QStringLiteral("success_clear") : QStringLiteral("failure_delete"));
}

// May run twice, from the owner's destructor and from this one; the null pageUtil makes the second
// run skip the list.
void TemplateLocalSearchUtil::close()
{
    closeField();
    if (pageUtil) {
        // The list stops listening to the bus at once; the object itself may still be on the stack.
        pageUtil->onUpdate = {};
        pageUtil->deleteLater();
        pageUtil = nullptr;
    }
}
