#include "views/cloud/util/cloud_search_util.h"

#include "app/utils/app_events.h"

CloudSearchUtil::CloudSearchUtil(QObject *parent, bool fromOpen) : QObject(parent), fromOpen(fromOpen) {}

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
    if (grid == isGrid)
        return;
    isGrid = grid;
    updateUI();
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
    if (text == keyword)
        return;
    keyword = text;
    textController.setText(text);
    updateUI();
    if (fromOpen)
        eventBus().fire(SearchBarSearchCloudOpenEvent{text});
    else
        eventBus().fire(SearchBarSearchCloudEvent{text});
}

void CloudSearchUtil::loadConfig()
{
    if (!focusListener_)
        focusListener_ =
            connect(&textFocusNode, &SceneFocusNode::focusChanged, this, &CloudSearchUtil::textFocusNodeChange);
    subscription_ = eventBus().on<UserChangeEvent>([this](const UserChangeEvent &) {
        updateUI();
        onRefresh();
    });
}

void CloudSearchUtil::textFocusNodeChange()
{
    // Text typed but never sent is dropped once the field is left.
    if (!textFocusNode.hasFocus())
        textController.setText(keyword);
}

void CloudSearchUtil::close()
{
    disconnect(focusListener_);
    focusListener_ = {};
    subscription_.cancel();
}

void CloudSearchUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}
