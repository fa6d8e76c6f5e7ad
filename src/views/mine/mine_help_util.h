// The help dialog's controller: the common questions in the current language, loaded when the dialog
// opens and again on every language change while it is open.
#pragma once

#include "app/bean/help_bean.h"
#include "app/utils/event_bus.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>

class MineHelpUtil {
public:
    QFuture<void> loadData();
    // Listens for language changes on bus until cancelled.
    void loadConfig(EventBus &bus);
    void cancel();

    bool loading = false;
    QList<HelpBean> list;
    EventSubscription subscription;
    std::function<void()> rebuildCallback;
    // Answers that arrive after the dialog closed find no controller to act on.
    QObject guard;

private:
    void rebuild();
};
