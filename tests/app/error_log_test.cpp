// The error log "error.json": entries with their version and device text and a null printer, the bound
// on its length, and an unreadable log kept aside rather than overwritten.
#include "app_test_env.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/time_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>

namespace {

using Json = nlohmann::ordered_json;

QByteArray logBytes()
{
    QFile file(CacheHelper::getErrorLogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putLog(const QByteArray &bytes)
{
    QFile file(CacheHelper::getErrorLogFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}


} // namespace

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        QFile::remove(CacheHelper::getErrorLogFilePath());
        QDir logs(CacheHelper::logsPath());
        for (const QString &name : logs.entryList({QStringLiteral("error.json.unreadable-*")}))
            logs.remove(name);
    }

    // 2024-03-05 10:00:00 UTC.
    TimeUtil::ClockOverride clock_{TimeUtil::fixedClock(1709632800000, QTimeZone::utc())};
};

TEST_F(ErrorLogTest, EntriesCarryTimeVersionDeviceAndANullPrinter)
{
    EXPECT_TRUE(AppSettings::netDevice.set(QStringLiteral(R"({"name":"desk"})")));
    ASSERT_TRUE(ErrorLog::write(QStringLiteral("write failed")));
    ASSERT_TRUE(ErrorLog::write(QStringLiteral("no paper")));
    EXPECT_TRUE(CacheHelper::remove("KEY_NET_DEVICE"));

    const Json log = Json::parse(logBytes().toStdString());
    ASSERT_EQ(log["list"].size(), 2u);
    EXPECT_EQ(log["list"][0].dump(), R"({"time":"2024-03-05 10:00:00","error":"write failed","appVersion":"1.5.1",)"
                                     R"("deviceInfo":"{\"name\":\"desk\"}","cur_device":null})");
    EXPECT_EQ(log["list"][1]["error"], "no paper");
    const QList<ErrorLogDetailBean> read = ErrorLog::read();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1].error, "no paper");
    EXPECT_FALSE(read[1].cur_device);
}

TEST_F(ErrorLogTest, KeepsItsNewestThousandEntries)
{
    Json list = Json::array();
    for (int n = 0; n < ErrorLog::limit; ++n)
        list.push_back(Json{{"time", ""}, {"error", "old " + std::to_string(n)}, {"appVersion", ""},
                            {"deviceInfo", ""}, {"cur_device", nullptr}});
    putLog(QByteArray::fromStdString(Json{{"list", list}}.dump()));
    ASSERT_TRUE(ErrorLog::write(QStringLiteral("newest")));
    const Json log = Json::parse(logBytes().toStdString());
    ASSERT_EQ(log["list"].size(), 1000u);
    EXPECT_EQ(log["list"][0]["error"], "old 1");
    EXPECT_EQ(log["list"][999]["error"], "newest");
}

TEST_F(ErrorLogTest, UnreadableLogIsKeptAsideAndANewOneBegins)
{
    for (const QByteArray &broken : {QByteArray("{\"list\":[{"), QByteArray("[1,2]"), QByteArray("{\"list\":[7]}")}) {
        SCOPED_TRACE(broken.toStdString());
        SetUp();
        putLog(broken);
        EXPECT_TRUE(ErrorLog::read().isEmpty());
        ASSERT_TRUE(ErrorLog::write(QStringLiteral("after")));
        EXPECT_EQ(Json::parse(logBytes().toStdString())["list"].size(), 1u);
        const QStringList aside = QDir(CacheHelper::logsPath()).entryList({QStringLiteral("error.json.unreadable-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(CacheHelper::logsPath() + QLatin1Char('/') + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), broken);
    }
}
