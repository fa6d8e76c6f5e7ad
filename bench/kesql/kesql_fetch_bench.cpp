// Fetching a whole PostgreSQL table through the SQL bridge (server library, framing, client, manager).
#include "kesql/fkesqlt_manager.h"
#include "kesql/kesql_nanny.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The program starts a temporary PostgreSQL server through a script, seeds a table of kRows rows,
// times fetching it whole, and stops the server. main() has to fill g_bean before the benchmarks
// run, because the benchmark function reads its connection details from there. The bridge is
// closed while the server is still up.
constexpr int kRows = 100000;
SQLConnectionBean g_bean;

// Handles this thread's events between checks instead of blocking, so work that depends on the
// event loop can go on while the future is pending.
template <typename T>
T awaitFuture(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return future.result();
}

void BM_FetchTableThroughBridge(benchmark::State &state)
{
    FkesqltManager &manager = FkesqltManager::instance();
    for (auto _ : state) {
        const auto data = awaitFuture(manager.querySheetData(g_bean, QStringLiteral("public.bench")));
        // An empty result is tested before its rows are counted, and a short table also ends the
        // run.
        if (!data || data->data.size() != kRows) {
            state.SkipWithError("fetch failed");
            break;
        }
        benchmark::DoNotOptimize(data->data.size());
    }
    // kIsRate divides the total by the elapsed time: 10 iterations in 4 seconds give 1,000,000 /
    // 4, or 250,000 rows per second.
    state.counters["rows_per_second"] = benchmark::Counter(double(kRows) * double(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}
// The server works in another process, so this process's CPU time would miss part of the cost;
// wall-clock time includes it.
BENCHMARK(BM_FetchTableThroughBridge)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The KEY=value lines db_servers.sh wrote.
QHash<QString, QString> readEnv(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    // An unreadable file gives an empty hash. Lines split at the first '=', so A=b=c gives A the
    // value b=c, and lines without a key are skipped.
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir state;
    const QString script = QStringLiteral(KESQL_DB_SCRIPT);
    if (QProcess::execute(script, {"start", state.path(), "pg"}) != 0) {
        std::fprintf(stderr, "cannot start PostgreSQL\n");
        return 1;
    }
    const auto env = readEnv(state.path() + "/servers.env");
    g_bean.vendor = DatabaseVendor::Postgres;
    g_bean.linkName = "bench";
    g_bean.host = "127.0.0.1";
    g_bean.port = env.value("KESQL_PG_PORT");
    g_bean.user = env.value("KESQL_DB_USER");
    g_bean.password = env.value("KESQL_DB_PASSWORD");
    g_bean.database = env.value("KESQL_DB_NAME");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "seed");
        db.setHostName(g_bean.host);
        db.setPort(g_bean.port.toInt());
        db.setUserName(g_bean.user);
        db.setPassword(g_bean.password);
        db.setDatabaseName(g_bean.database);
        QSqlQuery q(db);
        // The server generates the rows itself, in five column types with some non-ASCII text. The
        // dates repeat every 9000 rows: row 9000 is back at 2000-01-01.
        if (!db.open()
            || !q.exec(QStringLiteral("CREATE TABLE bench AS SELECT g AS id, ('name' || g)::name AS nick, "
                                      "DATE '2000-01-01' + g % 9000 AS born, "
                                      "TIMESTAMP '2024-01-01 00:00:00' + g * INTERVAL '1 second' AS seen, "
                                      "'Grüße 你好 ' || g AS note FROM generate_series(1, %1) AS g")
                           .arg(kRows))) {
            std::fprintf(stderr, "cannot seed: %s\n", qPrintable(q.lastError().text()));
            // This early return skips the stop at the end of main(), so the server is stopped
            // here.
            QProcess::execute(script, {"stop", state.path()});
            return 1;
        }
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses a connection when it is removed,
    // hence the inner scope above.
    QSqlDatabase::removeDatabase("seed");

    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();

    awaitFuture(FkesqltManager::instance().close());
    QProcess::execute(script, {"stop", state.path()});
    return 0;
}
