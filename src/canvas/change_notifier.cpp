#include "canvas/change_notifier.h"

#include <algorithm>

ChangeNotifier::ListenerId ChangeNotifier::addListener(Listener listener, const void *owner)
{
    const ListenerId id = nextId_++;
    listeners_.push_back({id, owner, std::move(listener)});
    return id;
}

void ChangeNotifier::removeListener(ListenerId id)
{
    std::erase_if(listeners_, [id](const Entry &e) { return e.id == id; });
}

void ChangeNotifier::removeListenersOf(const void *owner)
{
    std::erase_if(listeners_, [owner](const Entry &e) { return e.owner == owner; });
}

bool ChangeNotifier::hasListenerOf(const void *owner) const
{
    return std::any_of(listeners_.begin(), listeners_.end(), [owner](const Entry &e) { return e.owner == owner; });
}

void ChangeNotifier::notifyListeners()
{
    ++revision_;
    // A listener may remove itself or others while we walk, so walk a snapshot of the ids and skip
    // the ones that are gone by the time their turn comes.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const Entry &e : listeners_)
        ids.push_back(e.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry &e) { return e.id == id; });
        if (it == listeners_.end())
            continue;
        Listener call = it->listener;
        call();
    }
}

void ChangeNotifier::dispose()
{
    listeners_.clear();
}
