#include "views/template/net/template_net_page_util.h"

#include "app/bean/template_page_bean.h"
#include "app/utils/app_events.h"
#include "app/utils/user_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"

#include <QPointer>

#include <nlohmann/json.hpp>

QString templateNetPageTypeName(TemplateNetPageType)
{
    return QStringLiteral("open");
}

TemplateNetPageUtil::TemplateNetPageUtil(TemplateNetPageType type, bool search, QObject *parent)
    : QObject(parent), pageType(type), isSearch(search)
{
    subscription_ = eventBus().onAll([this](const BusMessage &message) {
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
            onDeleted();
        } else if (message.is<TemplateNetRefreshEvent>() || message.is<UserChangeEvent>()) {
            onRefresh();
        } else if (message.is<UnitChangeEvent>()) {
            updateUI();
        }
    });
}

QFuture<bool> TemplateNetPageUtil::loadTemplateData()
{
    const quint64 load = ++latestLoad_;
    if (!UserUtil::isLogin()) {
        isLoading = false;
        templates.clear();
        updateUI();
        return QtFuture::makeReadyFuture(true);
    }
    isLoading = true;
    if (templates.isEmpty())
        updateUI();
    return TemplateUtil::myTemplates(page, pageSize, keyword)
        .then(this, [this, load](const std::optional<TemplatePageBean> &answer) {
            if (load != latestLoad_)
                return true;
            isLoading = false;
            totalPage = answer ? answer->total_page : 1;
            templates = answer ? answer->list : QList<TemplateBean>();
            updateUI();
            return true;
        });
}

QFuture<bool> TemplateNetPageUtil::loadData()
{
    return loadTemplateData();
}

QFuture<bool> TemplateNetPageUtil::onRefresh()
{
    page = 1;
    return loadData();
}

QFuture<bool> TemplateNetPageUtil::onSearchBarRefresh()
{
    return showLoading(loadData()).then([](const BNLoadingResult<bool> &) { return true; });
}

QFuture<bool> TemplateNetPageUtil::onPageChange(int index)
{
    page = index + 1;
    updateUI();
    return showLoading(loadData()).then([](const BNLoadingResult<bool> &) { return true; });
}

void TemplateNetPageUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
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
    if (row < 0 || row >= templates.size())
        return;
    templates[row].moreMenuOpen = true;
    updateUI();
    const QString id = templates[row].id;
    TemplateMoreOptions options;
    options.fromOpen = pageType == TemplateNetPageType::open;
    options.showDownload = true;
    // The list may have been reloaded while the menu was open: the template is found again by its id.
    showTemplateMoreDialog(moreButton, [self = QPointer<TemplateNetPageUtil>(this), id] {
        if (!self)
            return;
        for (TemplateBean &shown : self->templates) {
            if (shown.id == id)
                shown.moreMenuOpen = false;
        }
        self->updateUI();
    }, templates[row], options);
}

void TemplateNetPageUtil::dispose()
{
    subscription_.cancel();
}

void TemplateNetPageUtil::onDeleted()
{
    if (totalPage == 1 || page == 1) {
        onRefresh();
        return;
    }
    if (templates.size() == 1)
        --page;
    loadData();
}

TemplateNetSearchUtil::TemplateNetSearchUtil(QObject *parent)
    : SceneSearchBarUtil(parent), pageUtil(std::make_unique<TemplateNetPageUtil>(TemplateNetPageType::open, true))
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
    if (switchGrid(grid))
        eventBus().fire(SearchBarGridTemplateNetEvent{templateNetPageTypeName(pageType), grid});
}

void TemplateNetSearchUtil::onRefresh()
{
    if (!searchText.isEmpty())
        showLoading(pageUtil->onRefresh());
    else
        eventBus().fire(SearchBarRefreshTemplateNetEvent{templateNetPageTypeName(pageType)});
}

void TemplateNetSearchUtil::close()
{
    closeField();
    pageUtil->dispose();
}
