/*
 * Keeps the answers as child objects of the widgets that give them, with no table of its own: set
 * attaches one or replaces it, and find walks a view's whole subtree for the first usable one.
 */
#include "design/dialog_keys.h"

namespace dialog_keys_detail {

// One answer, a child of the button that gives it, so it goes with the button.
class Answer : public QObject {
public:
    Answer(QWidget *owner, DialogKeys::Key key, std::function<void()> run)
        : QObject(owner), key(key), run(std::move(run))
    {
    }
    DialogKeys::Key key;
    std::function<void()> run;
};

} // namespace dialog_keys_detail

void DialogKeys::set(QWidget *owner, Key key, std::function<void()> run)
{
    for (QObject *child : owner->children()) {
        if (auto *answer = dynamic_cast<dialog_keys_detail::Answer *>(child); answer && answer->key == key) {
            answer->run = std::move(run);
            return;
        }
    }
    new dialog_keys_detail::Answer(owner, key, std::move(run));
}

std::function<void()> DialogKeys::find(const QWidget *view, Key key)
{
    if (!view)
        return {};
    // Answer has no Q_OBJECT macro, so findChildren has to ask for plain QObjects and the cast
    // picks out the answers.
    for (QObject *object : view->findChildren<QObject *>()) {
        auto *answer = dynamic_cast<dialog_keys_detail::Answer *>(object);
        if (!answer || answer->key != key || !answer->run)
            continue;
        auto *owner = static_cast<QWidget *>(answer->parent());
        // isVisibleTo leaves the view's own visibility out, so a view still hidden gives its
        // answers too.
        if (owner->isVisibleTo(view) && owner->isEnabled())
            return answer->run;
    }
    return {};
}
