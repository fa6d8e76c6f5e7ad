// A listener list for model objects (nodes, value holders): add, remove, notify, dispose.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class ChangeNotifier {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void()>;

    ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;
    virtual ~ChangeNotifier() = default;

    // `owner` tags the listener so that it can be removed (or found) later without keeping the id.
    ListenerId addListener(Listener listener, const void *owner = nullptr);
    void removeListener(ListenerId id);
    void removeListenersOf(const void *owner);
    bool hasListenerOf(const void *owner) const;
    bool hasListeners() const { return !listeners_.empty(); }

    // Calls every listener registered when the call starts; listeners may add or remove listeners.
    void notifyListeners();
    // Drops every listener; the object may still be used but nobody hears it any more.
    virtual void dispose();

    // Counts the changes told so far (each notifyListeners() and each markChanged()): whoever kept the
    // count knows whether anything was told since without comparing the object's state.
    std::uint64_t revision() const { return revision_; }
    // A change whose listeners hear of it some other way (one notification of the canvas for a batch of
    // nodes) is counted all the same.
    void markChanged() { ++revision_; }

private:
    struct Entry {
        ListenerId id;
        const void *owner;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    std::uint64_t revision_ = 0;
};
