// One page of the local template list as the screen reads it on the UI thread: 20 rows, each file read
// and decoded into its record. Each file holds a 100 KB cover and a label document of 100 nodes.
#include "qt_benchmark_main.h"

#include "app/bean/template_file.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

// Setup writes kRows template files under a temporary folder and inserts a database row for each;
// only the query loop is timed. Every bean shares the same cover bytes and the same JSON from
// labelDocument(), so the rows differ only in title, path and timestamp. The run counts as valid
// only if page 1 holds exactly kRows entries, so raising kRows past the page size ends it with an
// error.
constexpr int kRows = 20;
constexpr int kNodes = 100;
constexpr int kCoverBytes = 100 * 1024;

QByteArray labelDocument()
{
    using Json = nlohmann::ordered_json;
    Json nodes = Json::array();
    for (int n = 0; n < kNodes; ++n)
        nodes.push_back(Json{{"size", {{"width", 40.0}, {"height", 8.0}}},
                             {"offset", {{"x", 2.0}, {"y", 2.0 + n}}},
                             {"id", QStringLiteral("t%1").arg(n).toStdString()},
                             {"code", "text"},
                             {"font_size", 12.0},
                             {"text", QStringLiteral("Item %1").arg(n).toStdString()},
                             {"text_align", "left"},
                             {"bold", false}});
    const Json document{{"schema", {{"size", {{"width", 100.0}, {"height", 150.0}}}, {"version", "004"}}},
                        {"templates", nodes}};
    return QByteArray::fromStdString(document.dump());
}

void BM_LocalTemplatePage(benchmark::State &state)
{
    // The folder and its files are deleted when this object goes out of scope, so it has to
    // outlive the timed loop.
    QTemporaryDir data;
    CacheHelper::initUnder(data.path());
    CacheDBUtil::init();
    QByteArray cover(kCoverBytes, Qt::Uninitialized);
    // bounded(256) excludes its limit and gives 0 to 255, so every uninitialised byte is
    // overwritten.
    for (char &byte : cover)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QByteArray document = labelDocument();
    for (int n = 0; n < kRows; ++n) {
        TemplateBean bean;
        bean.title = QStringLiteral("Label %1").arg(n);
        bean.width = 100;
        bean.height = 150;
        bean.editCoverData = cover;
        bean.editJsonString = document;
        const QString path = CacheDBUtil::templateFilePath(bean.title);
        TemplateFile::write(path, bean);
        // A negative result means the insert failed, and qFatal then aborts rather than timing a
        // short page.
        if (LocalTemplates::insert(path, bean.title, bean.width, bean.height, {.timestamp = 1700000000000 + n}) < 0)
            qFatal("the bench's template rows could not be written");
    }
    for (auto _ : state) {
        const QList<TemplateBean> page = LocalTemplates::query(1);
        // The size is compared first, so first() is never called on an empty page.
        if (page.size() != kRows || page.first().localFileError)
            state.SkipWithError("the page did not list every row");
        benchmark::DoNotOptimize(page.constData());
    }
}
BENCHMARK(BM_LocalTemplatePage)->Unit(benchmark::kMillisecond);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QCoreApplication)
