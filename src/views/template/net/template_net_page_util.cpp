/*
 * Holds the two controllers of the cloud template list: one reacts to bus events, loads pages and
 * opens templates, the other drives the search bar and owns a further list for the results. A
 * search or a refresh with a committed text goes straight to that results list. Without a text the
 * refresh travels over the bus to the plain list, which shares the same page type name.
 */
#include "views/template/net/template_net_page_util.h"

#include "app/utils/app_events.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"

QString templateNetPageTypeName(TemplateNetPageType)
{
    return QStringLiteral("open");
}

TemplateNetPageUtil::TemplateNetPageUtil(TemplateNetPageType type, bool search, EventBus &bus, QObject *parent)
    : TemplatePageList(parent), pageType(type), isSearch(search)
{
    // A deletion goes through reloadAfterDelete, while a changed template or user starts again
    // with onRefresh. A change of unit alters only how sizes are shown, so it redraws without
    // asking the server.
    subscription_ = bus.onAll([this](const BusMessage &message) {
        const QString ownName = templateNetPageTypeName(pageType);
        if (const auto *grid = message.as<SearchBarGridTemplateNetEvent>()) {
            if (grid->pageType == ownName && grid->isGrid != isGrid) {
                isGrid = grid->isGrid;
                updateUI();
            }
        } else if (const auto *refresh = message.as<SearchBarRefreshTemplateNetEvent>()) {
            if (refresh->pageType == ownName && !isSearch)
                onSearchBarRefresh();
        } else if (message.is<TemplateNetDeleteEvent>()) {
            reloadAfterDelete();
        } else if (message.is<TemplateNetRefreshEvent>() || message.is<UserChangeEvent>()) {
            onRefresh();
        } else if (message.is<UnitChangeEvent>()) {
            updateUI();
        }
    });
}

QFuture<bool> TemplateNetPageUtil::loadData()
{
    return loadMyTemplates();
}

QFuture<void> TemplateNetPageUtil::onTapScene(const TemplateBean &templateBean)
{
    // The dialog goes first, so the new tab is not opened behind it.
    if (pageType == TemplateNetPageType::open)
        dismissTemplateOpenDialog();
    TemplateBean copy = templateBean.copyNew();
    MainLogic::openTemplate(copy);
    return QtFuture::makeReadyFuture();
}

void TemplateNetPageUtil::onMore(QWidget *moreButton, int row)
{
    TemplateMoreOptions options;
    options.fromOpen = pageType == TemplateNetPageType::open;
    options.showDownload = true;
    openMoreMenu(moreButton, row, options);
}

// The object stays usable afterwards; only bus events no longer start loads or redraws.
void TemplateNetPageUtil::dispose()
{
    subscription_.cancel();
}

// The results list gets no QObject parent because the unique_ptr owns it; with a parent as well it
// would have two owners.
TemplateNetSearchUtil::TemplateNetSearchUtil(EventBus &bus, QObject *parent)
    : SceneSearchBarUtil(parent), pageUtil(std::make_unique<TemplateNetPageUtil>(TemplateNetPageType::open, true, bus)),
      bus_(bus)
{
}

void TemplateNetSearchUtil::onSearch(const QString &text)
{
    const bool committed = commit(*pageUtil, text);
    updateUI();
    // An empty text shows the plain list again, which kept its page.
    if (committed)
        showLoading(pageUtil->onRefresh());
}

void TemplateNetSearchUtil::onSwitch(bool grid)
{
    // Both lists hear this event, so results and plain list keep the same layout.
    if (switchGrid(grid))
        bus_.fire(SearchBarGridTemplateNetEvent{templateNetPageTypeName(pageType), grid});
}

void TemplateNetSearchUtil::onRefresh()
{
    if (!searchText.isEmpty())
        showLoading(pageUtil->onRefresh());
    else
        bus_.fire(SearchBarRefreshTemplateNetEvent{templateNetPageTypeName(pageType)});
}

// The results list is silenced but not destroyed, so a view that still points to it keeps a valid
// controller.
void TemplateNetSearchUtil::close()
{
    closeField();
    pageUtil->dispose();
}
