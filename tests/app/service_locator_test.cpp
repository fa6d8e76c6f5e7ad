/*
 * Checks that the locator finds objects by type and optional tag, destroys those handed over as
 * unique_ptr on replacement, removal or clearing, and leaves objects passed as raw pointers to
 * their caller.
 */
#include "app/utils/service_locator.h"

#include <gtest/gtest.h>

namespace {

// Raises the caller's counter on construction and lowers it on destruction, so the counter has to
// outlive each instance.
struct Counted {
    explicit Counted(int &alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int &alive;
};

struct Other {};

} // namespace

TEST(ServiceLocator, FindsByTypeAndTagAndGivesNoneForAbsentEntries)
{
    ServiceLocator locator;
    int alive = 0;
    Counted *plain = locator.put(std::make_unique<Counted>(alive));
    Counted *tab = locator.put(std::make_unique<Counted>(alive), "1700000000000");

    EXPECT_EQ(locator.find<Counted>(), plain);
    EXPECT_EQ(locator.find<Counted>("1700000000000"), tab);
    EXPECT_EQ(locator.find<Counted>("other tab"), nullptr);
    EXPECT_EQ(locator.find<Other>(), nullptr);
    EXPECT_FALSE(locator.remove<Other>());
}

TEST(ServiceLocator, OwnsWhatItWasGivenAndOnlyBorrowsTheRest)
{
    ServiceLocator locator;
    int alive = 0;
    locator.put(std::make_unique<Counted>(alive));
    locator.put(std::make_unique<Counted>(alive)); // replacing destroys the first
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(locator.remove<Counted>());
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(locator.find<Counted>(), nullptr);

    Counted borrowed(alive);
    locator.put(&borrowed, "borrowed");
    locator.put(std::make_unique<Counted>(alive), "owned");
    EXPECT_EQ(alive, 2);
    locator.clear();
    EXPECT_EQ(alive, 1); // the borrowed one lives on
}

TEST(ServiceLocator, BorrowedObjectThatIsDestroyedIsFoundNoMore)
{
    ServiceLocator locator;
    auto view = std::make_unique<QObject>();
    locator.put(view.get());
    EXPECT_EQ(locator.find<QObject>(), view.get());
    // The object goes without any call to the locator, so the lookup that follows must give null
    // and not the stale pointer.
    view.reset();
    EXPECT_EQ(locator.find<QObject>(), nullptr);
}
