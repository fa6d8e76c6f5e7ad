// The cloud page's search bar: which list is shown, grid or rows, and the search text the lists were last
// sent. The lists hear its changes on the event bus, so one bar serves all of them.
#pragma once

#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"

#include <QObject>

#include <functional>

// The open-document dialog's search bar speaks only to the dialog's own list, so that the cloud page's lists
// keep the filter their own field shows.
struct SearchBarGridCloudOpenEvent {
    bool data = false;
};
struct SearchBarRefreshCloudOpenEvent {};
struct SearchBarSearchCloudOpenEvent {
    QString data;
};

class CloudSearchUtil : public QObject {
    Q_OBJECT
public:
    // `fromOpen`: the bar of the open-document dialog, which fires the dialog's own events.
    explicit CloudSearchUtil(QObject *parent = nullptr, bool fromOpen = false);
    ~CloudSearchUtil() override;

    const bool fromOpen;

    int navIndex = 0;
    bool isGrid = true;
    QString keyword; // the last text sent to the lists
    BNTextController textController;
    SceneFocusNode textFocusNode;
    std::function<void()> onUpdate;

    void navIndexOnChange(int index);
    void onSwitch(bool grid);
    void onRefresh();
    void onSearch(const QString &text);
    void loadConfig();
    void textFocusNodeChange();
    void close();
    void updateUI();

private:
    QMetaObject::Connection focusListener_;
    EventSubscription subscription_;
};
