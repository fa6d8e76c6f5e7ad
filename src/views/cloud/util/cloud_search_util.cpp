#include "views/cloud/util/cloud_search_util.h"

#include "app/utils/app_events.h"

CloudSearchUtil::CloudSearchUtil(QObject *parent, bool fromOpen) : SceneSearchBarUtil(parent), fromOpen(fromOpen) {}

CloudSearchUtil::~CloudSearchUtil()
{
    close();
}

void CloudSearchUtil::navIndexOnChange(int index)
{
    if (index == navIndex)
        return;
    navIndex = index;
    updateUI();
}

void CloudSearchUtil::onSwitch(bool grid)
{
    // The bar reports a tap on the mode already shown too.
    if (!switchGrid(grid))
        return;
    if (fromOpen)
        eventBus().fire(SearchBarGridCloudOpenEvent{grid});
    else
        eventBus().fire(SearchBarGridCloudEvent{grid});
}

void CloudSearchUtil::onRefresh()
{
    if (fromOpen)
        eventBus().fire(SearchBarRefreshCloudOpenEvent{});
    else
        eventBus().fire(SearchBarRefreshCloudEvent{});
}

void CloudSearchUtil::onSearch(const QString &text)
{
    if (text == searchText)
        return;
    searchText = text;
    textController.setText(text);
    updateUI();
    if (fromOpen)
        eventBus().fire(SearchBarSearchCloudOpenEvent{text});
    else
        eventBus().fire(SearchBarSearchCloudEvent{text});
}

void CloudSearchUtil::loadConfig()
{
    SceneSearchBarUtil::loadConfig();
    subscription_ = eventBus().on<UserChangeEvent>([this](const UserChangeEvent &) {
        updateUI();
        onRefresh();
    });
}

void CloudSearchUtil::close()
{
    closeField();
    subscription_.cancel();
}
