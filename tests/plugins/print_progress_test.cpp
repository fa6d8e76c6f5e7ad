// The print jobs' view model on its own: a stop asked for once however often Cancel is pressed, a job
// handed over to the printer or the library that can no longer be stopped, ended jobs let go oldest first,
// and the sentences it shows in English, German and Russian.
#include "plugins/printer/print_job.h"
#include "plugins/printer/print_progress.h"

#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"

#include "../app/app_test_env.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

std::shared_ptr<PrintJob> jobOf(::PrintProgress &model, int *stops = nullptr, qint64 total = 10, int pages = 10)
{
    PrintJob::Options options;
    options.total = total;
    options.pages = pages;
    options.progress = &model;
    options.onCancel = [stops] {
        if (stops)
            ++*stops;
    };
    return PrintJob::start(std::move(options));
}

class InLanguage {
public:
    explicit InLanguage(const char *code) { use(QLatin1String(code)); }
    ~InLanguage() { use(QStringLiteral("en_US")); }

private:
    static void use(const QString &code)
    {
        EXPECT_TRUE(AppSettings::language.set(code));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    }
};

} // namespace

// The suite is named after the model it tests, which this namespace keeps apart from it.
namespace print_progress_test {

class PrintProgress : public ::testing::Test {
protected:
    void SetUp() override { app_test::dataRoot(); }
    ::PrintProgress model;
};

TEST_F(PrintProgress, CancelStopsAJobOnceHoweverOftenItIsAsked)
{
    int stops = 0;
    const std::shared_ptr<PrintJob> job = jobOf(model, &stops);
    ASSERT_TRUE(model.job(job->id())->cancellable);
    model.cancel(job->id());
    model.cancel(job->id());
    job->cancel();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(job->cancelled());
    const ::PrintProgress::Job entry = *model.job(job->id());
    EXPECT_TRUE(entry.cancelAsked);
    EXPECT_FALSE(entry.cancellable) << "nothing more to stop";
    EXPECT_TRUE(entry.stoppable) << "its Cancel stays in view, disabled";

    // The job itself asked first (a dropped printer): the model does not stop it a second time.
    int dropped = 0;
    const std::shared_ptr<PrintJob> other = jobOf(model, &dropped);
    other->cancel();
    model.cancel(other->id());
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(model.job(other->id())->cancelAsked);

    EXPECT_EQ(job->finish().status, PrintOutcome::Status::cancelled);
    model.cancel(job->id());
    EXPECT_EQ(stops, 1) << "an ended job has nothing to stop";
}

// The model's own guard, without a PrintJob's in front of it: a job asked to stop still writes the page on its
// way, so it runs on while Cancel is pressed again (a double click, the exit question's cancel). The stop is
// not run again and nothing changes for the panel; a job that cannot be stopped or was handed over is not
// marked as asked at all.
TEST_F(PrintProgress, ACancelPressedAgainWhileThePageInFlightIsWrittenStopsNothingMore)
{
    int stops = 0;
    const int id = model.begin([&stops] { ++stops; });
    model.shape(id, PrintOutcome::Unit::label, 10, 10);
    model.cancel(id);
    model.step(id, 1, ::PrintProgress::printingText(PrintOutcome::Unit::label, 2, 10));
    ASSERT_TRUE(model.job(id)->running());

    QSignalSpy changes(&model, &::PrintProgress::changed);
    model.cancel(id);
    model.cancel(id);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(changes.count(), 0);
    model.end(id, PrintOutcome::cancelled());

    const int fixed = model.begin();
    int handedStops = 0;
    const int handed = model.begin([&handedStops] { ++handedStops; });
    model.handedOver(handed);
    for (const int unstoppable : {fixed, handed}) {
        const ::PrintProgress::Job before = *model.job(unstoppable);
        changes.clear();
        model.cancel(unstoppable);
        const ::PrintProgress::Job after = *model.job(unstoppable);
        EXPECT_FALSE(after.cancelAsked) << "job " << unstoppable;
        EXPECT_EQ(after.cancellable, before.cancellable) << "job " << unstoppable;
        EXPECT_EQ(changes.count(), 0) << "job " << unstoppable;
    }
    EXPECT_EQ(handedStops, 0);
}

// A long job steps a page at a time; whoever follows it hears of its count and text once a turn of the event
// loop, however many pages went by in that turn, and of its end at once.
TEST_F(PrintProgress, StepsOfOneTurnAreHeardOnceAfterItAndTheEndAtOnce)
{
    const int id = model.begin([] {});
    model.shape(id, PrintOutcome::Unit::label, 100, 100);
    QSignalSpy changes(&model, &::PrintProgress::changed);
    for (int page = 1; page <= 50; ++page) {
        model.setText(id, ::PrintProgress::printingText(PrintOutcome::Unit::label, page, 100));
        model.step(id, page, QString());
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.job(id)->done, 50) << "the model itself is current";
    EXPECT_EQ(model.job(id)->text, ::PrintProgress::printingText(PrintOutcome::Unit::label, 50, 100));
    ASSERT_TRUE(waitUntil([&] { return changes.count() > 0; }));
    EXPECT_EQ(changes.count(), 1);

    changes.clear();
    model.step(id, 51, QString());
    model.end(id, PrintOutcome::cancelled());
    EXPECT_EQ(changes.count(), 1) << "the end is heard at once, with the count before it";
    QCoreApplication::processEvents(); // the turn the step would have been heard in
    EXPECT_EQ(changes.count(), 1) << "nothing after the end";
}

TEST_F(PrintProgress, AJobHandedOverCanNoLongerBeStopped)
{
    int stops = 0;
    const std::shared_ptr<PrintJob> job = jobOf(model, &stops, 3, 3);
    job->setDone(3);
    job->handOver();
    const ::PrintProgress::Job entry = *model.job(job->id());
    EXPECT_TRUE(entry.handedOver);
    EXPECT_FALSE(entry.cancellable);
    EXPECT_TRUE(entry.stoppable);
    EXPECT_TRUE(entry.running()) << "the library still prints";

    model.cancel(job->id());
    job->cancel();
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(job->cancelled());
    const PrintOutcome outcome = job->finish();
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.done, 3);
    EXPECT_EQ(model.job(job->id())->text, QStringLiteral("Printed 3 of 3 labels"));
}

TEST_F(PrintProgress, EndedJobsAreLetGoOldestFirstAndRunningOnesNever)
{
    const int running = model.begin([] {});
    QList<int> ended;
    for (int at = 0; at < ::PrintProgress::kKeptEnded + 3; ++at) {
        const int id = model.begin();
        model.end(id, PrintOutcome::printed());
        ended << id;
    }
    QList<int> kept;
    for (const ::PrintProgress::Job &job : model.jobs())
        kept << job.id;
    EXPECT_EQ(kept, QList<int>{running} + ended.mid(3));
    EXPECT_EQ(model.running().size(), 1);
    model.forget(running);
    EXPECT_TRUE(model.job(running)) << "a running job is not let go";
}

TEST_F(PrintProgress, SentencesInEnglishGermanAndRussianForOneAndTwoLabels)
{
    using Unit = PrintOutcome::Unit;
    using S = PrintOutcome::Status;
    const auto result = [](S status, qint64 done, qint64 total, Unit unit = Unit::label) {
        PrintOutcome o;
        o.status = status;
        o.done = done;
        o.total = total;
        o.unit = unit;
        if (status == S::failed) {
            o.reason = QStringLiteral("X");
            o.page = done + 1;
        }
        return [o] { return ::PrintProgress::resultText(o); };
    };
    const auto printing = [](Unit unit, qint64 at, qint64 total) {
        return [=] { return ::PrintProgress::printingText(unit, at, total); };
    };
    const struct {
        const char *language;
        std::function<QString()> text;
        const char *expected;
    } cases[] = {
        {"en_US", printing(Unit::label, 1, 1), "Printing label 1 of 1"},
        {"en_US", printing(Unit::label, 1, 2), "Printing label 1 of 2"},
        {"en_US", printing(Unit::label, 918, 1000), "Printing label 918 of 1,000"},
        {"en_US", printing(Unit::copy, 2, 2), "Printing copy 2 of 2"},
        {"en_US", result(S::printed, 1, 1), "Printed 1 of 1 label"},
        {"en_US", result(S::printed, 2, 2), "Printed 2 of 2 labels"},
        {"en_US", result(S::printed, 2, 2, Unit::copy), "Printed 2 of 2 copies"},
        {"en_US", result(S::cancelled, 0, 1), "Cancelled: 0 of 1 label sent"},
        {"en_US", result(S::cancelled, 1, 2), "Cancelled: 1 of 2 labels sent"},
        {"en_US", result(S::failed, 1, 2), "Failed at label 2 of 2: X"},
        {"de_DE", printing(Unit::label, 1, 1), "Etikett 1 von 1 wird gedruckt"},
        {"de_DE", printing(Unit::label, 1, 2), "Etikett 1 von 2 wird gedruckt"},
        {"de_DE", printing(Unit::label, 918, 1000), "Etikett 918 von 1.000 wird gedruckt"},
        {"de_DE", result(S::printed, 1, 1), "1 von 1 Etikett gedruckt"},
        {"de_DE", result(S::printed, 2, 2), "2 von 2 Etiketten gedruckt"},
        {"de_DE", result(S::cancelled, 1, 2), "Abgebrochen: 1 von 2 Etiketten gesendet"},
        {"ru_RU", printing(Unit::label, 1, 1), "Печать этикетки 1 из 1"},
        {"ru_RU", printing(Unit::label, 1, 2), "Печать этикетки 1 из 2"},
        {"ru_RU", result(S::printed, 1, 1), "Напечатано 1 из 1 этикетки"},
        {"ru_RU", result(S::printed, 2, 2), "Напечатано 2 из 2 этикеток"},
        {"ru_RU", result(S::printed, 21, 21), "Напечатано 21 из 21 этикетки"},
        {"ru_RU", result(S::cancelled, 3, 5, Unit::copy), "Отменено: отправлено 3 из 5 копий"},
    };
    for (const auto &c : cases) {
        const InLanguage language(c.language);
        EXPECT_EQ(c.text(), QString::fromUtf8(c.expected)) << c.language << ": " << c.expected;
    }
}

TEST_F(PrintProgress, ARecordThatCouldNotBeKeptIsSaidAfterThePrint)
{
    PrintOutcome outcome;
    outcome.done = outcome.total = 2;
    outcome.recordFailure = QStringLiteral("disk full");
    EXPECT_EQ(::PrintProgress::resultText(outcome),
              QStringLiteral("Printed 2 of 2 labels; the print record could not be kept: disk full"));
}

} // namespace print_progress_test
