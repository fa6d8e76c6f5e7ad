// The print job on its own, on a road the test answers for: pages made ahead and written strictly in order,
// counted only once the write was acknowledged, a page stream stopped early that still ends with a last
// page, page builds whose futures end on the thread that started them, and pages the painters take themselves.
#include "plugins/printer/print_job.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/print_progress.h"
#include "print/new_template_image.h"

#include "../app/app_test_env.h"
#include "support/wait_until.h"

#include <QPromise>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

// Named, since the fixture below holds its types.
namespace print_job_pipeline {

// A road whose pages and writes the test finishes by hand.
struct HeldRoad {
    QList<std::shared_ptr<QPromise<PrintJob::Page>>> pages;
    struct Write {
        QByteArray bytes;
        bool last;
        std::shared_ptr<QPromise<bool>> ack;
    };
    QList<Write> writes;

    PrintJob::PageStart start()
    {
        return [this](int) {
            auto promise = std::make_shared<QPromise<PrintJob::Page>>();
            promise->start();
            pages << promise;
            return promise->future();
        };
    }
    PrintJob::PageWrite write()
    {
        return [this](QByteArray bytes, bool last) {
            auto ack = std::make_shared<QPromise<bool>>();
            ack->start();
            writes << Write{bytes, last, ack};
            return ack->future();
        };
    }
    void make(int index)
    {
        pages[index]->addResult(PrintJob::Page{QByteArray::number(index), {}, nullptr, false});
        pages[index]->finish();
    }
    void acknowledge(int index, bool ok = true)
    {
        writes[index].ack->addResult(ok);
        writes[index].ack->finish();
    }
    QStringList sent() const
    {
        QStringList list;
        for (const Write &write : writes)
            list << QString::fromLatin1(write.bytes) + (write.last ? "!" : "");
        return list;
    }
};

} // namespace print_job_pipeline

using namespace print_job_pipeline;

class PrintJobPipeline : public ::testing::Test {
protected:
    void SetUp() override { app_test::dataRoot(); }
    PrintProgress model;
    HeldRoad road;

    std::shared_ptr<PrintJob> job(int pages, qint64 total, bool holdsBack, int inFlight = 2)
    {
        PrintJob::Options options;
        options.total = total;
        options.pages = pages;
        options.inFlight = inFlight;
        options.holdsBack = holdsBack;
        options.write = road.write();
        options.progress = &model;
        return PrintJob::start(std::move(options));
    }
    PrintJob::Pass pass(int count, qint64 weight = 1)
    {
        PrintJob::Pass pass;
        pass.count = count;
        pass.start = road.start();
        pass.weight = [weight](int) { return weight; };
        return pass;
    }
    qint64 shownDone(const PrintJob &job) const { return model.job(job.id())->done; }
};

TEST_F(PrintJobPipeline, PagesGoOutInOrderAndCountOnlyOnceTheWriteWasAcknowledged)
{
    const std::shared_ptr<PrintJob> printing = job(3, 6, false);
    QFuture<bool> run = printing->run(pass(3, 2));
    ASSERT_EQ(road.pages.size(), 2) << "two pages are made at once";
    road.make(1); // the second page is made first
    QCoreApplication::processEvents();
    EXPECT_TRUE(road.writes.isEmpty()) << "nothing goes out before the first page";
    road.make(0);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 1; }));
    EXPECT_EQ(model.job(printing->id())->text, QStringLiteral("Printing label 1 of 6"));
    EXPECT_EQ(shownDone(*printing), 0) << "a page on its way is not counted";
    road.acknowledge(0);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 2; }));
    EXPECT_EQ(shownDone(*printing), 2);
    EXPECT_EQ(model.job(printing->id())->text, QStringLiteral("Printing label 3 of 6"));
    road.acknowledge(1);
    ASSERT_TRUE(waitUntil([&] { return road.pages.size() == 3; }));
    road.make(2);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 3; }));
    EXPECT_FALSE(printing->handedOver());
    road.acknowledge(2);
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
    EXPECT_TRUE(run.result());
    EXPECT_EQ(road.sent(), QStringList({"0", "1", "2!"}));
    EXPECT_TRUE(printing->handedOver()) << "the printer has the whole job once its last page is acknowledged";
    const PrintOutcome outcome = printing->finish();
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.done, 6);
}

TEST_F(PrintJobPipeline, AFailedWriteEndsTheJobAtTheLabelItCarried)
{
    const std::shared_ptr<PrintJob> printing = job(3, 3, false, 1);
    QFuture<bool> run = printing->run(pass(3));
    road.make(0);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 1; }));
    road.acknowledge(0);
    ASSERT_TRUE(waitUntil([&] { return road.pages.size() == 2; }));
    road.make(1);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 2; }));
    printing->fail(QStringLiteral("gone"), true);
    road.acknowledge(1, false);
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
    EXPECT_FALSE(run.result());
    EXPECT_EQ(road.pages.size(), 2) << "nothing more is made";
    const PrintOutcome outcome = printing->finish();
    EXPECT_EQ(outcome.status, PrintOutcome::Status::failed);
    EXPECT_EQ(outcome.page, 2);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(model.job(printing->id())->text, QStringLiteral("Failed at label 2 of 3: gone"));
}

TEST_F(PrintJobPipeline, AStreamStoppedEarlyEndsWithThePageItKeptBack)
{
    // Cancelled while its first page is written: the page made meanwhile goes out as the last.
    const std::shared_ptr<PrintJob> printing = job(5, 5, true);
    QFuture<bool> run = printing->run(pass(5));
    road.make(0);
    road.make(1);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 1; }));
    EXPECT_EQ(road.sent(), QStringList({"0"})) << "a page goes out once the next one is made";
    model.cancel(printing->id());
    road.acknowledge(0);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 2; }));
    road.acknowledge(1);
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
    EXPECT_FALSE(run.result());
    EXPECT_EQ(road.sent(), QStringList({"0", "1!"}));
    EXPECT_TRUE(printing->wroteLast());
    const PrintOutcome outcome = printing->finish();
    EXPECT_EQ(outcome.status, PrintOutcome::Status::cancelled);
    EXPECT_EQ(outcome.done, 2);

    // Cancelled before a page was made: nothing goes out, and none is counted.
    road = HeldRoad();
    const std::shared_ptr<PrintJob> early = job(5, 5, true);
    QFuture<bool> stopped = early->run(pass(5));
    early->cancel();
    road.make(0);
    ASSERT_TRUE(waitUntil([&] { return stopped.isFinished(); }));
    EXPECT_TRUE(road.writes.isEmpty());
    EXPECT_FALSE(early->wroteLast());
    EXPECT_EQ(early->finish().done, 0);
}

// A page build that a pool thread finished would run the job's continuation there (and Qt 6.4 can run it
// twice): the build is held until the continuation is attached, so where it runs is seen every time.
TEST_F(PrintJobPipeline, APageBuildEndsOnTheThreadThatStartedIt)
{
    QSemaphore attached;
    QFuture<PrintJob::Page> page = PrintPageBuilder::startOnWorker([&] {
        attached.acquire();
        return PrintJob::Page{QByteArray("page"), {}, nullptr, false};
    });
    QThread *continuedOn = nullptr;
    QFuture<void> continued = page.then([&](const PrintJob::Page &) { continuedOn = QThread::currentThread(); });
    attached.release();
    ASSERT_TRUE(waitUntil([&] { return continued.isFinished(); }));
    EXPECT_EQ(continuedOn, QThread::currentThread());
    EXPECT_EQ(page.result().bytes, QByteArray("page"));
}

// Pages that the painters take themselves: written in order as they are made, and a cancel stops the making
// while the page on its way goes out whole.
TEST_F(PrintJobPipeline, PagesThePaintersTakeThemselvesGoOutInOrderAndACancelStopsTheMaking)
{
    QThreadPool painters;
    constexpr int kPages = 200;
    constexpr int kReach = 8;
    std::atomic<int> made{0};
    const std::shared_ptr<PrintJob> printing = job(kPages, kPages, false);
    PrintJob::Pass milled = pass(kPages);
    milled.start = nullptr;
    milled.mill = [&] {
        PrintJob::PageMill::Options options;
        options.pool = &painters;
        options.threads = 3;
        options.count = kPages;
        options.reach = kReach;
        options.make = [&](int index) {
            ++made;
            return PrintJob::Page{QByteArray::number(index), {}, nullptr, false};
        };
        return PrintJob::PageMill::start(std::move(options));
    };
    QFuture<bool> run = printing->run(milled);
    for (int page = 0; page < 10; ++page) {
        ASSERT_TRUE(waitUntil([&] { return road.writes.size() == page + 1; }));
        road.acknowledge(page);
    }
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 11; }));
    printing->cancel();
    road.acknowledge(10);
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
    EXPECT_FALSE(run.result());
    QStringList expected;
    for (int page = 0; page <= 10; ++page)
        expected << QString::number(page);
    EXPECT_EQ(road.sent(), expected);
    ASSERT_TRUE(painters.waitForDone(60000));
    EXPECT_LE(made.load(), 11 + kReach) << "no page is made beyond the reach of the last one taken";
    const PrintOutcome outcome = printing->finish();
    EXPECT_EQ(outcome.status, PrintOutcome::Status::cancelled);
    EXPECT_EQ(outcome.done, 11);
}

// The pass's end stops its mill: the painters finish the pages they hold and take no other, however far the reach
// would still let them make pages nobody takes.
TEST_F(PrintJobPipeline, MillStopsOnCancelWithThePagesItWasMaking)
{
    QThreadPool painters;
    constexpr int kPages = 200;
    constexpr int kReach = 16;
    constexpr int kThreads = 2;
    constexpr int kWritten = 4;
    std::atomic<int> made{0};
    std::atomic<int> heldBack{0};
    // Pages after the written ones wait here until the pass has ended: the painters are caught making them.
    QSemaphore gate;
    const std::shared_ptr<PrintJob> printing = job(kPages, kPages, false);
    PrintJob::Pass milled = pass(kPages);
    milled.start = nullptr;
    milled.mill = [&] {
        PrintJob::PageMill::Options options;
        options.pool = &painters;
        options.threads = kThreads;
        options.count = kPages;
        options.reach = kReach;
        options.make = [&](int index) {
            if (index >= kWritten) {
                ++heldBack;
                gate.acquire();
            }
            ++made;
            return PrintJob::Page{QByteArray::number(index), {}, nullptr, false};
        };
        return PrintJob::PageMill::start(std::move(options));
    };
    QFuture<bool> run = printing->run(milled);
    for (int page = 0; page + 1 < kWritten; ++page) {
        ASSERT_TRUE(waitUntil([&] { return road.writes.size() == page + 1; }));
        road.acknowledge(page);
    }
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == kWritten && heldBack.load() == kThreads; }));
    printing->cancel();
    road.acknowledge(kWritten - 1);
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
    EXPECT_FALSE(run.result());
    gate.release(kPages);
    ASSERT_TRUE(painters.waitForDone(60000));
    EXPECT_EQ(made.load(), kWritten + kThreads) << "only the pages being made when the pass ended were finished";
    EXPECT_EQ(road.writes.size(), kWritten);
    EXPECT_EQ(printing->finish().status, PrintOutcome::Status::cancelled);
}

// A cancel that comes while the printer (or the library) has the last page but has not yet said so: every
// label came out, and the job says it printed them all, on both roads. Pages carry two labels each, so a count
// of pages is not a count of labels.
TEST_F(PrintJobPipeline, LastAcknowledgedThenCancelIsPrintedWhole)
{
    for (const bool holdsBack : {false, true}) {
        SCOPED_TRACE(holdsBack ? "a page stream" : "page by page");
        road = HeldRoad();
        const std::shared_ptr<PrintJob> printing = job(3, 6, holdsBack, 3);
        QFuture<bool> run = printing->run(pass(3, 2));
        for (int page = 0; page < 3; ++page)
            road.make(page);
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(waitUntil([&] { return road.writes.size() == page + 1; }));
            road.acknowledge(page);
        }
        ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 3; }));
        ASSERT_TRUE(road.writes.last().last);
        printing->cancel();
        road.acknowledge(2);
        ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
        EXPECT_EQ(road.sent(), QStringList({"0", "1", "2!"}));
        const PrintOutcome outcome = printing->finish();
        EXPECT_EQ(outcome.status, PrintOutcome::Status::printed);
        EXPECT_EQ(outcome.done, 6);
        EXPECT_EQ(model.job(printing->id())->outcome->status, PrintOutcome::Status::printed);
    }
}

// A job whose last page fails on its own still ends its page stream with a last page, so that the library
// prints the pages it was given, and the job's result is that failure, not a print, on both roads.
TEST_F(PrintJobPipeline, ALastPageThatFailsAloneEndsTheStreamAndFailsTheJob)
{
    for (const bool holdsBack : {false, true}) {
        SCOPED_TRACE(holdsBack ? "a page stream" : "page by page");
        road = HeldRoad();
        const std::shared_ptr<PrintJob> printing = job(3, 3, holdsBack, 3);
        QFuture<bool> run = printing->run(pass(3));
        road.make(0);
        road.make(1);
        road.pages[2]->addResult(PrintJob::Page{std::nullopt, QStringLiteral("failure_image:3"), nullptr, false});
        road.pages[2]->finish();
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(waitUntil([&] { return road.writes.size() == page + 1; }));
            road.acknowledge(page);
        }
        ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
        EXPECT_EQ(road.sent(), holdsBack ? QStringList({"0", "1!"}) : QStringList({"0", "1"}));
        EXPECT_EQ(printing->wroteLast(), holdsBack);
        const PrintOutcome outcome = printing->finish();
        EXPECT_EQ(outcome.status, PrintOutcome::Status::failed);
        EXPECT_EQ(outcome.page, 3);
        EXPECT_EQ(outcome.done, 2);
    }
}

// A page with an element that did not draw would print the editor's error badge in its place: the job ends at
// that label, naming the element, and what came before it stays printed.
TEST_F(PrintJobPipeline, APageWhoseElementFailsToDrawEndsTheJobNamingIt)
{
    const std::shared_ptr<PrintJob> printing = job(3, 3, false, 3);
    QFuture<bool> run = printing->run(pass(3));
    road.make(0);
    road.pages[1]->addResult(PrintJob::Page{
        std::nullopt, {}, std::make_exception_ptr(NewTemplateImage::ElementNotDrawn({"logo: no room for it"})), false});
    road.pages[1]->finish();
    road.make(2);
    ASSERT_TRUE(waitUntil([&] { return road.writes.size() == 1; }));
    road.acknowledge(0);
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }));
    EXPECT_FALSE(run.result());
    EXPECT_EQ(road.sent(), QStringList({"0"}));
    const PrintOutcome outcome = printing->finish();
    EXPECT_EQ(outcome.status, PrintOutcome::Status::failed);
    EXPECT_EQ(outcome.reason, QStringLiteral("The element “logo” could not be drawn"));
    EXPECT_EQ(outcome.page, 2);
    EXPECT_EQ(outcome.done, 1);
}
