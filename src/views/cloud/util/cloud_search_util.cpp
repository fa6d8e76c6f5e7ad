#include "views/cloud/util/cloud_search_util.h"

#include "app/utils/app_events.h"

CloudSearchUtil::CloudSearchUtil(EventBus &bus, QObject *parent, bool fromOpen)
    : SceneSearchBarUtil(parent), fromOpen(fromOpen), bus_(bus)
{
}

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
        bus_.fire(SearchBarGridCloudOpenEvent{grid});
    else
        bus_.fire(SearchBarGridCloudEvent{grid});
}

void CloudSearchUtil::onRefresh()
{
    if (fromOpen)
        bus_.fire(SearchBarRefreshCloudOpenEvent{});
    else
        bus_.fire(SearchBarRefreshCloudEvent{});
}

void CloudSearchUtil::onSearch(const QString &text)
{
    if (text == searchText)
        return;
    searchText = text;
    textController.setText(text);
    updateUI();
    if (fromOpen)
        bus_.fire(SearchBarSearchCloudOpenEvent{text});
    else
        bus_.fire(SearchBarSearchCloudEvent{text});
}

void CloudSearchUtil::loadConfig()
{
    SceneSearchBarUtil::loadConfig();
    subscription_ = bus_.on<UserChangeEvent>([this](const UserChangeEvent &) {
        updateUI();
        onRefresh();
    });
}

void CloudSearchUtil::close()
{
    closeField();
    subscription_.cancel();
}
