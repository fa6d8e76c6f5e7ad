// Requests meant to break the local API server: each gets an answer, and the next request is served.
#include "api_server/api_server.h"
#include "api_server/api_test_client.h"

#include <gtest/gtest.h>

#include "support/wait_until.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <atomic>
#include <ctime>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

namespace {

using namespace api_test;

class ApiServerHostileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // The server still answers an ordinary request.
    void expectServing()
    {
        const Answer answer = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/locale/list");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.json()["err"], 0);
    }

    // The directory comes first because the server is built from its path and must be destroyed
    // before it.
    QTemporaryDir dir;
    ApiServer server{dir.path()};
};

TEST_F(ApiServerHostileTest, UnreadableJsonBodiesAnswer400NamingWhereTheyStopped)
{
    server.addUser(QStringLiteral("u1"));
    const QList<QPair<QByteArray, QByteArray>> signedIn = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    struct Case {
        const char *path;
        QByteArray body;
        // Only a part of the message is compared, so the wording around it is free to change.
        std::string says;
    };
    // In turn: brackets nested 100,000 deep, objects nested as deep and never closed, a number
    // beyond a double's range (about 1.8e308), and a comma before the closing brace. The paths
    // after "at" name the place reached, as in /data/a/a/ for the second.
    const Case cases[] = {
        {"/api/v1/oss/presigned", QByteArray(100000, '[') + QByteArray(100000, ']'), "nested deeper than 256 levels at /0/0"},
        {"/api/v1/template/modify", R"({"title":"x","data":)" + QByteArray("{\"a\":").repeated(100000), "nested deeper than 256 levels at /data/a/a/"},
        {"/api/v1/template/modify", R"({"title":"x","rnk":1e999})", "number out of range (1e999) at /rnk"},
        {"/api/v1/oss/presigned", R"({"filename":"a.png",})", "at /"},
    };
    for (const Case &c : cases) {
        const Answer answer = fetch(QStringLiteral("POST"), server.origin() + c.path, c.body, signedIn);
        EXPECT_EQ(answer.status, 400) << c.path;
        const std::string msg = answer.json()["msg"];
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        // Asked after each case and not once at the end, so a failure points to the body that
        // caused it.
        expectServing();
    }
}

TEST_F(ApiServerHostileTest, LargeBodiesAreReadWholeAndTheirRefusalsStayShort)
{
    server.addUser(QStringLiteral("u1"));
    const QList<QPair<QByteArray, QByteArray>> signedIn = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    // The parser's own message spells out every blank it passed, each with a formatted print: seconds of
    // work for megabytes of line feeds, and a message eight times their size.
    for (const QByteArray &body : {QByteArray(8 << 20, '\n'), "[1," + QByteArray(1 << 20, ' ') + "x]"}) {
        // The bodies are 8 MiB of line feeds alone and an array with 1 MiB of spaces inside, so
        // the limit of 65,536 blanks has to hold both outside and within a value.
        const Answer blanks = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/template/modify", body, signedIn);
        EXPECT_EQ(blanks.status, 400);
        const std::string msg = blanks.json()["msg"];
        // The message must not grow with the body; a failure prints no more than its first 600
        // characters.
        EXPECT_LT(msg.size(), 600u) << msg.substr(0, 600);
        EXPECT_NE(msg.find("more than 65536 blanks in a row at line"), std::string::npos) << msg.substr(0, 600);
        expectServing();
    }

    // A hundred thousand keys in one object, once read in time growing with their square (two minutes).
    QByteArray keys = R"({"title":"many keys")";
    for (int key = 0; key < 100000; ++key)
        keys += ",\"k" + QByteArray::number(key) + "\":" + QByteArray::number(key);
    // The closing brace is added here, as the loop leaves the object open.
    const Answer many = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/template/modify", keys + '}', signedIn);
    EXPECT_EQ(many.status, 200);
    EXPECT_EQ(many.json()["err"], 0) << many.body.left(300).constData();
    // Two refused bodies and the accepted one: refused requests are logged as well.
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/template/modify")).size(), 3);
    expectServing();
}

// The CPU time this process has taken, in seconds.
double processSeconds()
{
    // CPU time leaves out waiting for other processes, so a busy machine disturbs the measure less
    // than a wall clock would. It covers all threads of the process: 2 s and 500,000,000 ns give
    // 2.5.
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

TEST_F(ApiServerHostileTest, AStoredProfileOfAHundredThousandKeysIsAnsweredInTimeInProportionToThem)
{
    // The profile starts with a nickname, so the change below replaces one member and appends the
    // others.
    server.addUser(QStringLiteral("u1"), {{"profile", {{"nickname", "U"}}}});
    const QList<QPair<QByteArray, QByteArray>> signedIn = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    constexpr int kKeys = 100000;
    QByteArray keys = R"({"nickname":"Many")";
    for (int key = 0; key < kKeys; ++key)
        keys += ",\"k" + QByteArray::number(key) + "\":" + QByteArray::number(key);
    // The measured span covers both the storing and the reading back; the checks and the parsing
    // of the profile come after it and do not count.
    const double before = processSeconds();
    const Answer stored = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/profile/modify", keys + '}', signedIn);
    const Answer read = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/inspect", {}, signedIn);
    const double spent = processSeconds() - before;
    EXPECT_EQ(stored.json()["err"], 0) << stored.body.left(300).constData();
    const Json profile = read.json()["data"]["profile"];
    ASSERT_TRUE(profile.is_object());
    // The extra one is the nickname, which is replaced and not added a second time.
    EXPECT_EQ(profile.size(), size_t(kKeys) + 1);
    EXPECT_EQ(profile.begin().key(), "nickname") << "a member set again keeps its place";
    EXPECT_EQ(profile["nickname"], "Many");
    // The last key sent is also the last one kept. Sorted keys would fail here and above, since
    // "nickname" comes after every "k...".
    EXPECT_EQ((--profile.end()).key(), QStringLiteral("k%1").arg(kKeys - 1).toStdString());
    // Loose, as this process makes and reads the bodies too: about a second here, where one look-up per key
    // from the object's start took over ten.
    EXPECT_LT(spent, 5.0) << "seconds of CPU";
}

TEST_F(ApiServerHostileTest, AHandlerThatThrowsAnswers500AndTheServerGoesOn)
{
    // Routes can be added while the server runs; SetUp has started it already.
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/test/throws"),
                 [](ApiServer &, const ApiRequest &request) -> ApiReply {
                     // What a handler does with a body of an unexpected shape: nlohmann throws a type error.
                     return ApiReply::ok(request.json().at("missing"));
                 });
    // An int is no std::exception, so a handler that caught only that type would let this one
    // through.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/test/throws-anything"),
                 [](ApiServer &, const ApiRequest &) -> ApiReply { throw 42; });
    // The body is valid JSON but an array, and looking up a named member in an array is what
    // throws.
    const Answer typed = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/test/throws", "[1]");
    EXPECT_EQ(typed.status, 500);
    EXPECT_EQ(typed.json()["code"], "SERVER_ERROR");
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/api/v1/test/throws-anything").status, 500);
    expectServing();
}

TEST_F(ApiServerHostileTest, PagingClampsPageNumbersSoNoPageRepeatsAnother)
{
    server.addUser(QStringLiteral("u1"));
    const QList<QPair<QByteArray, QByteArray>> signedIn = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    // Three labels and three feedback messages give the lists something to repeat if a page number
    // wrapped round.
    for (int number = 1; number <= 3; ++number) {
        fetch(QStringLiteral("POST"), server.origin() + "/api/v1/template/modify",
              QByteArray(R"({"title":"Shelf )") + QByteArray::number(number) + R"("})", signedIn);
        fetch(QStringLiteral("POST"), server.origin() + "/api/v1/feedback/submit",
              R"({"content":"hello","type":"other","contact":"a@b.example"})", signedIn);
    }
    const char *paths[] = {"/api/v1/template/myself", "/api/v1/document/query", "/api/v1/feedback/feedback-chat-page",
                           "/api/v1/template/query"};
    for (const char *path : paths) {
        // Checks the status on each call, so a refused request is reported with its path and query
        // before its data is looked at.
        const auto page = [&](const QByteArray &query) {
            const Answer answer = fetch(QStringLiteral("GET"), server.origin() + path + "?" + query, {}, signedIn);
            EXPECT_EQ(answer.status, 200) << path << ' ' << query.constData();
            return answer.json()["data"];
        };
        // The first pair asks for an offset of 6917529027641081856 × 2, which is beyond a signed
        // 64-bit number and would wrap to a negative one. The second has an offset exactly at the
        // largest such number, so adding the page size would overflow; the third is extreme in
        // both.
        for (const QByteArray &query : {QByteArray("pn=6917529027641081857&ps=2"), QByteArray("pn=2&ps=9223372036854775807"),
                                        QByteArray("pn=9223372036854775807&ps=9223372036854775807")}) {
            const Json data = page(query);
            EXPECT_TRUE(data["list"].empty()) << path << ' ' << query.constData() << ' ' << data.dump();
            // At least one page is reported, even for a list without rows.
            EXPECT_GE(data["total_page"].get<qint64>(), 1) << path;
        }
        // The largest page size is accepted for page 1: the whole list fits on that page, and
        // working out the page count must not overflow.
        const Json huge = page("pn=1&ps=9223372036854775807");
        EXPECT_EQ(huge["total_page"], 1) << path;
        EXPECT_EQ(huge["list"].size(), huge["total_row"].get<size_t>()) << path;
        // Negative values are answered as page 1 and not refused.
        EXPECT_EQ(page("pn=-5&ps=-1")["page"], 1) << path;
    }
}

TEST_F(ApiServerHostileTest, HeavyWorkWaitsItsTurnWithinTheBudgetAndTooManyWaitingAreRefused)
{
    // Each request's work takes 60 of a budget of 100, so one runs at a time; two may wait.
    server.setWorkBudget(100, 2);
    auto release = std::make_shared<std::promise<void>>();
    // A shared future can be copied into each piece of work, and one set_value lets them all go
    // on. The counters are shared pointers for the same reason: the lambdas capture by value, yet
    // all copies count in one place.
    const std::shared_future<void> released = release->get_future().share();
    auto running = std::make_shared<std::atomic<int>>(0);
    auto most = std::make_shared<std::atomic<int>>(0);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/test/heavy"), [=](ApiServer &, const ApiRequest &) {
        return ApiReply::later(
            [=] {
                const int now = ++*running;
                // Raises the maximum to now unless another thread has stored a higher one. A
                // failed exchange reloads seen, so the loop ends as soon as seen is no longer
                // below now.
                for (int seen = most->load(); seen < now && !most->compare_exchange_weak(seen, now);) {
                }
                // Bounded, so a test that fails before the release does not leave the work waiting
                // for ever.
                released.wait_for(std::chrono::seconds(60));
                --*running;
                return ApiReply::ok("done");
            },
            60);
    });
    QNetworkAccessManager manager;
    // Declared after the manager, so the replies are deleted first; the manager owns them as
    // children and would otherwise delete them before their unique_ptr does.
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    // All five must be in flight together, which stays within the six parallel connections
    // QNetworkAccessManager opens to one host.
    for (int request = 0; request < 5; ++request)
        replies.emplace_back(manager.get(QNetworkRequest(QUrl(server.origin() + "/api/v1/test/heavy"))));
    const auto finished = [&] {
        return std::count_if(replies.begin(), replies.end(), [](const auto &reply) { return reply->isFinished(); });
    };
    // Nothing has been released yet, so only refusals can have finished: of five, one runs, two
    // wait and two are turned away.
    ASSERT_TRUE(waitUntil([&] { return finished() == 2; }));
    for (const auto &reply : replies) {
        if (!reply->isFinished())
            continue;
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        const QByteArray body = reply->readAll();
        const Json busy = JsonInput::parse(body);
        ASSERT_TRUE(busy.is_object()) << body.constData();
        EXPECT_EQ(busy["code"], "SERVER_BUSY");
        EXPECT_EQ(busy["msg"], "The server is busy: 2 such requests are waiting already; try again in a moment.");
    }
    // An ordinary request is answered while the heavy one still holds its share and two more wait.
    expectServing();
    release->set_value();
    ASSERT_TRUE(waitUntil([&] { return finished() == 5; }));
    // Two at once would take 120 of the budget of 100, so the highest count seen must be 1.
    EXPECT_EQ(most->load(), 1);
    int done = 0;
    for (const auto &reply : replies) {
        const Json answer = JsonInput::parse(reply->readAll());
        // The refused replies were read out above and give no bytes now, so the object check comes
        // before the look at "data".
        done += answer.is_object() && answer["data"] == "done";
    }
    // The one that ran and the two that waited: waiting delays the work but does not lose it.
    EXPECT_EQ(done, 3);
}

} // namespace
