#include "app/utils/event_bus.h"

#include <QCoreApplication>
#include <QThread>

EventSubscription &EventSubscription::operator=(EventSubscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::cancel()
{
    // The bus drops the entry at its next delivery; the handler itself stays alive while it may be running.
    if (entry_)
        entry_->active = false;
    entry_.reset();
}

bool EventSubscription::isActive() const
{
    return entry_ && entry_->active;
}

EventBus::EventBus()
{
    // Whichever thread asks first, delivery happens on the UI thread.
    if (auto *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

EventSubscription EventBus::onAll(std::function<void(const BusMessage &)> handler)
{
    auto entry = std::make_shared<EventSubscription::Entry>();
    entry->handler = std::move(handler);
    std::erase_if(entries_, [](const auto &e) { return !e->active; });
    entries_.push_back(entry);
    return EventSubscription(std::move(entry));
}

void EventBus::post(std::shared_ptr<const BusMessage> message)
{
    // One queued call per message keeps firing order, and a message fired inside a handler waits for the
    // message being delivered.
    ++fired_;
    QMetaObject::invokeMethod(
        this, [this, message = std::move(message)] { deliver(message); }, Qt::QueuedConnection);
}

void EventBus::deliver(const std::shared_ptr<const BusMessage> &message)
{
    std::erase_if(entries_, [](const auto &e) { return !e->active; });
    const auto receivers = entries_; // subscriptions made by a handler start with the next message
    for (const auto &entry : receivers) {
        if (entry->active)
            entry->handler(*message);
    }
    ++delivered_;
}

EventBus &eventBus()
{
    static EventBus *bus = new EventBus; // lives for the whole process; subscriptions may outlive statics
    return *bus;
}
