// The paging every template list shares, over answers the test hands back itself: which page a deletion
// reloads, and which answer a list shows when they come late, out of order or not at all.
#include "views/template/subview/template_page_list.h"

#include "support/wait_until.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Answer = std::optional<TemplatePageBean>;

// A list whose loads wait for the test to answer them.
class ScriptedList : public TemplatePageList {
public:
    // Every load gets its own promise, kept in `answers` in the order of asking. It is started but
    // not finished, so the load stays open until answer() ends it.
    QFuture<bool> loadData() override
    {
        asked << page;
        auto promise = std::make_shared<QPromise<Answer>>();
        promise->start();
        answers << promise;
        return showAnswer(startLoad(), [promise] { return promise->future(); });
    }
    // `load` counts from 0 in the order the loads were asked, whatever page they were for:
    // answer(1, ...) ends the second loadData(). The result is added before finish(), as a future
    // that finishes without one has nothing to read.
    void answer(int load, const Answer &page)
    {
        answers.at(load)->addResult(page);
        answers.at(load)->finish();
    }
    using TemplatePageList::reloadAfterDelete;

    QList<int> asked;
    QList<std::shared_ptr<QPromise<Answer>>> answers;
};

TemplatePageBean pageOf(int rows, qint64 pages)
{
    TemplatePageBean bean;
    bean.total_page = pages;
    for (int row = 0; row < rows; ++row) {
        TemplateBean shown;
        shown.title = QString::number(row);
        bean.list << shown;
    }
    return bean;
}

} // namespace

TEST(TemplatePageList, ADeletionReloadsThePageOrThePageBeforeOrStartsAgain)
{
    struct Case {
        const char *name;
        int page;
        qint64 totalPage;
        int shown;
        int reloaded;
    };
    // `shown` counts the rows before the deletion takes effect. On page 3 of 3 one row means the
    // page is now empty, so page 2 is loaded; with two rows one is left, so page 3 is loaded
    // again.
    const Case cases[] = {
        {"the only page", 1, 1, 5, 1},
        {"the first of several pages", 1, 3, 1, 1},
        {"a later page whose only template went", 3, 3, 1, 2},
        {"a later page keeping templates", 3, 3, 2, 3},
        {"a full middle page", 2, 3, 20, 2},
        {"a later page of a list now counted as one page", 2, 1, 5, 1},
        {"a later page that came back empty", 3, 3, 0, 3},
    };
    for (const Case &c : cases) {
        ScriptedList list;
        list.page = c.page;
        list.totalPage = c.totalPage;
        list.templates = pageOf(c.shown, c.totalPage).list;
        list.reloadAfterDelete();
        // Comparing the whole list also rules out a second load for the same deletion.
        EXPECT_EQ(list.asked, QList<int>{c.reloaded}) << c.name;
        EXPECT_EQ(list.page, c.reloaded) << c.name;
        EXPECT_TRUE(list.isLoading) << c.name;
    }
}

TEST(TemplatePageList, OnlyTheLatestAnswerShowsAndNoAnswerLeavesNoRowsBehind)
{
    ScriptedList list;
    int rebuilds = 0;
    list.onUpdate = [&rebuilds] { ++rebuilds; };
    const QFuture<bool> first = list.onRefresh();
    EXPECT_TRUE(list.isLoading);
    EXPECT_EQ(rebuilds, 1) << "an empty list shows that it loads";
    list.page = 2;
    // Started while the first load is still open, so load 0 is for page 1 and load 1 for page 2.
    const QFuture<bool> second = list.loadData();

    list.answer(1, pageOf(5, 2));
    ASSERT_TRUE(waitUntil([&] { return second.isFinished(); }));
    EXPECT_EQ(list.templates.size(), 5);
    EXPECT_EQ(list.totalPage, 2);
    EXPECT_FALSE(list.isLoading);
    // The answer for page 1 comes last and is dropped.
    list.answer(0, pageOf(20, 2));
    ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));
    // The overtaken load still ends with true; only its rows are dropped.
    EXPECT_TRUE(first.result() && second.result());
    EXPECT_EQ(list.templates.size(), 5);
    EXPECT_EQ(list.page, 2);

    const int before = rebuilds;
    const QFuture<bool> failed = list.loadData();
    EXPECT_EQ(rebuilds, before) << "the rows stay shown while the page loads";
    list.answer(2, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return failed.isFinished(); }));
    // An answer without a page clears the rows and sets the page count back to 1.
    EXPECT_TRUE(list.templates.isEmpty());
    EXPECT_EQ(list.totalPage, 1);
    EXPECT_FALSE(list.isLoading);
    EXPECT_EQ(list.asked, (QList<int>{1, 2, 2}));
}
