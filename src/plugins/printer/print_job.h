// One print job on either road (the connected Bluetooth printer, or a system printer through the print
// library): it owns its pages in flight, made ahead and written strictly in order; it has one cancel() that
// acts once; it reports its progress in the labels (or copies) the printer acknowledged or the library took;
// it says when the printer or the library has taken the whole job over; and it ends with one result.
#pragma once

#include "async/ordered_mill.h"
#include "plugins/printer/print_outcome.h"

#include <QByteArray>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class PrintProgress;

// What a job runs once, after its first page printed (the print record): nothing to say, or why the
// record could not be kept.
class PrintAction {
public:
    PrintAction() = default;
    template <class F, std::enable_if_t<std::is_invocable_v<F &> && !std::is_same_v<std::decay_t<F>, PrintAction>, int> = 0>
    PrintAction(F action)
    {
        // Only what can be empty is asked (a captureless lambda converts to a pointer that never is).
        if constexpr (std::is_constructible_v<bool, const F &> && !std::is_empty_v<F>)
            if (!bool(action))
                return;
        if constexpr (std::is_void_v<std::invoke_result_t<F &>>)
            run_ = [action = std::move(action)]() mutable -> std::optional<QString> {
                action();
                return std::nullopt;
            };
        else
            run_ = std::move(action);
    }
    explicit operator bool() const { return bool(run_); }
    std::optional<QString> operator()() const { return run_ ? run_() : std::nullopt; }

private:
    std::function<std::optional<QString>()> run_;
};

class PrintJob : public std::enable_shared_from_this<PrintJob> {
public:
    using Unit = PrintOutcome::Unit;

    // A made page: its bytes, or why there are none.
    struct Page {
        std::optional<QByteArray> bytes;
        // The progress text of a page that fails alone ("failure_image:2" shows as the text, ":" and 2); the
        // job goes on with the next page.
        QString failure;
        // A failure that crossed back from the worker: a command library's failure fails the page alone, an
        // element that did not draw ends the job naming it, any other ends the job.
        std::exception_ptr error;
        // The page cannot be printed at all: the job ends failed at it.
        bool endsJob = false;
    };
    using PageStart = std::function<QFuture<Page>(int index)>;
    // Pages that the print road's painters make themselves, in order, ahead of the writes.
    using PageMill = OrderedMill<Page>;
    // Writes one page; true once the printer acknowledged it or the library took it. A write that fails says
    // why through fail() before it ends.
    using PageWrite = std::function<QFuture<bool>(QByteArray bytes, bool last)>;

    // One walk through a job's printer pages.
    struct Pass {
        int count = 0;
        PageStart start;
        // Set when every page of the pass is made whole on the painters: they then take the pages themselves
        // and start is not used.
        std::function<std::shared_ptr<PageMill>()> mill;
        // The labels (or copies) printer page `index` carries; 1 when none is given.
        std::function<qint64(int index)> weight;
        // The first pass runs the first-printed action; the last pass holds the job's last page.
        bool first = true;
        bool last = true;
    };

    struct Options {
        Unit unit = Unit::label;
        // Labels (or copies) the whole job prints, and its printer pages over every pass.
        qint64 total = 0;
        int pages = 0;
        // Pages made at once ahead of the one being written.
        int inFlight = 1;
        // A page stream: the newest made page is kept back until the next one is made or the job stops, so
        // that a job stopped early still ends its stream with a last page and the library prints what it
        // was given, instead of dropping the whole job.
        bool holdsBack = false;
        PageWrite write;
        // Runs once, the first time the job is asked to stop.
        std::function<void()> onCancel;
        // Every progress text, as it is reported.
        std::function<void(const QString &text)> onText;
        // The prefix of a page failure written to the error log.
        QString errorPrefix;
        // What the user follows; the application's by default.
        PrintProgress *progress = nullptr;
    };

    static std::shared_ptr<PrintJob> start(Options options);
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // The job's entry in the progress it reports to.
    int id() const { return id_; }
    Unit unit() const { return options_.unit; }
    qint64 total() const { return options_.total; }
    // Labels (or copies) acknowledged so far.
    qint64 done() const { return done_; }

    // Asks the job to stop: the pages on their way to the printer finish, nothing after them starts. Acts
    // once; nothing once the job ended or was handed over.
    void cancel();
    bool cancelled() const { return cancelled_; }
    bool handedOver() const { return handedOver_; }
    bool ended() const { return ended_; }
    // Whether a page went out marked as the job's last.
    bool wroteLast() const { return wroteLast_; }

    void setAction(PrintAction action) { action_ = std::move(action); }

    // Runs one pass: up to inFlight pages made at once (or as far ahead as its mill makes them), each written
    // after the one before it. False when the job stopped (cancelled, failed, or a page that ends it); a
    // failure of a write or of a page's making is thrown on.
    QFuture<bool> run(Pass pass);

    // The printer or the library has the whole job: it can no longer be stopped.
    void handOver();
    // The job fails at the label under way (or as a whole), for `reason` (already in front of the user when
    // shown). The first failure stands.
    void fail(const QString &reason, bool shown, bool atLabel = true);
    // The labels the road learned came out, where the writes alone do not say (a library that printed).
    void setDone(qint64 done);
    void setRecordFailure(const QString &why) { recordFailure_ = why; }
    // A progress text of the running job.
    void report(const QString &text);

    // Ends the job with its one result, reported to the progress it follows and to result(). Later calls
    // give the same result.
    PrintOutcome finish();
    QFuture<PrintOutcome> result() const { return result_.future(); }
    // What the job would end with now.
    PrintOutcome outcome() const;

private:
    explicit PrintJob(Options options);
    PrintProgress &progress() const;
    // Writes a made page and counts it once acknowledged; runs the first-printed action after page 0 of the
    // first pass.
    QFuture<bool> writePage(QByteArray bytes, int index, bool last, const Pass &pass);

    Options options_;
    int id_ = 0;
    qint64 done_ = 0;
    bool cancelled_ = false;
    bool handedOver_ = false;
    bool ended_ = false;
    bool wroteLast_ = false;
    bool actionDone_ = false;
    // The label after those written and the page kept back (1-based): where a failure now stands.
    qint64 labelUnderWay() const;
    // The labels (or copies) of the page a stream keeps back, not yet written.
    qint64 heldBack_ = 0;
    // The first page that failed alone, as the label it held (1-based), and its text.
    qint64 failedAlone_ = 0;
    QString failedAloneText_;
    std::optional<PrintOutcome> failure_;
    std::optional<PrintOutcome> endedWith_;
    QString recordFailure_;
    PrintAction action_;
    mutable QPromise<PrintOutcome> result_;
};
