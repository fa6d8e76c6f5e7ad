// The Bluetooth print road for 1,000 data rows of a 50 x 30 mm label (text, Code 128, QR): filling the rows,
// rendering at 8 px/mm, the layout, TSPL and the scripted printer; in process, and as a whole tagwell-dev
// print run with its start-up. Peak memory is reported as a counter.
#include "qt_benchmark_main.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "vevuzevido/entity/lv_excel_entity.h"
#include "vevuzevido/entity/lv_variable_link.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

constexpr int kRows = 1000;
constexpr double kPixelsPerMm = 8;

QList<QStringList> table()
{
    QList<QStringList> rows;
    for (int i = 0; i < kRows; ++i)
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
QList<WrapperRowBean> filledRows(const LabelTemplateStoragePtr &label)
{
    MivoraControllerArgs args;
    args.size = QSizeF(50, 30);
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
    for (const LabelTemplateStoragePtr &row : editor.importExcel(excel, table()).value_or(QList<LabelTemplateStoragePtr>()))
        rows.append(WrapperRowBean(row, 0));
    return rows;
}

double peakMegabytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void PrintRoadInProcess(benchmark::State &state)
{
    QTemporaryDir support;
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

    for (auto _ : state) {
        fake->chunks.clear();
        const QList<WrapperRowBean> rows = filledRows(label);
        manager.doPrintExcel(true, 1, 1, rows, 0, 0, 30, kPixelsPerMm, 50, {}, 0);
        while (manager.isRendering)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (fake->received("AA").count("PRINT 1,1\r\n") != kRows)
            state.SkipWithError("not every row was printed");
    }
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = peakMegabytes(RUSAGE_SELF);
}
BENCHMARK(PrintRoadInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PrintRoadToolProcess(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile csv(dir.filePath("rows.csv"));
    csv.open(QIODevice::WriteOnly);
    csv.write("Name,Code,Link\r\n");
    for (const QStringList &row : table())
        csv.write(row.join(',').toUtf8() + "\r\n");
    csv.close();
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral(TAGWELL_DEV_PROGRAM),
                   {"print", QStringLiteral(ROAD_LABEL), "--rows", csv.fileName(), "--config",
                    QStringLiteral(ROAD_PRINTER), "--out", dir.filePath("out")});
        tool.waitForFinished(120000);
        if (tool.exitCode() != 0)
            state.SkipWithError(tool.readAllStandardError().constData());
    }
    state.counters["peak_MB"] = peakMegabytes(RUSAGE_CHILDREN);
}
BENCHMARK(PrintRoadToolProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QApplication)
