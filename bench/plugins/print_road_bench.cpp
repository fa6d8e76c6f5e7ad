// The Bluetooth print road for data rows of a 50 x 30 mm label (text, Code 128, QR) at the resolution the
// application renders such a label (12 px/mm): filling the rows, rendering, the scale to the printer's dots,
// TSPL and the scripted printer; in process, and as a whole tagwell-dev print run with its start-up, for
// 1,000 and 10,000 rows. Peak memory (of this process, or of the tool's runs) is reported as a counter;
// the scale to dots is measured alone against the full-colour scale it replaced and against the render.
#include "qt_benchmark_main.h"

#include "app/utils/app_limit.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/pbita.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "print/new_template_image.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <ctime>

namespace {

const QSizeF kLabelMm(50, 30);
// The dots of a 203 dpi head.
constexpr int kDotsPerMm = 8;

double pixelsPerMm()
{
    return AppLimit::templateImageRatio(kLabelMm);
}

QList<QStringList> table(int count)
{
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("Tea %1").arg(i), QString::number(40063813 + i),
                     QStringLiteral("https://example.org/p/%1").arg(i)});
    return rows;
}

LabelTemplateStoragePtr roadLabel()
{
    QFile file(QStringLiteral(ROAD_LABEL));
    file.open(QIODevice::ReadOnly);
    return LabelTemplateStorage::read(file.readAll()).storage;
}

// The rows filled by the editor's data-row code, each column bound to the variable of its name.
QList<WrapperRowBean> filledRows(const LabelTemplateStoragePtr &label, int count)
{
    MivoraControllerArgs args;
    args.size = kLabelMm;
    MivoraController editor(args);
    editor.importStorage(label->copy(false));
    const QStringList variables{"Name", "Code", "Link"};
    for (const QString &variable : variables)
        editor.variableLinks.append(std::make_shared<LvVariableLink>(variable));
    editor.checkNodeVariableIds();
    auto excel = std::make_shared<LvExcelEntity>();
    for (int column = 0; column < variables.size(); ++column)
        excel->headers.append(LvExcelHeader{column, variables[column], variables[column]});
    QList<WrapperRowBean> rows;
    for (const LabelTemplateStoragePtr &row : editor.importExcel(excel, table(count)).value_or(QList<LabelTemplateStoragePtr>()))
        rows.append(WrapperRowBean(row, 0));
    return rows;
}

double peakMegabytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU time of the calling thread alone.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The rows as the CSV file tagwell-dev print reads, in dir.
QString writeCsv(const QTemporaryDir &dir, int rows)
{
    QFile csv(dir.filePath("rows.csv"));
    csv.open(QIODevice::WriteOnly);
    csv.write("Name,Code,Link\r\n");
    for (const QStringList &row : table(rows))
        csv.write(row.join(',').toUtf8() + "\r\n");
    return csv.fileName();
}

// One tagwell-dev print run on the road label with the rows and the options given, the output folder fresh;
// false with the tool's error output when it failed.
bool printToolOnce(const QTemporaryDir &dir, const QString &csv, const QStringList &options, QByteArray &error)
{
    QDir(dir.filePath("out")).removeRecursively();
    QProcess tool;
    tool.start(QStringLiteral(TAGWELL_DEV_PROGRAM),
               QStringList{"print", QStringLiteral(ROAD_LABEL), "--rows", csv} + options +
                   QStringList{"--out", dir.filePath("out")});
    tool.waitForFinished(600000);
    error = tool.readAllStandardError();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Runs tagwell-dev print with the benchmark's rows, counting the rows and the tool's CPU time a run. One
// untimed run goes first: the page cache of a machine that idled may have let the libraries and fonts go
// (a first run then reads them from the disk, 0.6 s here with the caches dropped), and the figures are of
// the process, not of the disk.
void runPrintTool(benchmark::State &state, const QStringList &options)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString csv = writeCsv(dir, rows);
    QByteArray error;
    if (!printToolOnce(dir, csv, options, error)) {
        state.SkipWithError(error.constData());
        return;
    }
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state)
        if (!printToolOnce(dir, csv, options, error))
            state.SkipWithError(error.constData());
    state.counters["rows"] = rows;
    state.counters["cpu_s"] = (cpuSeconds(RUSAGE_CHILDREN) - cpuBefore) / double(state.iterations());
}

// The whole tagwell-dev print process from start to exit. Peak memory is the largest of the tool's runs
// so far, so the runs go from fewer rows to more; and a child starts out with the resident size of this
// program at its start, so these run first, while this program is small.
void PrintRoadToolProcess(benchmark::State &state)
{
    runPrintTool(state, {"--config", QStringLiteral(ROAD_PRINTER)});
    state.counters["peak_MB"] = peakMegabytes(RUSAGE_CHILDREN);
}
BENCHMARK(PrintRoadToolProcess)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PrintRoadToolProcess)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PrintRoadToolProcess)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows as page images through the system printers' road to the print library's folder target, as
// a whole tagwell-dev print --system-printer run.
void SystemPrinterRoadToolProcess(benchmark::State &state)
{
    runPrintTool(state, {"--system-printer"});
}
BENCHMARK(SystemPrinterRoadToolProcess)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

QImage renderedLabel()
{
    auto rendering = NewTemplateImage::printBitmaps(roadLabel(), false, false, pixelsPerMm());
    while (!rendering.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return rendering.result().printImage.value_or(QImage());
}

// One row's print image at the application's resolution, for the scale's share of a row.
void RenderLabel(benchmark::State &state)
{
    const LabelTemplateStoragePtr label = roadLabel();
    for (auto _ : state) {
        auto rendering = NewTemplateImage::printBitmaps(label, false, false, pixelsPerMm());
        while (!rendering.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(rendering.result());
    }
}
BENCHMARK(RenderLabel)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The rendered label to the head's dots and the 1-bit bitmap, CPU of every thread (Qt's smooth scale runs on
// several): the full-colour smooth scale it replaced...
void ScaleToDotsFullColour(benchmark::State &state)
{
    const QImage page = renderedLabel();
    const QSize dots = (QSizeF(page.size()) / pixelsPerMm() * kDotsPerMm).toSize();
    for (auto _ : state) {
        const QImage scaled = page.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(nubo::Pbita::pack(scaled, PrinterManager::defaultThreshold));
    }
}
BENCHMARK(ScaleToDotsFullColour)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// ...and the grey scale of the print road: without a content margin the exact 3:2 step, with the
// default 1 mm margin the general resampling.
void ScaleToDots(benchmark::State &state)
{
    const QImage page = renderedLabel();
    const int margin = int(state.range(0)) * kDotsPerMm;
    const QSize dots = (QSizeF(page.size()) / pixelsPerMm() * kDotsPerMm).toSize() - QSize(2 * margin, 2 * margin);
    for (auto _ : state) {
        const auto scaled = PrinterManager::handleResizeAndRotate(page, dots.width(), dots.height(), 0, 0);
        benchmark::DoNotOptimize(nubo::Pbita::pack(*scaled, PrinterManager::defaultThreshold));
    }
}
BENCHMARK(ScaleToDots)->ArgName("margin_mm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// Counts the events the UI thread's event loop hands out (timers, queued calls, posted events): the turns a
// job costs it.
class EventCount : public QObject {
public:
    qint64 events = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        ++events;
        return QObject::eventFilter(watched, event);
    }
};

void PrintRoadInProcess(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // The application folders, once set, stay for the process: so does the folder under them.
    static QTemporaryDir support;
    if (!CacheHelper::isInitialized())
        CacheHelper::initUnder(support.path());
    auto clock = std::make_shared<fakeble::QuickBleClock>();
    auto fake = std::make_shared<fakeble::FakeBleCentral>(clock);
    fake->addPeripheral(fakeble::labelPrinter("AA", "Bench"));
    nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
    PrinterManager &manager = PrinterManager::instance();
    manager.setClock(clock);
    auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "Bench", -40}));
    while (!connecting.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!connecting.result()) {
        state.SkipWithError("the scripted printer did not connect");
        return;
    }
    const LabelTemplateStoragePtr label = roadLabel();

    double uiThreadSeconds = 0;
    EventCount events;
    for (auto _ : state) {
        fake->chunks.clear();
        const QList<WrapperRowBean> filled = filledRows(label, rows);
        // The UI thread's own share of the job: taking the pages back and writing them, not filling the rows.
        const double before = threadCpuSeconds();
        QCoreApplication::instance()->installEventFilter(&events);
        manager.doPrintExcel(true, 1, 1, filled, 0, 0, kLabelMm.height(), pixelsPerMm(), kLabelMm.width(), {}, 0);
        while (manager.rendering())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        uiThreadSeconds += threadCpuSeconds() - before;
        QCoreApplication::instance()->removeEventFilter(&events);
        if (fake->received("AA").count("PRINT 1,1\r\n") != rows)
            state.SkipWithError("not every row was printed");
    }
    state.counters["rows"] = rows;
    state.counters["ui_thread_us_per_row"] = uiThreadSeconds * 1e6 / double(rows) / double(state.iterations());
    state.counters["ui_events_per_row"] = double(events.events) / double(rows) / double(state.iterations());
    // Of this whole program so far, so the larger run tells most.
    state.counters["peak_MB"] = peakMegabytes(RUSAGE_SELF);
}
BENCHMARK(PrintRoadInProcess)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PrintRoadInProcess)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();


} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QApplication)
