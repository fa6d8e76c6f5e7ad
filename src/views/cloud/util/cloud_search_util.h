// The cloud page's search bar: which list is shown, grid or rows, and the search text the lists were last
// sent. The lists hear its changes on the event bus, so one bar serves all of them.
#pragma once

#include "app/utils/event_bus.h"
#include "views/scene/scene_search_bar_util.h"

// The open-document dialog's search bar speaks only to the dialog's own list, so that the cloud page's lists
// keep the filter their own field shows.
struct SearchBarGridCloudOpenEvent {
    bool data = false;
};
struct SearchBarRefreshCloudOpenEvent {};
struct SearchBarSearchCloudOpenEvent {
    QString data;
};

class CloudSearchUtil : public SceneSearchBarUtil {
    Q_OBJECT
public:
    // Speaks to the lists on bus. `fromOpen`: the bar of the open-document dialog, which fires the dialog's
    // own events.
    explicit CloudSearchUtil(EventBus &bus, QObject *parent = nullptr, bool fromOpen = false);
    ~CloudSearchUtil() override;

    const bool fromOpen;

    int navIndex = 0;

    void navIndexOnChange(int index);
    void onSwitch(bool grid);
    void onRefresh();
    // Sends the text to the lists; searchText is the last text sent.
    void onSearch(const QString &text);
    // Listens to the field and to sign-ins and outs, which refresh the lists.
    void loadConfig();
    void close();

private:
    EventBus &bus_;
    EventSubscription subscription_;
};
