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

private:
    struct Entry {
        ListenerId id;
        const void *owner;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};
