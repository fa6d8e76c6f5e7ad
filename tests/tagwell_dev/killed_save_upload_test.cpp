// A save of a label the cloud already holds, ended with SIGKILL at each call between replacing the label's
// file and writing its row (a preloaded library picks the call): the next start, signed in with the local API
// server answering, brings the cloud copy to what the file holds.
#include "kill_points.h"
#include "tagwell_dev_run.h"

#include "app/bean/template_file.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/template_util.h"
#include "net_test_support.h"
#include "sqlite_reader.h"
#include "support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace {

using namespace kill_points;
using namespace net_test;

// Runs `tagwell-dev save-label`; whether it was killed.
bool saveLabel(const QStringList &args, const std::optional<KillPoint> &point, const QString &data,
               const QString &tally = QString())
{
    QProcess process;
    process.setProcessEnvironment(killEnvironment(data, point, tally));
    process.start(QStringLiteral(TAGWELL_DEV_PROGRAM), QStringList{QStringLiteral("save-label")} + args +
                                                         QStringList{QStringLiteral("--data"), data});
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_TRUE(process.exitStatus() == QProcess::CrashExit || process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::CrashExit;
}

class KilledSaveOfACloudLabel : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        server.signInByToken(QStringLiteral("ann"));
        auto monitor = std::make_unique<ConnectivityMonitor>();
        TemplateUtil::setMonitor(std::move(monitor));
    }
    void TearDown() override
    {
        TemplateUtil::dispose();
        TemplateUtil::templates.clear();
        TemplateUtil::setMonitor(nullptr);
        NetClientTest::TearDown();
    }
    // The document of the account's template, as its link serves it.
    QByteArray cloudDocument(const std::string &id)
    {
        const Json templates = server.document(QStringLiteral("templates:ann")).value_or(Json::array());
        for (const Json &stored : templates)
            if (stored.value("id", "") == id && stored.contains("edition"))
                return await(netClient().getSimple(
                                 QString::fromStdString(stored["edition"].value("link", std::string()))))
                    .value_or(QByteArray());
        return {};
    }
};

TEST_F(KilledSaveOfACloudLabel, WhatTheFileHoldsReachesTheServerAtTheNextStart)
{
    const QString data = CacheHelper::filePath();
    const QString pristine = data + QStringLiteral("-pristine");
    const QString fixture = qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json");
    ASSERT_FALSE(saveLabel({fixture, QStringLiteral("--title"), QStringLiteral("Shelf A")}, std::nullopt, data));
    const QString label = QStringLiteral("db/template/Shelf A.tqz");
    const QString database = QDir(data).filePath(QStringLiteral("db/UserDB.db"));
    // The label as uploaded once, with an older document than the file now holds.
    SqliteFile(database).exec(R"(UPDATE "template" SET "saveNet" = 2, "netId" = 'cloud-a')");
    server.setDocument(QStringLiteral("templates:ann"),
                       Json::array({{{"id", "cloud-a"}, {"title", "Shelf A"}, {"edition", {{"link", ""}}}}}));
    copyTree(data, pristine);
    const QStringList resave = {QDir(data).filePath(label)};

    // How many writes of the database and its journal, and how many commits, a save makes, counted in a copy.
    const auto counted = [&](const QString &file, const QString &op) {
        copyTree(pristine, data);
        const QString tally = data + QStringLiteral("-tally-") + op;
        EXPECT_FALSE(saveLabel(resave, KillPoint{file, op, 0}, data, tally));
        return tallied(tally);
    };
    const long writes = counted(QStringLiteral("db/UserDB.db"), QStringLiteral("write"));
    const long journals = counted(QStringLiteral("db/UserDB.db-journal"), QStringLiteral("unlink"));
    ASSERT_GE(writes, 2);
    ASSERT_GE(journals, 1);

    // The file written, put in place and its folder synced; then the row's last write and the commit of the
    // save's last transaction (the row's).
    const std::vector<KillPoint> points = {{label, QStringLiteral("write"), 1, true},
                                           {label, QStringLiteral("rename"), 1, false},
                                           {label, QStringLiteral("rename"), 1, true},
                                           {label, QStringLiteral("syncfolder"), 1, true},
                                           {QStringLiteral("db/UserDB.db"), QStringLiteral("write"), writes},
                                           {QStringLiteral("db/UserDB.db-journal"), QStringLiteral("unlink"), journals}};
    for (const KillPoint &point : points) {
        SCOPED_TRACE(QStringLiteral("%1 %2 #%3%4").arg(point.op, point.file).arg(point.at).arg(point.after ? " after" : "").toStdString());
        copyTree(pristine, data);
        server.setDocument(QStringLiteral("templates:ann"),
                           Json::array({{{"id", "cloud-a"}, {"title", "Shelf A"}, {"edition", {{"link", ""}}}}}));
        ASSERT_TRUE(saveLabel(resave, point, data));

        // The next start.
        CacheDBUtil::init();
        TemplateUtil::init();
        ASSERT_TRUE(waitUntil([&] { return !TemplateUtil::isBusy() && TemplateUtil::templates.isEmpty(); }));
        const TemplateFile::ReadResult file = TemplateFile::read(QDir(data).filePath(label));
        ASSERT_TRUE(file.bean && file.bean->editJsonString);
        EXPECT_EQ(cloudDocument("cloud-a"), *file.bean->editJsonString);
        EXPECT_EQ(server.document("templates:ann")->size(), 1u);
        TemplateUtil::dispose();
        TemplateUtil::templates.clear();
    }
}

} // namespace
