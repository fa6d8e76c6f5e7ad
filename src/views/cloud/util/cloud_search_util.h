// The cloud page's search bar: which list is shown, grid or rows, and the search text the lists were last
// sent. The lists hear its changes on the event bus, so one bar serves all of them.
#pragma once

#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"

#include <QObject>

#include <functional>

class CloudSearchUtil : public QObject {
    Q_OBJECT
public:
    explicit CloudSearchUtil(QObject *parent = nullptr);
    ~CloudSearchUtil() override;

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
    QMetaObject::Connection m_focusListener;
    EventSubscription m_subscription;
};
