/*
 * Links the search field's focus to the committed text: loadConfig() starts listening, and each
 * loss of focus puts searchText back until closeField() ends it.
 */
#include "views/scene/scene_search_bar_util.h"

SceneSearchBarUtil::SceneSearchBarUtil(QObject *parent) : QObject(parent) {}

void SceneSearchBarUtil::loadConfig()
{
    // The unique connection keeps a repeated loadConfig() from adding a second one.
    connect(&textFocusNode, &SceneFocusNode::focusChanged, this, &SceneSearchBarUtil::textFocusNodeChange,
            Qt::UniqueConnection);
}

void SceneSearchBarUtil::textFocusNodeChange()
{
    if (!textFocusNode.hasFocus())
        textController.setText(searchText);
}

void SceneSearchBarUtil::updateUI()
{
    if (onUpdate)
        onUpdate();
}

void SceneSearchBarUtil::closeField()
{
    disconnect(&textFocusNode, &SceneFocusNode::focusChanged, this, &SceneSearchBarUtil::textFocusNodeChange);
}

bool SceneSearchBarUtil::switchGrid(bool grid)
{
    if (grid == isGrid)
        return false;
    // Stored before updateUI() so that the callback reads the new flag.
    isGrid = grid;
    updateUI();
    return true;
}
