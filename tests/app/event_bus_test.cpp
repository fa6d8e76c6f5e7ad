#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace {

// Runs the event loop's queue until every message fired so far, and every one fired by their handlers, is
// delivered.
void deliverAll()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::sendPostedEvents();
}

// Logs every search text it receives under its own name.
EventSubscription logSearches(QStringList &log, const QString &name)
{
    return eventBus().on<SearchBarSearchCloudEvent>(
        [&log, name](const SearchBarSearchCloudEvent &e) { log << name + u':' + e.data; });
}

} // namespace

TEST(EventBus, FiredTwiceReachesEverySubscriberTwiceInOrderAfterReturningToTheLoop)
{
    QStringList log;
    auto a = logSearches(log, "a");
    auto b = logSearches(log, "b");
    eventBus().fire(SearchBarSearchCloudEvent{"1"});
    eventBus().fire(SearchBarSearchCloudEvent{"2"});
    EXPECT_TRUE(log.isEmpty()); // never during the call that fires
    deliverAll();
    EXPECT_EQ(log, QStringList({"a:1", "b:1", "a:2", "b:2"}));
}

TEST(EventBus, SubscriberAfterDeliveryGetsNothing)
{
    eventBus().fire(SearchBarSearchCloudEvent{"early"});
    deliverAll();
    QStringList log;
    auto late = logSearches(log, "late");
    deliverAll();
    EXPECT_TRUE(log.isEmpty());
}

TEST(EventBus, CancelInsideHandlerStopsOnlyThatSubscriber)
{
    QStringList log;
    EventSubscription self;
    self = eventBus().on<SearchBarSearchCloudEvent>([&](const SearchBarSearchCloudEvent &e) {
        log << "self:" + e.data;
        self.cancel();
    });
    auto other = logSearches(log, "other");
    eventBus().fire(SearchBarSearchCloudEvent{"1"});
    eventBus().fire(SearchBarSearchCloudEvent{"2"});
    deliverAll();
    EXPECT_EQ(log, QStringList({"self:1", "other:1", "other:2"}));
    EXPECT_FALSE(self.isActive());
}

TEST(EventBus, DestroyedSubscriptionReceivesNothing)
{
    QStringList log;
    {
        auto gone = logSearches(log, "gone");
        eventBus().fire(SearchBarSearchCloudEvent{"x"});
    }
    deliverAll();
    EXPECT_TRUE(log.isEmpty());
}

TEST(EventBus, TypedSubscriptionReceivesOnlyItsClass)
{
    int red = 0;
    QStringList all;
    auto typed = eventBus().on<MainTabMineRedChangeEvent>([&](const MainTabMineRedChangeEvent &) { ++red; });
    auto any = eventBus().onAll([&](const BusMessage &m) {
        if (m.is<MainTabMineRedChangeEvent>())
            all << "red";
        else if (m.is<UserChangeEvent>())
            all << "user";
        else if (const auto *unit = m.as<CloudIndexChangeEvent>())
            all << QString::number(unit->data);
    });
    eventBus().fire(UserChangeEvent{});
    eventBus().fire(MainTabMineRedChangeEvent{});
    eventBus().fire(CloudIndexChangeEvent{2});
    deliverAll();
    EXPECT_EQ(red, 1);
    EXPECT_EQ(all, QStringList({"user", "red", "2"}));
}

TEST(EventBus, MessageFiredInsideHandlerFollowsTheCurrentOne)
{
    QStringList log;
    auto first = eventBus().onAll([&](const BusMessage &m) {
        if (m.is<LanguageChangeEvent>()) {
            log << "first:language";
            eventBus().fire(UnitChangeEvent{});
        } else if (m.is<UnitChangeEvent>()) {
            log << "first:unit";
        }
    });
    auto second = eventBus().onAll([&](const BusMessage &m) {
        log << (m.is<LanguageChangeEvent>() ? "second:language" : "second:unit");
    });
    eventBus().fire(LanguageChangeEvent{});
    deliverAll();
    EXPECT_EQ(log, QStringList({"first:language", "second:language", "first:unit", "second:unit"}));
}

TEST(EventBus, EverySubscriberSeesTheSenderRecordUncopied)
{
    const auto sent = std::make_shared<const QString>(QStringLiteral("payload"));
    struct Carrier {
        std::shared_ptr<const QString> data;
    };
    std::vector<const Carrier *> seen;
    std::vector<const QString *> payloads;
    auto record = [&](const Carrier &c) {
        seen.push_back(&c);
        payloads.push_back(c.data.get());
    };
    auto a = eventBus().on<Carrier>(record);
    auto b = eventBus().on<Carrier>(record);
    eventBus().fire(Carrier{sent});
    deliverAll();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(payloads[0], sent.get());
    EXPECT_EQ(payloads[1], sent.get());
}
