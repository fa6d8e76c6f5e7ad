// Opening a 20-page 4 x 6 in PDF on the PDF page: the time until the first page is shown cropped and
// thresholded, the same work on one thread (most of it is the PDF library drawing the page at 5 times),
// and the longest stretch the UI thread is busy while the other 19 pages render and are processed in the
// background (the event loop is sampled by a zero-interval timer; longest_busy_cpu_ms counts only the UI
// thread's own processor time, longest_busy_ms also the time a loaded machine kept it waiting).
#include "qt_benchmark_main.h"

#include "design/overlay_manager.h"
#include "print/pdf_page_renderer.h"
#include "views/home/pdf/page/pdf_page_util.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <ctime>

namespace {

// Empty, with the benchmark skipped, when the fixture is missing.
QByteArray twentyPages(benchmark::State &state)
{
    QFile file(QStringLiteral(TAGWELL_FIXTURES_DIR "/pdf/pages_20.pdf"));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (bytes.isEmpty())
        state.SkipWithError("pages_20.pdf is missing");
    return bytes;
}

// The UI thread's own processor time: on a loaded machine the wall clock also counts the time the thread
// waited for a processor, which no code of ours decides.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void waitFor(const QFuture<void> &future)
{
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

// The pages are cropped to their content and turned black and white, the work a first page waits for.
void cropAndThreshold(PdfPageUtil &util)
{
    util.setting.paper_ai = true;
    util.setting.printIndex = 0;
}

struct Window {
    Window()
    {
        host.resize(1250, 800);
        host.show();
        OverlayManager::instance().setHost(&host);
    }
    ~Window() { OverlayManager::instance().setHost(nullptr); }
    QWidget host;
};

void BM_OpenTwentyPagesUntilTheFirstIsShown(benchmark::State &state)
{
    const QByteArray bytes = twentyPages(state);
    if (bytes.isEmpty())
        return;
    Window window;
    for (auto _ : state) {
        PdfPageUtil util{eventBus()};
        cropAndThreshold(util);
        waitFor(util.loadData(bytes));
        state.PauseTiming();
        if (util.images.isEmpty() || util.images.first()->needDeal)
            state.SkipWithError("the first page was not processed");
        util.closeData();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTwentyPagesUntilTheFirstIsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same first page's work done on this one thread: its processor time is what the first page costs on
// a machine with a processor free for it, whatever else the machine runs.
void BM_FirstPageWorkOnOneThread(benchmark::State &state)
{
    const QByteArray bytes = twentyPages(state);
    if (bytes.isEmpty())
        return;
    HomePdfSettingBean setting;
    setting.paper_ai = true;
    setting.printIndex = 0;
    for (auto _ : state) {
        PdfPageRenderer renderer;
        renderer.open(bytes);
        const auto page = renderer.getPdfPageImage(1);
        if (!page || !PdfPageUtil::dealImageData(*page, setting))
            state.SkipWithError("the first page did not render or process");
    }
}
BENCHMARK(BM_FirstPageWorkOnOneThread)->Unit(benchmark::kMillisecond);

void BM_UiThreadLongestBusyWhileTheRestRenders(benchmark::State &state)
{
    const QByteArray bytes = twentyPages(state);
    if (bytes.isEmpty())
        return;
    Window window;
    double longestMs = 0;
    double longestCpuMs = 0;
    for (auto _ : state) {
        PdfPageUtil util{eventBus()};
        cropAndThreshold(util);
        waitFor(util.loadData(bytes));

        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        qint64 lastCpu = threadCpuNs();
        qint64 longest = 0;
        qint64 longestCpu = 0;
        QTimer sampler;
        sampler.setInterval(0);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            longest = std::max(longest, now - last);
            longestCpu = std::max(longestCpu, cpu - lastCpu);
            last = now;
            lastCpu = cpu;
        });
        sampler.start();
        const auto processed = [&util] {
            return util.loadFinish() && std::none_of(util.images.begin(), util.images.end(),
                                                     [](const auto &page) { return page->needDeal; });
        };
        while (!processed())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        sampler.stop();
        longestMs = std::max(longestMs, longest / 1e6);
        longestCpuMs = std::max(longestCpuMs, longestCpu / 1e6);
        if (util.images.size() != 20)
            state.SkipWithError("not every page rendered");
    }
    state.counters["longest_busy_ms"] = longestMs;
    state.counters["longest_busy_cpu_ms"] = longestCpuMs;
}
BENCHMARK(BM_UiThreadLongestBusyWhileTheRestRenders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QApplication)
