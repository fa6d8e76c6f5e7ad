// Loading one page of the recent-template list from a database of 10,000 templates, as the list does it:
// the rows read on the UI thread, the 20 files (each with a 1200 x 1800 cover) read and decoded on a
// worker, the page applied back on the UI thread. Target: under 100 ms.
// Then the page as the screen shows it: "first_show_ms" is the UI thread's own time from asking for the
// page to its first paint with every row (target: under 50 ms), "covers_ms" the wall time until every
// shown cell holds its picture. "BM_pageRowsAndTotal" is the database's part of the UI thread's time alone.
#include "qt_benchmark_main.h"

#include "views/template/local/template_local_list_widget.h"
#include "views/template/local/template_local_page_util.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_cell.h"
#include "views/template/subview/template_cover_cache.h"
#include "views/template/subview/template_cover_view.h"

#include "app/bean/template_file.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

constexpr int kTemplates = 10'000;
constexpr int kFiles = TemplateLocalPageUtil::pageSize;

// A photo-like cover: a gradient with noise, so that it does not compress to nothing.
QByteArray coverBytes()
{
    QImage image(1200, 1800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1200, 1800);
    gradient.setColorAt(0, Qt::darkCyan);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < image.height(); y += 3) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] ^= random->bounded(0x40);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSqlDatabase templateConnection()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String("tagwell-templates-")))
            return QSqlDatabase::database(name, false);
    }
    return {};
}

QByteArray seed()
{
    static QTemporaryDir data;
    CacheHelper::initUnder(data.path());
    CacheDBUtil::init();
    CacheDBUtil::appDatabase().open();
    const QByteArray cover = coverBytes();
    // The rows of the newest page point at real files; the other rows name files that are not there, since
    // only the page asked for is read.
    QStringList paths;
    for (int n = 0; n < kFiles; ++n) {
        TemplateBean bean;
        bean.title = QStringLiteral("Label %1").arg(n);
        bean.width = 100;
        bean.height = 150;
        bean.editCoverData = cover;
        bean.editJsonString = QByteArrayLiteral("{}");
        paths << CacheDBUtil::templateFilePath(bean.title);
        TemplateFile::write(paths.last(), bean);
    }
    QSqlDatabase db = templateConnection();
    db.transaction();
    for (int n = 0; n < kTemplates; ++n)
        if (LocalTemplates::insert(n < kTemplates - kFiles ? CacheDBUtil::templateFilePath(QStringLiteral("Older %1").arg(n))
                                                           : paths[n % kFiles],
                                   QStringLiteral("Label %1").arg(n), 100, 150, {.timestamp = 1700000000000 + n}) < 0)
            qFatal("the bench's template rows could not be written");
    db.commit();
    return cover;
}

// The database is built once, by the first benchmark that runs: the benchmark bodies run more than once, and
// the application folders, once set, stay for the process.
QByteArray seedDatabase()
{
    static const QByteArray cover = seed();
    return cover;
}

void BM_loadTemplateData(benchmark::State &state)
{
    static const QByteArray cover = seedDatabase();
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    for (auto _ : state) {
        QFuture<bool> load = util.onRefresh();
        QEventLoop loop;
        QFutureWatcher<bool> watcher;
        QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(load);
        if (!load.isFinished())
            loop.exec();
        if (util.templates.size() != kFiles || util.templates.first().localFileError || util.totalPage != kTemplates / kFiles)
            state.SkipWithError("the page did not list every row");
        benchmark::DoNotOptimize(util.templates.constData());
    }
    state.counters["cover_kb"] = double(cover.size()) / 1024;
}
BENCHMARK(BM_loadTemplateData)->Unit(benchmark::kMillisecond);

// The UI thread's own share of a page, the database's: the page's rows and the count of pages, of every
// label and of the customised labels only.
void BM_pageRowsAndTotal(benchmark::State &state)
{
    static const QByteArray cover = seedDatabase();
    TemplateQuery query;
    if (state.range(0) != 0)
        query.customized = 0;
    for (auto _ : state) {
        const auto rows = CacheDBUtil::appDatabase().queryTemplates(query, 0);
        const qint64 pages = LocalTemplates::totalPages(query);
        if (!rows || rows->size() != kFiles || pages != kTemplates / kFiles)
            state.SkipWithError("the page did not list every row");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_pageRowsAndTotal)->ArgName("customized")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Sleeps in the event loop between events, so that the waiting costs the UI thread nothing.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(50);
    while (!done() && timer.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The cells on screen whose cover has arrived, out of those on screen.
std::pair<int, int> coversShown(const SliverCellView &cells)
{
    int built = 0;
    int shown = 0;
    for (int i = 0; i < cells.count(); ++i) {
        auto *cell = qobject_cast<TemplateCell *>(cells.cellAt(i));
        if (cell && cell->coverView() && !cell->coverView()->visibleRegion().isEmpty()) {
            ++built;
            shown += cell->coverView()->image().isNull() ? 0 : 1;
        }
    }
    return {shown, built};
}

void BM_firstShow(benchmark::State &state)
{
    static const QByteArray cover = seedDatabase();
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    TemplateLocalListWidget view(&util, true, false);
    view.resize(1100, 800);
    view.show();
    double firstShow = 0;
    double coversWall = 0;
    for (auto _ : state) {
        // Every round starts cold: no cover decoded before.
        TemplateCoverCache::instance().clear();
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        QFuture<bool> load = util.onRefresh();
        if (!waitFor([&] { return load.isFinished() && !util.isLoading; })) {
            state.SkipWithError("the page did not load");
            break;
        }
        QCoreApplication::processEvents();
        view.repaint();
        const double shownAfter = threadCpuMs() - cpu;
        if (!view.cellView() || view.cellView()->builtCount() == 0) {
            state.SkipWithError("no rows shown");
            break;
        }
        if (!waitFor([&] {
                const auto [shown, built] = coversShown(*view.cellView());
                return shown == built;
            })) {
            state.SkipWithError("a cover never arrived");
            break;
        }
        coversWall += double(wall.nsecsElapsed()) / 1e6;
        firstShow += shownAfter;
        state.SetIterationTime(shownAfter / 1e3);
    }
    state.counters["first_show_ms"] = benchmark::Counter(firstShow, benchmark::Counter::kAvgIterations);
    state.counters["covers_ms"] = benchmark::Counter(coversWall, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_firstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QApplication)
