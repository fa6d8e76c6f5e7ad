// The template upload queue's passes against the local API server, with a connectivity monitor the tests
// switch: offline saves, a save during an upload, gallery copies, quotas, failures and reconnection.
#include "app/net/request_upload_client.h"
#include "app/utils/app_overlay.h"
#include "app/bean/template_file.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/db/upload_holds.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/template_util.h"
#include "net_test_support.h"
#include "sqlite_reader.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

using namespace net_test;

constexpr const char *modifyPath = "/api/v1/template/modify";

// Gives each test an empty template table, a signed-in account and a connectivity monitor it can
// switch. Saving goes through the event bus, as TemplateUtil expects, and the results are read
// from three sides: the server's recorded requests, the database row and the queue in memory.
class UploadQueue : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        CacheDBUtil::init();
        ASSERT_TRUE(CacheDBUtil::appDatabase().open());
        // The table has to exist before it can be emptied, so this comes after init and open. Rows
        // left from before could otherwise be queued by a test's init.
        SqliteFile(CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db")).exec("DELETE FROM \"template\"");
        server.signInByToken(QStringLiteral("ann"));
        TemplateUtil::templates.clear();
        auto owned = std::make_unique<ConnectivityMonitor>();
        // TemplateUtil takes ownership below; the raw pointer is kept so that tests can switch the
        // connection. It must not be used after TearDown sets the monitor to null.
        monitor = owned.get();
        TemplateUtil::setMonitor(std::move(owned));
        refreshes = eventBus().on<TemplateNetRefreshEvent>([this](const TemplateNetRefreshEvent &e) {
            netRefreshed << e.data->title;
        });
    }
    void TearDown() override
    {
        // The order matters: dispose first, then settle waits for a pass still running, and only
        // then are the queue and the monitor taken away from under it.
        TemplateUtil::dispose();
        // Several tests shorten the delay to 50 ms. It is static, so without this line the next
        // test would get early retries.
        TemplateUtil::retryMs = 60000;
        settle();
        TemplateUtil::templates.clear();
        TemplateUtil::setMonitor(nullptr);
        AppOverlay::setToastSink({});
        NetClientTest::TearDown();
    }

    // A saved label with its row.
    TemplateBean label(const QString &title)
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = 50;
        bean.height = 30;
        bean.visibility = QStringLiteral("PRIVATE");
        bean.editCoverData = QByteArray("cover of ") + title.toUtf8();
        bean.editJsonString = QStringLiteral("{\"title\":\"%1\"}").arg(title).toUtf8();
        bean.db_ctimestamp = 1700000000000;
        // Only the row is made here, no template file. A test whose label is read back from disk
        // has to write the file itself.
        const qint64 row = LocalTemplates::insert(LocalTemplates::filePath(title), title, 50, 30);
        EXPECT_GT(row, 0);
        // The row number identifies the label from here on: changing the title and saving again
        // still means the same label.
        bean.db_id = QString::number(row);
        return bean;
    }
    // The event carries its own copy, so a test can go on changing its bean without touching what
    // was already saved.
    void save(const TemplateBean &bean) { eventBus().fire(TemplateUtilAddEvent{std::make_shared<const TemplateBean>(bean)}); }
    // Runs the event loop until no pass runs and every event is delivered.
    void settle()
    {
        // The first round delivers a pending save or connection change so that a pass can start;
        // asking isBusy before that could return too early. The second round delivers what the
        // pass posted as it ended.
        QCoreApplication::processEvents();
        EXPECT_TRUE(waitUntil([] { return !TemplateUtil::isBusy(); }));
        QCoreApplication::processEvents();
    }
    template <class Condition>
    void runUntil(Condition condition)
    {
        // A fatal assertion leaves only this helper. After a timeout the test itself goes on, so
        // the expectations behind it may fail as well.
        ASSERT_TRUE(waitUntil(condition));
    }
    // saveNet, saveNetErrorTimes and netId of the row, read by SQLite itself.
    std::string row(const TemplateBean &bean)
    {
        // Reading through a separate SQLite connection shows what was really written, not what the
        // application keeps in memory.
        const auto rows = SqliteFile(CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db"))
                              .rows("SELECT saveNet, saveNetErrorTimes, netId FROM \"template\" WHERE id = "
                                    + bean.db_id.toStdString());
        if (rows.size() != 1)
            return "no row";
        // An uploaded label reads like "2 0 t-fine". An empty cloud id leaves a trailing space, as
        // in "0 1 ", while a database null would print as the word null.
        return rows[0][0].value_or("null") + " " + rows[0][1].value_or("null") + " " + rows[0][2].value_or("null");
    }
    // Holds every modify request the server recorded, refused ones included, in order. Its size
    // therefore counts attempts, not stored templates.
    QList<Json> modifies()
    {
        QList<Json> bodies;
        for (const RecordedRequest &request : server.requests(modifyPath))
            bodies << Json::parse(request.body.toStdString());
        return bodies;
    }
    // The entry being uploaded is still in the queue, so it is listed along with the waiting ones.
    QStringList queueTitles()
    {
        QStringList titles;
        for (const auto &entry : TemplateUtil::templates)
            titles << entry->title;
        return titles;
    }

    ConnectivityMonitor *monitor = nullptr;
    QStringList netRefreshed;
    EventSubscription refreshes;
};

// Runs without the fixture, so it has to keep and restore the static delay itself.
TEST(UploadRetryDelay, DoublesAfterEachFailingPassUpToThirtyTwoTimesTheFirst)
{
    const int kept = TemplateUtil::retryMs;
    TemplateUtil::retryMs = 60000;
    // The delay is the first one times two for each failing pass, with at most five doublings:
    // 60000 times 32 is 1920000. The counts 31 and 1000 make sure that a large number neither
    // overflows nor gives a negative delay.
    const std::pair<int, int> cases[] = {{0, 60000},   {1, 120000},  {2, 240000},  {4, 960000},
                                         {5, 1920000}, {6, 1920000}, {31, 1920000}, {1000, 1920000}};
    for (const auto &[failedPasses, delayMs] : cases)
        EXPECT_EQ(TemplateUtil::retryDelayMs(failedPasses), delayMs) << failedPasses << " failing passes";
    TemplateUtil::retryMs = kept;
}

TEST_F(UploadQueue, OfflineSavesLeaveOneEntryThatUploadsWhenOnline)
{
    // Offline before init, so that no pass can start between the two saves.
    monitor->setOnline(false);
    TemplateUtil::init();
    TemplateBean shelf = label("shelf");
    save(shelf);
    shelf.title = QStringLiteral("shelf v2");
    shelf.editJsonString = QByteArrayLiteral(R"({"title":"shelf v2"})");
    shelf.tagsString = QStringLiteral("food,dry");
    shelf.type = 1;
    // The second save has the same row, so it takes the place of the waiting entry instead of
    // adding one.
    save(shelf);
    settle();
    EXPECT_EQ(queueTitles(), QStringList{"shelf v2"});
    EXPECT_TRUE(server.requests().isEmpty());

    // Switching the monitor is all it takes; no new save is needed to start the pass.
    monitor->setOnline(true);
    settle();
    EXPECT_TRUE(TemplateUtil::templates.isEmpty());
    const QList<Json> bodies = modifies();
    ASSERT_EQ(bodies.size(), 1);
    const Json &body = bodies[0];
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    // The lists are compared in order, so a moved, added or dropped key fails here too.
    EXPECT_EQ(keys, (QStringList{"title", "edition", "tags", "classifications", "metadata", "visibility", "customized",
                                 "variables"}));
    EXPECT_EQ(body["tags"], Json({"food", "dry"}));
    // Compared as text, so the key order and the form of the numbers count as well: 50.0 must stay
    // a real number. The type 1 set above arrives as the shape CIRCLE.
    EXPECT_EQ(body["metadata"].dump(), R"({"shape":"CIRCLE","width":50.0,"height":30.0,"background":"",)"
                                       R"("column_count":1,"column_gap":2.0,"background_color":""})");
    // The uploaded document is the one saved last.
    EXPECT_EQ(await(netClient().getSimple(QString::fromStdString(body["edition"]["link"].get<std::string>()))).value_or(""),
              QByteArray(R"({"title":"shelf v2"})"));
    const std::string id = server.document("templates:ann")->at(0)["id"].get<std::string>();
    // The id the server gave the new template has to be written back to the row; the next save
    // needs it to change that template rather than create another.
    EXPECT_EQ(row(shelf), "2 0 " + id);
    EXPECT_EQ(netRefreshed, QStringList{"shelf v2"});
}

TEST_F(UploadQueue, ASaveDuringTheUploadIsUploadedNextAsAChangeOfTheSameCloudTemplate)
{
    server.script(modifyPath, {0, {}, {}, {}, 300, false});
    TemplateUtil::init();
    TemplateBean box = label("box");
    save(box);
    // The second save must come while the first upload is under way. Any earlier and it would
    // replace the waiting entry, as in the offline test.
    runUntil([&] { return TemplateUtil::checkNetSaving(box); });
    box.title = QStringLiteral("box v2");
    box.visibility = QStringLiteral("PUBLIC"); // the running upload makes it the user's own
    save(box);
    // A running entry is not replaced, because its data is already on the way. The new version
    // queues behind it, which makes two.
    runUntil([&] { return TemplateUtil::templates.size() == 2; });
    // Compare the last line of the test: the same unchanged bean can be updated once the uploads
    // are done, so the answer does not come from the bean alone.
    EXPECT_FALSE(TemplateUtil::canUpdate(box));
    settle();

    const QList<Json> bodies = modifies();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_FALSE(bodies[0].contains("id"));
    const Json created = server.document("templates:ann")->at(0);
    // The second entry was queued before any cloud id existed, so it has to pick up the id that
    // the first upload received. Without it the account would hold two templates.
    EXPECT_EQ(bodies[1]["id"], created["id"]);
    EXPECT_EQ(bodies[1]["title"], "box v2");
    EXPECT_EQ(server.document("templates:ann")->size(), 1u);
    // A PUBLIC label is normally copied from the gallery first; here that would duplicate the
    // user's own template.
    EXPECT_TRUE(server.requests("/api/v1/template/copy").isEmpty());
    EXPECT_EQ(row(box), "2 0 " + created["id"].get<std::string>());
    EXPECT_TRUE(TemplateUtil::canUpdate(box));
}

TEST_F(UploadQueue, GalleryTemplatesAreCopiedFirstOrCreatedWhenTheCopyFails)
{
    // The gallery knows only "g1", which makes the copy of "gone" fail.
    server.setDocument("gallery_templates", Json::array({{{"id", "g1"}, {"title", "Gallery"}}}));
    TemplateUtil::init();
    TemplateBean fromGallery = label("from gallery");
    fromGallery.id = QStringLiteral("g1");
    fromGallery.visibility = QStringLiteral("PUBLIC");
    save(fromGallery);
    TemplateBean unknown = label("unknown");
    unknown.id = QStringLiteral("gone");
    unknown.visibility = QStringLiteral("PUBLIC");
    save(unknown);
    settle();

    const auto copies = server.requests("/api/v1/template/copy");
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0].body, QByteArray(R"({"id":"g1"})"));
    const QList<Json> bodies = modifies();
    ASSERT_EQ(bodies.size(), 2);
    const Json copied = server.document("templates:ann")->at(0);
    // The change goes to the copy in the user's account, not to the gallery's "g1", and it is made
    // PRIVATE on the way.
    EXPECT_EQ(bodies[0]["id"], copied["id"]);
    EXPECT_EQ(bodies[0]["visibility"], "PRIVATE");
    // After the failed copy the foreign id must not be sent; the label is created as a new
    // template instead.
    EXPECT_FALSE(bodies[1].contains("id"));
    EXPECT_EQ(row(fromGallery), "2 0 " + copied["id"].get<std::string>());
}

// Guards the boundary of the quota check: with no documents and a limit of 1, the last slot may
// still be used.
TEST_F(UploadQueue, OneFreeDocumentSlotIsRoomForANewTemplate)
{
    TemplateUtil::init();
    ASSERT_TRUE(server.document("documents:ann").value_or(Json::array()).empty());
    server.setDocument("document_limit", 1);
    TemplateBean last = label("last slot");
    save(last);
    settle();
    EXPECT_EQ(modifies().size(), 1);
    // Only the first four characters are compared, because the id behind them is chosen by the
    // server.
    EXPECT_EQ(row(last).substr(0, 4), "2 0 ") << row(last);
}

TEST_F(UploadQueue, QuotaAndFailuresAreCountedAsThePartSays)
{
    TemplateUtil::init();
    // No document slot left and no cloud id: nothing is sent and the entry fails twice.
    server.setDocument("document_limit", 0);
    TemplateBean full = label("full");
    save(full);
    settle();
    EXPECT_TRUE(server.requests(RequestUploadClient::presignedPath).isEmpty());
    EXPECT_TRUE(modifies().isEmpty());
    // The row counts one failure although the entry was tried twice in the pass.
    EXPECT_EQ(row(full), "0 1 ");

    // The server's template quota ends the entry without counting a failure.
    server.setDocument("document_limit", 100);
    server.setDocument("template_limit", 0);
    TemplateBean refused = label("refused");
    save(refused);
    settle();
    // The refusal comes from the modify request itself, so one is sent. "full" does not go up
    // along with it, although there is room again by now.
    EXPECT_EQ(modifies().size(), 1);
    EXPECT_EQ(row(refused), "0 0 ");

    // A failing entry is tried again after the others, once.
    server.setDocument("template_limit", 100);
    server.clearRequests();
    // From here on the server fails "broken" each time and gives every other template a
    // predictable id, such as "t-fine".
    server.route(QStringLiteral("POST"), modifyPath, [](ApiServer &, const ApiRequest &request) {
        if (request.json()["title"] == "broken")
            return ApiReply::failure(500, QStringLiteral("SERVER_ERROR"), QStringLiteral("broken"));
        return ApiReply::ok({{"id", "t-" + request.json()["title"].get<std::string>()}});
    });
    // Going offline collects both labels before the pass begins, which makes the order of the
    // requests certain.
    monitor->setOnline(false);
    TemplateBean broken = label("broken");
    TemplateBean fine = label("fine");
    save(broken);
    save(fine);
    settle();
    monitor->setOnline(true);
    settle();
    QStringList titles;
    for (const Json &body : modifies())
        titles << QString::fromStdString(body["title"].get<std::string>());
    // The failed entry moves behind the others, so one bad label cannot block the queue, and it
    // gets just one more try in the pass.
    EXPECT_EQ(titles, (QStringList{"broken", "fine", "broken"}));
    EXPECT_EQ(row(broken), "0 1 ");
    EXPECT_EQ(row(fine), "2 0 t-fine");
}

// A document that is too large will be refused again however often it is sent, so the refusal is
// remembered for that version and explained to the user instead of being retried.
TEST_F(UploadQueue, A413AnswerIsSaidOnceAndThatVersionIsNotRetried)
{
    RequestLimits limits = server.limits();
    // The document below is a little over 1 MiB and so clearly above this limit of 256 KiB.
    limits.objectBytes = 256 * 1024;
    server.setLimits(limits);
    // With so short a delay, a wrongly scheduled retry would show up while the test still runs.
    TemplateUtil::retryMs = 50;
    TemplateUtil::init();
    TemplateBean big = label("big");
    big.editJsonString = QByteArray(R"({"title":"big","picture":")") + QByteArray(1024 * 1024, 'A') + QByteArray(R"("})");
    ASSERT_TRUE(TemplateFile::write(LocalTemplates::filePath(big.title), big));
    save(big);
    runUntil([this] { return !toasts.isEmpty(); });
    settle();
    const QString said = UploadHolds::refusalText(QStringLiteral("big"), 413);
    EXPECT_EQ(toasts, QStringList{said}) << "said once, with its reason";
    EXPECT_EQ(row(big), "0 0 ") << "not in the cloud, and no failure to try again";
    // The refusal is looked up by row, time stamp and title, so the values are taken from the
    // stored label rather than from the bean in the test.
    const std::optional<TemplateBean> stored = LocalTemplates::queryOne(QString(), big.db_id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(UploadHolds::refusalOf(stored->db_id, stored->db_ctimestamp, stored->title), said) << "the label says why it is not in the cloud";

    // Neither a reconnection, a new start or sign-in, nor the same version saved again sends it again.
    const qsizetype tickets = server.requests(RequestUploadClient::presignedPath).size();
    monitor->setOnline(false);
    monitor->setOnline(true);
    TemplateUtil::loadData();
    save(big);
    settle();
    EXPECT_EQ(server.requests(RequestUploadClient::presignedPath).size(), tickets);
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_TRUE(TemplateUtil::templates.isEmpty());

    // Changed, it goes up again.
    big.editJsonString = QByteArrayLiteral(R"({"title":"big","picture":"small now"})");
    // The refusal is looked up with the time stamp, so the changed label carries a later one and
    // counts as a new version.
    big.db_ctimestamp += 1000;
    save(big);
    settle();
    // One in total: the refused version never got as far as the modify request.
    EXPECT_EQ(modifies().size(), 1);
    EXPECT_EQ(row(big).substr(0, 4), "2 0 ");
    const std::optional<TemplateBean> changed = LocalTemplates::queryOne(QString(), big.db_id);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(UploadHolds::refusalOf(changed->db_id, changed->db_ctimestamp, changed->title));
}

TEST_F(UploadQueue, GoingOfflineMidPassStopsAtTheNextStepAndResumes)
{
    server.script(modifyPath, {0, {}, {}, {}, 300, false});
    TemplateUtil::init();
    // Both labels are queued offline, so the pass later starts with two entries and has a second
    // one to stop before.
    monitor->setOnline(false);
    TemplateBean first = label("first");
    TemplateBean second = label("second");
    save(first);
    save(second);
    settle();
    monitor->setOnline(true);
    runUntil([&] { return TemplateUtil::checkNetSaving(first); });
    monitor->setOnline(false);
    settle();
    // The request already on its way is completed and recorded in the row. The pass looks at the
    // connection before the next entry and leaves that one queued.
    EXPECT_EQ(modifies().size(), 1);
    EXPECT_EQ(queueTitles(), QStringList{"second"});
    EXPECT_EQ(row(first).substr(0, 4), "2 0 ");

    monitor->setOnline(true);
    settle();
    // One more request, for "second"; the finished entry is not sent again.
    EXPECT_EQ(modifies().size(), 2);
    EXPECT_TRUE(TemplateUtil::templates.isEmpty());
}

TEST_F(UploadQueue, AnEditSavedWhileTheServerIsDownReachesTheCloudOnceItAnswersAgain)
{
    TemplateUtil::retryMs = 50;
    TemplateUtil::init();
    TemplateBean jar = label("jar");
    jar.editJsonString = QByteArrayLiteral(R"({"title":"jar","edited":true})");
    ASSERT_TRUE(TemplateFile::write(LocalTemplates::filePath(jar.title), jar));
    // The document count is the first of the three requests an upload makes, so its number tells
    // how many attempts there were, even while all of them are refused.
    const QString paths[] = {QStringLiteral("/api/v1/document/count"), QString::fromLatin1(RequestUploadClient::presignedPath),
                             QString::fromLatin1(modifyPath)};
    ApiScript down;
    down.refuse = true;
    for (const QString &path : paths)
        server.script(path, down);
    save(jar);
    // The pass gives up on it twice, and the next pass (no restart, no sign-in) tries again.
    runUntil([&] { return server.requests(paths[0]).size() >= 3; });
    // Only the state is compared; the failure count depends on how many passes have run by now.
    EXPECT_EQ(row(jar).substr(0, 2), "0 ");
    EXPECT_TRUE(modifies().isEmpty());

    for (const QString &path : paths)
        server.clearScript(path);
    // Nothing is saved or switched here: the retry timer alone has to bring the label to the
    // cloud.
    runUntil([&] { return row(jar).substr(0, 2) == "2 "; });
    const QList<Json> bodies = modifies();
    ASSERT_EQ(bodies.size(), 1);
    const auto stored = await(netClient().getSimple(QString::fromStdString(bodies[0]["edition"]["link"].get<std::string>())));
    ASSERT_TRUE(stored.has_value());
    // Fetching the stored document proves that the edited content arrived, not just a request that
    // names it.
    EXPECT_EQ(*stored, *jar.editJsonString);
}

// The cloud took the template but the row refuses its new state: the entry stays queued with the cloud id,
// so no later pass makes a second cloud template, and the row learns the id once it can.
TEST_F(UploadQueue, AnUploadWhoseRowCannotBeWrittenStaysQueuedWithItsCloudId)
{
    TemplateUtil::retryMs = 50;
    TemplateUtil::init();
    TemplateBean box = label("box");
    ASSERT_TRUE(TemplateFile::write(LocalTemplates::filePath(box.title), box)); // a later pass reads it
    SqliteFile db(CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db"));
    // The trigger aborts each UPDATE of the table but leaves reading alone. The server therefore
    // accepts the template while the row cannot take its new state.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"template\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    save(box);
    // Given up twice in the first pass, then tried again by the next one.
    runUntil([&] { return modifies().size() >= 3; });
    EXPECT_NE(row(box).substr(0, 2), "2 ");
    // The cloud did take the template, so the refresh is announced even though the row could not
    // be written.
    EXPECT_TRUE(netRefreshed.contains(QStringLiteral("box")));

    db.exec("DROP TRIGGER refuse");
    runUntil([&] { return row(box).substr(0, 2) == "2 "; });
    settle();
    ASSERT_EQ(server.document("templates:ann")->size(), 1u) << "one cloud template, however often it went up";
    const std::string id = server.document("templates:ann")->at(0)["id"].get<std::string>();
    const QList<Json> bodies = modifies();
    // Only the very first request creates a template. Each later one must name the id the queued
    // entry kept, or every retry would add a copy.
    EXPECT_FALSE(bodies[0].contains("id"));
    for (qsizetype at = 1; at < bodies.size(); ++at)
        EXPECT_EQ(bodies[at]["id"], id) << at;
    EXPECT_TRUE(row(box).ends_with(" " + id)) << row(box);
    EXPECT_TRUE(TemplateUtil::templates.isEmpty());
}

// The label has a cloud id, so uploading it would overwrite a document that may be complete with
// one that breaks off in the middle.
TEST_F(UploadQueue, ADocumentCutShortNeverReplacesItsCloudCopy)
{
    TemplateUtil::init();
    TemplateBean cut = label("cut");
    cut.id = QStringLiteral("t-cut");
    cut.editJsonString = QByteArrayLiteral(R"({"schema":{"size":{"wid)");
    save(cut);
    settle();
    // The document is checked before the first step of the upload, so not even a ticket is
    // requested.
    EXPECT_TRUE(server.requests(RequestUploadClient::presignedPath).isEmpty());
    EXPECT_TRUE(modifies().isEmpty());
    EXPECT_EQ(row(cut).substr(0, 4), "0 0 ") << "still waiting, not counted as a failure";
}

TEST_F(UploadQueue, OnlyAPictureNamedAsBackgroundLeavesTheComputer)
{
    TemplateUtil::init();
    // Any file path can stand in a label's background. This file is no picture, and its text must
    // not turn up in what is uploaded.
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("password=hunter2");
    secret.close();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real image is needed here, since the upload has to tell it from the text file.
    ASSERT_TRUE(picture.save(dir.filePath("back.png")));

    TemplateBean leaky = label("leaky");
    leaky.background = secret.fileName();
    save(leaky);
    TemplateBean pictured = label("pictured");
    pictured.background = dir.filePath("back.png");
    save(pictured);
    TemplateBean addressed = label("addressed");
    addressed.background = QStringLiteral("https://cdn.tagwell.com/back.png");
    save(addressed);
    settle();

    // Looks through all uploaded objects, not just the one for this label, in case the text
    // travels under another name.
    for (const RecordedRequest &request : server.requests("/oss/tagwell"))
        EXPECT_FALSE(request.body.contains("hunter2"));
    const QList<Json> bodies = modifies();
    ASSERT_EQ(bodies.size(), 3);
    // The refused path is sent as an empty background, so the local file name stays private too. A
    // local picture is replaced by the address of its upload, and a web address passes unchanged.
    EXPECT_EQ(bodies[0]["metadata"]["background"], "");
    EXPECT_TRUE(bodies[1]["metadata"]["background"].get<std::string>().ends_with("/back.png"));
    EXPECT_EQ(bodies[2]["metadata"]["background"], "https://cdn.tagwell.com/back.png");
    // A bad background costs the label only its background; the rest is uploaded.
    EXPECT_EQ(row(leaky).substr(0, 2), "2 ");
}

TEST_F(UploadQueue, ASignInDuringAPassReplacesTheQueueWithoutQueueingTheRunningUploadTwice)
{
    // Templates saved in the application's folder, as the next start or sign-in finds them.
    QList<TemplateBean> saved;
    for (const QString &title : {QStringLiteral("alpha"), QStringLiteral("beta")}) {
        TemplateBean bean;
        bean.title = title;
        bean.width = 40;
        bean.height = 20;
        bean.editCoverData = QByteArray("cover");
        bean.editJsonString = QByteArrayLiteral("{}");
        // Unlike the labels made by the fixture's helper, these need real files, because the queue
        // is read from the rows and files and not from a save event.
        const QString file = CacheDBUtil::templateFilePath(title);
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(TemplateFile::write(file, bean));
        bean.db_id = QString::number(LocalTemplates::insert(file, title, 40, 20));
        saved << bean;
    }
    server.script(modifyPath, {0, {}, {}, {}, 300, false});
    TemplateUtil::init();
    runUntil([&] { return TemplateUtil::checkNetSaving(saved[0]); });
    // Both entries are held so that they can be compared by identity after the sign-in: the
    // running one has to be the same object, the waiting one a new object.
    const auto running = TemplateUtil::templates.constFirst();
    const auto waiting = TemplateUtil::templates.constLast();
    eventBus().fire(TemplateUtilLoginEvent{});
    runUntil([&] { return TemplateUtil::templates.constLast() != waiting; }); // the queue was read again
    // "alpha" is still not marked as uploaded in its row, so reading the table again finds it once
    // more. It must be recognised as the running entry, or it would be sent twice.
    EXPECT_EQ(TemplateUtil::templates.size(), 2);
    EXPECT_EQ(TemplateUtil::templates.constFirst(), running);
    settle();
    EXPECT_EQ(modifies().size(), 2);
    EXPECT_EQ(row(saved[0]).substr(0, 2), "2 ");
    EXPECT_EQ(row(saved[1]).substr(0, 2), "2 ");
}

// A database whose every page is garbage, beside two labels uploaded to the cloud and one label kept outside the
// template folder: the rebuild brings all three back and names nothing missing, and the next pass uploads no new
// cloud template: the uploaded labels are linked again by the cloud ids their files hold.
TEST_F(UploadQueue, RebuildOfAnUnreadableDatabaseKeepsItsCloudLabelsAndUploadsNothingNew)
{
    // Starts with an empty template folder and without the list of labels kept elsewhere, because
    // the rebuild counts whatever it finds in both.
    QDir(CacheDBUtil::templatePath()).removeRecursively();
    QDir().mkpath(CacheDBUtil::templatePath());
    QFile::remove(CacheDBUtil::dbPath() + QLatin1Char('/') + QLatin1String(CacheDBUtil::outsideListName));
    TemplateUtil::init();
    QList<TemplateBean> saved;
    for (const char *title : {"crate", "drawer"}) {
        TemplateBean bean = label(QLatin1String(title));
        ASSERT_TRUE(TemplateFile::write(LocalTemplates::filePath(bean.title), bean));
        save(bean);
        saved << bean;
    }
    // The two labels must have reached the cloud before the database is damaged, since the test is
    // about finding their links again.
    settle();
    ASSERT_EQ(server.document("templates:ann")->size(), 2u);
    ASSERT_EQ(row(saved[0]).substr(0, 2), "2 ");
    // Must outlive the rebuild: the directory is deleted with this object, and the label in it
    // would then be reported as missing.
    QTemporaryDir elsewhere;
    TemplateBean outside;
    outside.title = QStringLiteral("bin");
    outside.width = 40;
    outside.height = 20;
    const QString outsidePath = elsewhere.filePath(QStringLiteral("bin.tqz"));
    ASSERT_TRUE(TemplateFile::write(outsidePath, outside));
    // Inserted without a save event, so this label is not queued for upload at this point.
    ASSERT_GT(LocalTemplates::insert(outsidePath, outside.title, 40, 20), 0);
    const qsizetype modifiesBefore = modifies().size();

    const QString database = CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db");
    {
        // The inner block closes the file, and so writes it out, before init opens the database
        // again.
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(64 * 1024, char(0xA5)));
    }
    (void)CacheDBUtil::takeRebuild();
    CacheDBUtil::init();
    const std::optional<CacheDBUtil::Rebuild> rebuild = CacheDBUtil::takeRebuild();
    ASSERT_TRUE(rebuild);
    // Two labels from the template folder and one from outside it.
    EXPECT_EQ(rebuild->templates, 3);
    EXPECT_EQ(rebuild->missing, QStringList());
    QStringList titles;
    for (const auto &rowOf : SqliteFile(database).rows("SELECT title FROM \"template\" ORDER BY title"))
        titles << QString::fromStdString(rowOf[0].value_or(""));
    EXPECT_EQ(titles, (QStringList{"bin", "crate", "drawer"}));

    TemplateUtil::loadData();
    settle();
    EXPECT_EQ(server.document("templates:ann")->size(), 2u);
    const QList<Json> bodies = modifies();
    // Only requests made after the damage are checked. Those before it rightly carried no id,
    // because they created the templates.
    for (qsizetype at = modifiesBefore; at < bodies.size(); ++at)
        EXPECT_TRUE(bodies[at].contains("id")) << bodies[at].dump();
}

// A label saved here while the server was away never reached the cloud. After a rebuild of the damaged database
// it is uploaded as a new template: the account's template of the same title, made on another computer, keeps
// its content.
TEST_F(UploadQueue, RebuildUploadsANeverUploadedLabelAsNewBesideSameTitleElsewhere)
{
    QDir(CacheDBUtil::templatePath()).removeRecursively();
    QDir().mkpath(CacheDBUtil::templatePath());
    QFile::remove(CacheDBUtil::dbPath() + QLatin1Char('/') + QLatin1String(CacheDBUtil::outsideListName));
    // Same title, but an id this computer has never seen. Matching by title would wrongly link the
    // two.
    const Json elsewhere = {{"id", "made-on-another-computer"},
                            {"title", "Shelf"},
                            {"edition", {{"cover", "http://127.0.0.1:9/other-cover.png"}, {"link", "http://127.0.0.1:9/other.json"}}},
                            {"visibility", "PRIVATE"}};
    server.setDocument(QStringLiteral("templates:ann"), Json::array({elsewhere}));
    // No save event is fired, so the label has a row and a file but no cloud id.
    const TemplateBean shelf = label(QStringLiteral("Shelf"));
    ASSERT_TRUE(TemplateFile::write(LocalTemplates::filePath(shelf.title), shelf));

    const QString database = CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db");
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(64 * 1024, char(0xA5)));
    }
    CacheDBUtil::init();
    ASSERT_TRUE(CacheDBUtil::takeRebuild());
    // Started only after the rebuild, so the first pass already works on the restored rows.
    TemplateUtil::init();
    settle();

    const Json stored = server.document(QStringLiteral("templates:ann")).value_or(Json::array());
    ASSERT_EQ(stored.size(), 2u) << stored.dump();
    // The whole entry is compared, so a changed link, cover or title of the other computer's
    // template would be noticed.
    EXPECT_EQ(stored[0], elsewhere);
    EXPECT_EQ(stored[1].value("title", ""), "Shelf");
    EXPECT_NE(stored[1].value("id", ""), "made-on-another-computer");
    // No request may name an id, neither that of the other template nor one made up locally.
    for (const Json &body : modifies())
        EXPECT_FALSE(body.contains("id")) << body.dump();
}

} // namespace
