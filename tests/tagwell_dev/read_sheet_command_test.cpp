/*
 * Runs the read-sheet command as a separate process and judges it by exit code, standard output
 * and standard error. Sheets from the fixtures folder must come back as one JSON object holding
 * the sheet names, the heading row and the data rows. Wrong encodings, absent files and bytes that
 * are no workbook must exit with 1.
 */
#include "tagwell_dev_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

QString dataSourceFixture(const char *name)
{
    return QDir(qEnvironmentVariable("TAGWELL_FIXTURES")).filePath(QStringLiteral("data_source/") + QLatin1String(name));
}

} // namespace

TEST(ReadExcelServerCommand, ReadSheetPrintsWhatTheServerReadsInUtf8)
{
    using Json = nlohmann::ordered_json;
    struct Case {
        QStringList args;
        Json expected;
    };
    // Cells are expected as text, numbers included: "3.5" and "40", not 3.5 and 40.
    const Case cases[] = {
        {{dataSourceFixture("goods_gbk.csv")},
         {{"sheets", {"goods_gbk"}},
          {"head", {"商品名称", "条码", "价格"}},
          {"data", Json::array({{"苹果", "6901234567890", "3.5"}, {"香蕉", "6909876543210", "2"}})}}},
        {{dataSourceFixture("goods.xls"), "--sheet", "Stock", "--encoding", "utf-8"},
         {{"sheets", {"Goods", "Stock"}}, {"head", {"Item", "Count"}}, {"data", Json::array({Json::array({"Cup", "40"})})}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const DevRun run = tagwellDev(QStringList{"read-sheet"} + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray printed = run.out.toUtf8();
        // Parsing with exceptions off turns malformed output into a failed comparison instead of a
        // throw. Ordered JSON also compares key order: sheets, head, data.
        EXPECT_EQ(Json::parse(printed.constBegin(), printed.constEnd(), nullptr, false), c.expected) << run.out.toStdString();
    }

    // The first case reads this same file with no encoding named.
    const DevRun wrongSet = tagwellDev({"read-sheet", dataSourceFixture("goods_gbk.csv"), "--encoding", "utf-8"});
    EXPECT_EQ(wrongSet.exitCode, 1);
    EXPECT_TRUE(wrongSet.err.contains("utf-8")) << wrongSet.err.toStdString();
    EXPECT_EQ(tagwellDev({"read-sheet", dataSourceFixture("none.csv")}).exitCode, 1);
}

TEST(ReadExcelServerCommand, ReadSheetRefusesBytesThatAreNoWorkbook)
{
    QTemporaryDir dir;
    QFile noise(dir.filePath("random.xls"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    QByteArray bytes(4096, Qt::Uninitialized);
    // The fixed seed gives the same 4096 bytes, 1024 words of four, on every run.
    QRandomGenerator(72).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    bytes[0] = 'x';
    noise.write(bytes);
    noise.close();
    const DevRun run = tagwellDev({"read-sheet", noise.fileName()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("random.xls is no workbook")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}
