// What the search bar over any template list keeps: the field's text and focus, the committed search text
// and the grid or list choice, with the steps every such bar takes the same way.
#pragma once

#include "design/bn_text_controller.h"
#include "views/scene/scene_nav_input.h"

#include <QObject>
#include <QString>

#include <functional>

class SceneSearchBarUtil : public QObject {
    Q_OBJECT
public:
    explicit SceneSearchBarUtil(QObject *parent = nullptr);

    bool isGrid = true;
    BNTextController textController;
    SceneFocusNode textFocusNode;
    QString searchText; // the committed text
    std::function<void()> onUpdate;

    // Starts listening to the search field's focus.
    void loadConfig();
    // Typed but uncommitted text is dropped when the field loses focus.
    void textFocusNodeChange();
    void updateUI();

protected:
    // Stops listening to the field.
    void closeField();
    // Commits the text to the field and to the list's keyword; the list's templates go when the text
    // changes or empties. False for an empty text.
    template <class List>
    bool commit(List &list, const QString &text)
    {
        if (text.isEmpty() || text != searchText)
            list.templates.clear();
        searchText = text;
        textController.setText(text);
        list.keyword = text;
        return !text.isEmpty();
    }
    // Takes the switch's flag and rebuilds; false when it was the flag already.
    bool switchGrid(bool grid);
};
