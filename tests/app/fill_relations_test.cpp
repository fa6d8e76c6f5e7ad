// The templates the fill functions remember follow the saved template: replaced while it has variables,
// forgotten once it has none, and never confused with another template through an empty id.
#include "app_test_env.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/save_util.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <vector>

namespace {

constexpr std::array<AppFun, 3> kFillFuns = {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun};

TemplateBean fillBean(const QString &dbId, const QString &id, const QString &title, qint64 customized = 1)
{
    TemplateBean b;
    b.db_id = dbId;
    b.id = id;
    b.title = title;
    b.customized = customized;
    return b;
}

// The six slots as "fill/scan_fill/scan_gun | variable ×3", each the remembered title or "-".
QString slotTitles()
{
    QStringList fill;
    QStringList variable;
    for (AppFun fun : kFillFuns) {
        const auto f = CacheUtil::getTemplateFill(fun);
        const auto v = CacheUtil::getVariableTemplate(fun);
        fill << (f ? f->title : QStringLiteral("-"));
        variable << (v ? v->title : QStringLiteral("-"));
    }
    return fill.join(u'/') + QStringLiteral(" | ") + variable.join(u'/');
}

} // namespace

class FillRelations : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        EXPECT_TRUE(CacheUtil::clearTemplateFill());
        EXPECT_TRUE(CacheUtil::clearVariableTemplate());
        deletes = eventBus().on<TemplateFillDeleteEvent>([this](const TemplateFillDeleteEvent &e) {
            deleted << e.data->title;
        });
        updates = eventBus().on<TemplateFillUpdateEvent>([this](const TemplateFillUpdateEvent &e) {
            updated << e.data->title;
        });
    }
    void TearDown() override
    {
        EXPECT_TRUE(CacheUtil::clearTemplateFill());
        EXPECT_TRUE(CacheUtil::clearVariableTemplate());
    }
    // fill, scan fill and scan gun remember A, B and C; the variable slots C, A and nothing.
    void rememberThree()
    {
        EXPECT_TRUE(CacheUtil::setTemplateFill(fillBean("1", "", "A"), AppFun::fill));
        EXPECT_TRUE(CacheUtil::setTemplateFill(fillBean("2", "", "B"), AppFun::scan_fill));
        EXPECT_TRUE(CacheUtil::setTemplateFill(fillBean("3", "n3", "C"), AppFun::scan_gun));
        EXPECT_TRUE(CacheUtil::setVariableTemplate(fillBean("3", "n3", "C"), AppFun::fill));
        EXPECT_TRUE(CacheUtil::setVariableTemplate(fillBean("1", "", "A"), AppFun::scan_fill));
    }

    QStringList deleted;
    QStringList updated;
    EventSubscription deletes;
    EventSubscription updates;
};

TEST_F(FillRelations, SavedTemplateUpdatesOrForgetsTheSlotsThatHoldIt)
{
    struct Case {
        const char *name;
        TemplateBean saved;
        const char *expected;
        int deleteEvents;
    };
    const std::vector<Case> cases = {
        {"scan gun's template saved with variables", fillBean("3", "n3", "C2"), "A/B/C2 | C2/A/-", 0},
        {"last variable removed", fillBean("1", "", "A2", 0), "-/B/C | C/-/- ", 1},
        {"not remembered, no variables", fillBean("9", "", "Z", 0), "A/B/C | C/A/-", 0},
        {"other template without cloud id", fillBean("7", "", "D"), "A/B/C | C/A/-", 0},
        {"gained its cloud id, same local id", fillBean("2", "n2", "B2"), "A/B2/C | C/A/-", 0},
        {"matched by cloud id alone", fillBean("", "n3", "C3"), "A/B/C3 | C3/A/-", 0},
    };
    for (const Case &c : cases) {
        rememberThree();
        deleted.clear();
        updated.clear();
        SaveUtil::updateRelativeTemplate(c.saved);
        QCoreApplication::processEvents();
        EXPECT_EQ(slotTitles(), QString::fromLatin1(c.expected).trimmed()) << c.name;
        EXPECT_EQ(deleted.size(), c.deleteEvents) << c.name;
        EXPECT_EQ(updated, QStringList{c.saved.title}) << c.name;
    }
}

TEST_F(FillRelations, ForgettingMatchesOnlyNonEmptyIds)
{
    // A cloud template without local id must not forget a remembered local template without one.
    EXPECT_TRUE(CacheUtil::setTemplateFill(fillBean("", "", "Local"), AppFun::fill));
    EXPECT_TRUE(CacheUtil::setVariableTemplate(fillBean("", "n5", "Cloud"), AppFun::scan_gun));
    SaveUtil::removeRelativeTemplate(fillBean("", "n5", "Cloud"));
    QCoreApplication::processEvents();
    EXPECT_EQ(slotTitles(), QStringLiteral("Local/-/- | -/-/-"));
    EXPECT_EQ(deleted, QStringList{QStringLiteral("Cloud")});
}
