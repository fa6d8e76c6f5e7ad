// The process-wide message bus through which screens that hold no references to one another learn of changes.
#pragma once

#include <QObject>

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// One fired message as a subscriber to every message sees it; it dispatches on the message's class.
class BusMessage {
public:
    explicit BusMessage(std::any value) : value_(std::move(value)) {}

    template <class T>
    bool is() const
    {
        return std::any_cast<T>(&value_) != nullptr;
    }
    // The message as T, or null when it is of another class.
    template <class T>
    const T *as() const
    {
        return std::any_cast<T>(&value_);
    }

private:
    std::any value_;
};

// A live subscription; it stops delivery when cancelled or destroyed, also from inside its own handler.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(EventSubscription &&other) noexcept = default;
    EventSubscription &operator=(EventSubscription &&other) noexcept;
    EventSubscription(const EventSubscription &) = delete;
    EventSubscription &operator=(const EventSubscription &) = delete;
    ~EventSubscription();

    void cancel();
    bool isActive() const;

private:
    friend class EventBus;
    struct Entry {
        std::function<void(const BusMessage &)> handler;
        bool active = true;
    };
    explicit EventSubscription(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

    std::shared_ptr<Entry> entry_;
};

// Messages are queued by fire and delivered on the UI thread once control is back in the event loop, in
// firing order, to every subscription existing at delivery. The bus never copies or changes a delivered
// message: every subscriber sees the one stored instance.
class EventBus : public QObject {
    Q_OBJECT
public:
    EventBus();

    template <class T>
    void fire(T message)
    {
        post(std::make_shared<const BusMessage>(std::any(std::move(message))));
    }

    // Every message; the handler dispatches on BusMessage::as.
    [[nodiscard]] EventSubscription onAll(std::function<void(const BusMessage &)> handler);

    // Only the messages of class T.
    // Every fired message has been delivered. Tests wait on this rather than on a time.
    bool isIdle() const { return delivered_.load() == fired_.load(); }

    template <class T>
    [[nodiscard]] EventSubscription on(std::function<void(const T &)> handler)
    {
        return onAll([handler = std::move(handler)](const BusMessage &message) {
            if (const T *typed = message.as<T>())
                handler(*typed);
        });
    }

private:
    void post(std::shared_ptr<const BusMessage> message);
    void deliver(const std::shared_ptr<const BusMessage> &message);

    std::vector<std::shared_ptr<EventSubscription::Entry>> entries_;
    // Messages may be fired from workers.
    std::atomic<quint64> fired_ = 0;
    std::atomic<quint64> delivered_ = 0;
};

// The one bus of the process, created on first use and never closed.
EventBus &eventBus();
