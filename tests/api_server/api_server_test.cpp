/*
 * Exercises the local API server through HTTP requests and compares the answers with what it keeps
 * in its store, its request log and its upload folder. Tests on the fixture run a server inside
 * the test process, while the ApiServerCommand tests run the command-line tool as a child and
 * learn its address from the first line it prints. Requests are logged on a separate thread, so a
 * test that reads the rows on disk must first call requests() or wait for them. requestRows reads
 * them without the server's help, also after the tool has ended.
 */
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "api_server/api_test_client.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <sys/resource.h>

#include <memory>

namespace {

using namespace api_test;

// Rows of api.db's requests table read with SQLite itself: method, path, query, headers, body.
std::vector<std::vector<std::string>> requestRows(const QString &dataDir)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3 *db = nullptr;
    // Opened for reading only, so a missing database is not created by looking for it. In that
    // case the result is empty, which lets a caller poll until the rows appear.
    if (sqlite3_open_v2(QString(dataDir + "/api.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // Ordered by id, because the tests match rows by position to the requests they sent. If
        // the statement cannot be prepared it stays null, and the loop below is skipped.
        sqlite3_prepare_v2(db, "SELECT method, path, query, headers, body FROM requests ORDER BY id", -1,
                           &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < 5; ++column) {
                // SQLite returns a null pointer for an empty blob, hence the fallback to an empty
                // text. The length comes from the column and not from a terminator, so bodies with
                // zero bytes arrive whole.
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
                row.emplace_back(bytes ? bytes : "", size_t(sqlite3_column_bytes(statement, column)));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
    }
    // Runs after a failed open too, since that can still leave a handle to release. The statement
    // has to be finalized first, as sqlite3_close refuses a connection with an open statement.
    sqlite3_close(db);
    return rows;
}

class ApiServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With this code set, tests on this fixture can sign in to accounts without having a code
        // sent first.
        server.setDevelopmentCode(QStringLiteral("123456"));
        ASSERT_TRUE(server.start());
    }

    // Must stay above the server: it exists before the server takes its path, and its folder is
    // removed only after the server is destroyed.
    QTemporaryDir dir;
    ApiServer server{dir.path()};
};

TEST_F(ApiServerTest, RecordsEveryRequestInItsDatabase)
{
    const Answer answer = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/locale/list?page=2", {},
                                {{"x-app", "tagwell"}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["err"], 0);
    EXPECT_FALSE(answer.json()["data"].empty());
    // Sent without a token, and logged all the same: the log holds each request, not just the
    // accepted ones.
    fetch(QStringLiteral("POST"), server.origin() + "/api/v1/oss/presigned", R"({"filename":"a.png"})");

    server.requests(); // the log is written on its own thread; this waits for it
    const auto rows = requestRows(dir.path());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "GET");
    EXPECT_EQ(rows[0][1], "/api/v1/locale/list");
    EXPECT_EQ(rows[0][2], "page=2");
    // Headers are stored as a JSON list of name and value pairs, so the test looks for one pair
    // and ignores those the client adds by itself.
    EXPECT_NE(rows[0][3].find(R"(["x-app","tagwell"])"), std::string::npos) << rows[0][3];
    EXPECT_EQ(rows[1][0], "POST");
    EXPECT_EQ(rows[1][4], R"({"filename":"a.png"})");
    // With a path as argument, requests() returns only the entries for that path.
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/oss/presigned")).size(), 1);
}

TEST_F(ApiServerTest, ScriptsAPathToFailDelayOrRefuse)
{
    const QString path = QStringLiteral("/api/v1/locale/list");
    struct Case {
        const char *name;
        ApiScript script;
        int status;
        // Null where there is no body to compare, and the loop then skips that check.
        Json body;
        QNetworkReply::NetworkError error;
    };
    // The script's values are, in order, status, err, code, message, delay in milliseconds and
    // whether to refuse. Status 0 leaves the usual 200, as the third row shows: err 7 inside a 200
    // is no network error. A refusal closes the connection without an answer, so the client sees
    // status 0.
    const Case cases[] = {
        {"status", {503, {}, {}, {}, 0, false}, 503, nullptr, QNetworkReply::ServiceUnavailableError},
        {"envelope", {401, 1, "KICK_OUT", "kicked", 0, false}, 401,
         Json{{"err", 1}, {"msg", "kicked"}, {"code", "KICK_OUT"}}, QNetworkReply::AuthenticationRequiredError},
        {"envelope in a 200", {0, 7, "NAME_REPEAT", "again", 0, false}, 200,
         Json{{"err", 7}, {"msg", "again"}, {"code", "NAME_REPEAT"}}, QNetworkReply::NoError},
        {"refused", {0, {}, {}, {}, 0, true}, 0, nullptr, QNetworkReply::RemoteHostClosedError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A script stays in force for its path until it is replaced or cleared; each round
        // replaces the one before.
        server.script(path, c.script);
        const Answer answer = fetch(QStringLiteral("GET"), server.origin() + path);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.error, c.error);
        if (!c.body.is_null()) {
            EXPECT_EQ(answer.json(), c.body);
        }
    }

    // Only the delay is set here, so the endpoint gives its ordinary answer, just later.
    server.script(path, {0, {}, {}, {}, 150, false});
    QElapsedTimer timer;
    timer.start();
    const Answer delayed = fetch(QStringLiteral("GET"), server.origin() + path);
    // Only a lower bound is checked, because a busy machine may add any amount to the delay.
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_EQ(delayed.json()["err"], 0);

    server.clearScript(path);
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + path).json()["err"], 0);
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/api/v1/none").status, 404);
}

TEST_F(ApiServerTest, UserEndpointsNeedAKnownToken)
{
    // The endpoint is added by the test. With Access::user the token is checked before the handler
    // runs, and that is why the handler can dereference the user without checking for one.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/v1/user/info"),
                 [](ApiServer &api, const ApiRequest &request) { return ApiReply::ok(*api.user(request.userId)); },
                 ApiServer::Access::user);
    server.addUser(QStringLiteral("u1"), {{"nickname", "Ann"}});
    const QString token = server.issueToken(QStringLiteral("u1"));
    const QString url = server.origin() + "/api/v1/user/info";

    // The whole answer is compared, so an added or missing field fails too. An absent token and an
    // unknown one are both answered with 401.
    const Json noLogin = {{"err", 1}, {"msg", "NO_LOGIN"}, {"code", "NO_LOGIN"}};
    EXPECT_EQ(fetch(QStringLiteral("GET"), url).json(), noLogin);
    EXPECT_EQ(fetch(QStringLiteral("GET"), url).status, 401);
    EXPECT_EQ(fetch(QStringLiteral("GET"), url, {}, {{"Authorization", "wrong"}}).status, 401);
    const Answer signedIn = fetch(QStringLiteral("GET"), url, {}, {{"Authorization", token.toUtf8()}});
    EXPECT_EQ(signedIn.status, 200);
    EXPECT_EQ(signedIn.json()["data"]["nickname"], "Ann");
    // Revoking takes effect at the next request; the token had just worked.
    server.revokeToken(token);
    EXPECT_EQ(fetch(QStringLiteral("GET"), url, {}, {{"Authorization", token.toUtf8()}}).status, 401);
}

TEST_F(ApiServerTest, StoresPresignedUploadsAndServesThemBack)
{
    // The length is given because the content holds a zero byte. Without it the array would end
    // after the first 8 of the 10 bytes, and the test would no longer show that binary content
    // survives.
    const QByteArray content("\x89PNG\r\n\x1a\n\0\xff", 10);
    const QString address = upload(server, "cover image.png", content);
    EXPECT_TRUE(address.startsWith(server.origin() + "/oss/tagwell/uploads/")) << address.toStdString();
    const Answer served = fetch(QStringLiteral("GET"), address);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, content);

    // A form without the ticket's fields, and paths leaving the store, get nothing.
    const Answer forged = fetch(QStringLiteral("POST"), server.origin() + "/oss/tagwell", {}, {},
                                formOf({{"key", "uploads/x/a.png"}}, "a.png", "bytes"));
    EXPECT_EQ(forged.status, 403);
    // The path climbs out of the upload store towards the database in the data folder. The dots
    // are percent-encoded, so the server has to refuse the path as it reads after decoding.
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/oss/tagwell/%2E%2E/%2E%2E/api.db").status, 404);
    server.addUser(QStringLiteral("u1"));
    const QList<QPair<QByteArray, QByteArray>> signedIn = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    // Signed in, so the error comes from the missing file name and not from a missing token.
    EXPECT_EQ(fetch(QStringLiteral("POST"), server.origin() + "/api/v1/oss/presigned", "{}", signedIn).json()["err"], 1);

    // A name the store could not write is refused when the upload is asked for, not when it is stored.
    const QByteArray longest = QByteArray(251, 'n') + ".png";
    EXPECT_EQ(fetch(QStringLiteral("GET"), upload(server, longest, content)).body, content);
    const Json tooLong = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/oss/presigned",
                               R"({"filename":")" + QByteArray(5000, 'n') + R"(.png"})", signedIn)
                             .json();
    EXPECT_EQ(tooLong["code"], "PARAM_ERROR") << tooLong.dump();
    // The refusal must not hand out a ticket along with the error.
    EXPECT_FALSE(tooLong.contains("data") && tooLong["data"].is_object());
}

TEST(ApiServerCommand, ServesTheApiFromADataFolder)
{
    QTemporaryDir dir;
    QProcess tool;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
    // real port is known only from the address the tool prints.
    tool.start(QStringLiteral(TAGWELL_DEV_PATH),
               {"api-server", "--port", "0", "--data", dir.path(), "--development-code", "246810"});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(tool.waitForReadyRead(20000)) << tool.readAllStandardError().constData();
    const QString origin = QString::fromUtf8(tool.readLine()).trimmed();
    ASSERT_TRUE(origin.startsWith(QLatin1String("http://127.0.0.1:"))) << origin.toStdString();

    const Answer locales = fetch(QStringLiteral("GET"), origin + "/api/v1/locale/list");
    EXPECT_EQ(locales.json()["err"], 0);
    EXPECT_TRUE(locales.json()["data"].is_array() && !locales.json()["data"].empty());
    const Json signedIn = fetch(QStringLiteral("POST"), origin + "/api/v1/auth/code-login",
                                R"({"username":"dev@example.com","type":"LOGIN_VERIFY_CODE","code":"246810"})").json();
    ASSERT_EQ(signedIn["err"], 0) << signedIn.dump();
    // The helper asks for a ticket and then posts the file, so this one call accounts for two of
    // the five logged requests.
    const QString address = upload(origin, "label.tqz", "{\"n\":1}",
                                   QByteArray::fromStdString(signedIn["data"]["token"].get<std::string>()));
    EXPECT_EQ(fetch(QStringLiteral("GET"), address).body, "{\"n\":1}");
    // The log is written on its own thread, a moment after each answer.
    EXPECT_TRUE(waitUntil([&] { return requestRows(dir.path()).size() == 5; }));
    // Killed only after all five rows were seen on disk, since a killed process gets no chance to
    // write what its log thread still holds.
    tool.kill();
    tool.waitForFinished(5000);

    // Read again after the process has ended, so the rows compared are those that remain on disk.
    // Their order is that of the requests above.
    QStringList paths;
    for (const auto &row : requestRows(dir.path()))
        paths << QString::fromStdString(row[0] + " " + row[1]);
    ASSERT_EQ(paths.size(), 5);
    EXPECT_EQ(paths[0], "GET /api/v1/locale/list");
    EXPECT_EQ(paths[1], "POST /api/v1/auth/code-login");
    EXPECT_EQ(paths[2], "POST /api/v1/oss/presigned");
    EXPECT_EQ(paths[3], "POST /oss/tagwell");
    EXPECT_TRUE(paths[4].startsWith("GET /oss/tagwell/uploads/"));
}

TEST(ApiServerCommand, OutOfFileDescriptorsItWaitsAndAcceptsAgainOnceConnectionsClose)
{
    QTemporaryDir dir;
    QProcess tool;
    // Room for the server's own files and a few dozen connections: the idle ones below take them all.
    tool.setChildProcessModifier([] {
        // The modifier runs in the child before the tool starts, so the limit binds the tool
        // alone. The test process keeps its own and can open the 100 sockets needed to pass 64.
        const rlimit few{64, 64};
        setrlimit(RLIMIT_NOFILE, &few);
    });
    tool.start(QStringLiteral(TAGWELL_DEV_PATH), {"api-server", "--port", "0", "--data", dir.path()});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return tool.canReadLine(); })) << tool.readAllStandardError().constData();
    const QString origin = QString::fromUtf8(tool.readLine()).trimmed();
    const quint16 port = quint16(QUrl(origin).port());
    QByteArray log;
    // Collects the tool's error output as it arrives, so that the waits below can search
    // everything it has said since.
    QObject::connect(&tool, &QProcess::readyReadStandardError, [&] { log += tool.readAllStandardError(); });

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // The connections send nothing, so the server cannot finish with them and each accepted one
    // keeps a descriptor in use.
    for (int at = 0; at < 100; ++at) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    EXPECT_TRUE(waitUntil([&] { return log.contains("cannot accept a connection"); })) << log.constData();
    // Destroying the sockets closes the connections and gives the server its descriptors back. The
    // request that follows succeeds only if it has gone back to accepting.
    idle.clear();
    const Answer answer = fetch(QStringLiteral("GET"), origin + "/api/v1/locale/list");
    EXPECT_EQ(answer.status, 200) << log.constData();
    EXPECT_EQ(answer.json()["err"], 0);
    tool.kill();
    tool.waitForFinished(5000);
}

// Processor time a process has used, in clock ticks.
qint64 processorTicks(qint64 pid)
{
    // Returns -1 when the file cannot be opened, for instance because the process has ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // split starts after the last closing one and the space behind it. The state then has index 0;
    // it is field 3 of the line, so fields 14 and 15, the user and system time, are at 11 and 12.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong(); // utime, stime
}

TEST(ApiServerCommand, OutOfFileDescriptorsItHoldsAcceptingInsteadOfTryingAgainAtOnce)
{
    QTemporaryDir dir;
    QProcess tool;
    tool.setChildProcessModifier([] {
        const rlimit few{64, 64};
        setrlimit(RLIMIT_NOFILE, &few);
    });
    tool.start(QStringLiteral(TAGWELL_DEV_PATH), {"api-server", "--port", "0", "--data", dir.path()});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return tool.canReadLine(); })) << tool.readAllStandardError().constData();
    const quint16 port = quint16(QUrl(QString::fromUtf8(tool.readLine()).trimmed()).port());
    QByteArray log;
    QObject::connect(&tool, &QProcess::readyReadStandardError, [&] { log += tool.readAllStandardError(); });
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int at = 0; at < 100; ++at) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    ASSERT_TRUE(waitUntil([&] { return log.contains("cannot accept a connection"); })) << log.constData();
    // The starting value is taken once the tool has run out, so its start-up and the connections
    // it accepted are not counted.
    const qint64 held = processorTicks(tool.processId());
    // Two retries later (a second apart) the connections still wait, and accepting cost next to nothing.
    ASSERT_TRUE(waitUntil([&] { return log.count("still no file descriptors to spare") >= 2; })) << log.constData();
    // Two retries a second apart take about 2 s. A server that kept trying without a pause could
    // use up to 200 ticks in that time; the limit of 30 allows 300 ms and leaves room for ordinary
    // work.
    EXPECT_LT(processorTicks(tool.processId()) - held, 30) << "ticks of 10 ms spent while holding";
    tool.kill();
    tool.waitForFinished(5000);
}

TEST_F(ApiServerTest, ASignInWithNoFileDescriptorLeftIsRefusedAsBusy)
{
    // The connection is open and has been answered once; then every descriptor of the process goes.
    QTcpSocket socket;
    QByteArray answers;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answers += socket.readAll(); });
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    socket.write("GET /api/v1/locale/list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return answers.contains("\r\n\r\n"); }));
    // Emptied so that the checks further down see only the answer to the sign-in.
    answers.clear();
    server.requests(); // the log has written what it holds
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    std::vector<int> filler;
    {
        // Lowering the soft limit to at most 4096 keeps the filling short where the system allows
        // far more. The hard limit is left alone, so the soft one can be raised again afterwards.
        const rlimit few{std::min<rlim_t>(saved.rlim_cur, 4096), saved.rlim_max};
        setrlimit(RLIMIT_NOFILE, &few);
        // Opens until the system refuses, which leaves no descriptor free for the server, as it
        // runs in this same process.
        for (int descriptor = ::open("/dev/null", O_RDONLY); descriptor >= 0 && filler.size() < 4096;
             descriptor = ::open("/dev/null", O_RDONLY))
            filler.push_back(descriptor);
    }
    // The code is the fixture's development code, so the sign-in would be accepted if the server
    // had descriptors. The refusal is therefore about resources and not about the code.
    const QByteArray body = R"({"category":"EMAIL","username":"lee@example.com","type":"LOGIN_VERIFY_CODE","code":"123456"})";
    // Written by hand as plain HTTP, so Content-Length has to match the body exactly; the server
    // learns from it where the request ends.
    socket.write("POST /api/v1/auth/code-login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    const bool answered = waitUntil([&] { return answers.contains("}"); });
    // The descriptors and the limit are restored before the first assertion. ASSERT_TRUE leaves
    // the test when it fails, and the tests after it would otherwise run without a free
    // descriptor.
    for (const int descriptor : filler)
        ::close(descriptor);
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answers.startsWith("HTTP/1.1 503 ")) << answers.constData();
    // The JSON begins 4 characters after the start of the empty line that ends the headers.
    const Json refusal = JsonInput::parse(answers.mid(answers.indexOf("\r\n\r\n") + 4));
    EXPECT_EQ(refusal["code"], "SERVER_BUSY") << refusal.dump();
    EXPECT_FALSE(refusal.contains("data") && refusal["data"].is_object()) << "no token that never works";
}

// Every file below a folder, with its bytes and mode.
struct StoredFile {
    QString path;
    QByteArray bytes;
    QFile::Permissions permissions;
};

QList<StoredFile> filesBelow(const QString &folder)
{
    QList<StoredFile> files;
    // Hidden files and subfolders are included, so a secret written to a dot file or deep in the
    // upload store would be found too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.append({file.fileName(), file.readAll(), file.permissions()});
    }
    return files;
}

TEST(ApiServerCommand, KeepsNoPasswordTokenOrCodeOnDisk)
{
    QTemporaryDir dir;
    // This folder does not exist yet, so the tool has to create it, and the permissions checked
    // below are the ones it chose.
    const QString data = dir.filePath("api");
    QProcess tool;
    tool.start(QStringLiteral(TAGWELL_DEV_PATH),
               {"api-server", "--port", "0", "--data", data, "--development-code", "123456"});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(tool.waitForReadyRead(20000)) << tool.readAllStandardError().constData();
    const QString origin = QString::fromUtf8(tool.readLine()).trimmed();

    const QByteArray password = "Pw-7f3e9c-secret";
    // The account has no password yet; the reset with the development code gives it one, and the
    // sign-in after it shows that the password was stored in a usable form.
    const Json reset = fetch(QStringLiteral("POST"), origin + "/api/v1/auth/reset-password",
                             R"({"username":"ann@example.com","code":"123456","password":")" + password + R"("})")
                           .json();
    ASSERT_EQ(reset["err"], 0) << reset.dump();
    const Json signedIn = fetch(QStringLiteral("POST"), origin + "/api/v1/auth/login",
                                R"({"username":"ann@example.com","password":")" + password + R"("})")
                              .json();
    ASSERT_EQ(signedIn["err"], 0) << signedIn.dump();
    const QByteArray token = QByteArray::fromStdString(signedIn["data"]["token"].get<std::string>());
    // The token is sent twice, in the query and in a header, because the log keeps both and each
    // has to be redacted.
    EXPECT_EQ(fetch(QStringLiteral("GET"), origin + "/api/v1/user/inspect?access_token=" + token, {},
                    {{"Authorization", token}})
                  .status,
              200);
    // A JSON body nested past what the log keeps is recorded without its content.
    fetch(QStringLiteral("POST"), origin + "/api/v1/auth/login",
          QByteArray(100, '[') + R"({"password":")" + password + R"("})" + QByteArray(100, ']'));
    upload(origin, "stored.txt", "object", token);
    // Ended by a request to stop rather than killed, so the tool can write out its log and close
    // the database before the files are examined.
    tool.terminate();
    tool.waitForFinished(5000);
    const QString startUp = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(startUp.contains(QDir(data).absoluteFilePath("api.db"))) << startUp.toStdString();

    // Qt reports four groups of rights: owner, current user, group and others. The mask leaves out
    // the second, which only repeats what applies to whoever runs the test. What remains must be
    // the owner's rights alone.
    EXPECT_EQ(QFile::permissions(data) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QList<StoredFile> files = filesBelow(data);
    // Exactly two, so SQLite has left no side file behind that could still hold request data.
    ASSERT_EQ(files.size(), 2) << "api.db and the stored object";
    for (const StoredFile &file : files) {
        // The raw bytes are searched rather than the tables, so leftovers in unused parts of the
        // database would count as well.
        EXPECT_FALSE(file.bytes.contains(password)) << file.path.toStdString();
        EXPECT_FALSE(file.bytes.contains(token)) << file.path.toStdString();
        EXPECT_EQ(file.permissions & 0x7077, QFile::ReadOwner | QFile::WriteOwner) << file.path.toStdString();
    }
    const auto rows = requestRows(data);
    // Reset, sign-in, inspect and the nested body make four; the upload adds the ticket and the
    // file.
    ASSERT_EQ(rows.size(), 6u);
    // Only the values of secret fields are replaced. The field names and the account stay, so the
    // log still tells what was asked.
    EXPECT_EQ(rows[0][4], R"({"username":"ann@example.com","code":"[redacted]","password":"[redacted]"})");
    EXPECT_EQ(rows[2][2], "access_token=[redacted]");
    EXPECT_NE(rows[2][3].find(R"(["Authorization","[redacted]"])"), std::string::npos) << rows[2][3];
    // The nested body also holds the password. Its fields are not examined at that depth, so the
    // log keeps a note in place of the text.
    EXPECT_EQ(rows[3][4], "[not recorded: nested deeper than 64 levels]");
}

TEST_F(ApiServerTest, PagesSearchesAndRemovesTheUsersTemplates)
{
    server.addUser(QStringLiteral("u1"));
    server.addUser(QStringLiteral("u2"));
    const QList<QPair<QByteArray, QByteArray>> ann = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    const QList<QPair<QByteArray, QByteArray>> bob = {{"Authorization", server.issueToken(QStringLiteral("u2")).toUtf8()}};
    const QString origin = server.origin();
    std::vector<std::string> ids;
    for (int number = 1; number <= 5; ++number) {
        const QByteArray body = QByteArray(R"({"title":"Shelf )") + QByteArray::number(number) + R"("})";
        // The ids are kept in order of creation, so ids[0] belongs to "Shelf 1" and ids[4] to
        // "Shelf 5".
        ids.push_back(fetch(QStringLiteral("POST"), origin + "/api/v1/template/modify", body, ann).json()["data"]["id"]);
    }
    // Another user's template, which must not appear in any list or total below.
    fetch(QStringLiteral("POST"), origin + "/api/v1/template/modify", R"({"title":"Other shelf"})", bob);
    // A change moves a template to the front of the newest-first order.
    fetch(QStringLiteral("POST"), origin + "/api/v1/template/modify",
          QByteArray::fromStdString(Json{{"id", ids[1]}, {"title", "Shelf 2b"}}.dump()), ann);

    const auto titles = [](const Json &data) {
        std::vector<std::string> found;
        for (const Json &item : data["list"])
            found.push_back(item["title"]);
        return found;
    };
    const auto page = [&](const QString &query) {
        return fetch(QStringLiteral("GET"), origin + "/api/v1/template/myself?" + query, {}, ann).json()["data"];
    };
    // After the change the order is 2b, 5, 4, 3, 1. Five entries at two a page make three pages:
    // 2b and 5, then 4 and 3, then 1 alone.
    const Json first = page(QStringLiteral("pn=1&ps=2&orderdirection=DESC"));
    EXPECT_EQ(first["total_row"], 5);
    EXPECT_EQ(first["total_page"], 3);
    EXPECT_EQ(titles(first), (std::vector<std::string>{"Shelf 2b", "Shelf 5"}));
    EXPECT_EQ(titles(page(QStringLiteral("pn=3&ps=2&orderdirection=DESC"))), std::vector<std::string>{"Shelf 1"});
    // A page past the end is an empty list and not an error.
    EXPECT_EQ(titles(page(QStringLiteral("pn=4&ps=2&orderdirection=DESC"))), std::vector<std::string>{});
    // The search text is "2B" while the title has "2b", so the match ignores case. The page total
    // follows the matches found, not the whole collection.
    const Json searched = page(QStringLiteral("pn=1&ps=20&kw=2B&orderdirection=DESC"));
    EXPECT_EQ(titles(searched), std::vector<std::string>{"Shelf 2b"});
    EXPECT_EQ(searched["total_page"], 1);
    EXPECT_EQ(fetch(QStringLiteral("GET"), origin + "/api/v1/template/myself?pn=1&ps=20").status, 401);

    // Only the caller's own templates go; an unknown id is ignored.
    const QByteArray remove = QByteArray::fromStdString(Json{{"ids", {ids[0], ids[4], "nope"}}}.dump());
    // Bob's request is answered without an error although none of the ids is his; that nothing was
    // removed shows only in Ann's total on the next line.
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/template/remove", remove, bob).json()["err"], 0);
    EXPECT_EQ(page(QStringLiteral("pn=1&ps=20&orderdirection=DESC"))["total_row"], 5);
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/template/remove", remove, ann).json()["err"], 0);
    // With 1 and 5 gone the others keep their order.
    EXPECT_EQ(titles(page(QStringLiteral("pn=1&ps=20&orderdirection=DESC"))),
              (std::vector<std::string>{"Shelf 2b", "Shelf 4", "Shelf 3"}));
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/template/remove", R"({"ids":"x"})", ann).json()["err"], 1);
}

TEST_F(ApiServerTest, TheCloudStorageCountsTheUsersTemplatesAndDocumentsTogether)
{
    server.addUser(QStringLiteral("u1"));
    server.addUser(QStringLiteral("u2"));
    // The limit is read from the store, so the test sets a small one of its own and can state the
    // remainder exactly.
    server.setDocument(QStringLiteral("document_limit"), 10);
    const QList<QPair<QByteArray, QByteArray>> ann = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    const QList<QPair<QByteArray, QByteArray>> bob = {{"Authorization", server.issueToken(QStringLiteral("u2")).toUtf8()}};
    const QString origin = server.origin();
    const auto count = [&](const QList<QPair<QByteArray, QByteArray>> &who) {
        return fetch(QStringLiteral("GET"), origin + "/api/v1/document/count", {}, who).json()["data"];
    };
    EXPECT_EQ(count(ann), (Json{{"total", 0}, {"leave_total", 10}, {"limit_total", 10}}));
    for (const char *title : {R"({"title":"Shelf 1"})", R"({"title":"Shelf 2"})"})
        fetch(QStringLiteral("POST"), origin + "/api/v1/template/modify", title, ann);
    fetch(QStringLiteral("POST"), origin + "/api/v1/document/upload",
          R"({"type":"EXCEL","name":"prices.xlsx","link":"https://x/prices.xlsx"})", ann);
    fetch(QStringLiteral("POST"), origin + "/api/v1/template/modify", R"({"title":"Other shelf"})", bob);
    // Two templates and one document make 3 of 10, so 7 are left. Bob's template counts only for
    // him.
    EXPECT_EQ(count(ann), (Json{{"total", 3}, {"leave_total", 7}, {"limit_total", 10}}));
    EXPECT_EQ(count(bob)["total"], 1);
}

TEST_F(ApiServerTest, TheGalleryFiltersPublicTemplatesAndListsAPublishedOneInItsClassifications)
{
    server.setDocument(QStringLiteral("gallery_templates"),
                       Json::array({{{"id", "a"}, {"title", "Shelf"}, {"classifications", {"c1"}}, {"customized", 1}, {"features", "goods,asset"}},
                                    {{"id", "b"}, {"title", "Box"}, {"classifications", {{{"id", "c1"}}}}, {"customized", 0}},
                                    {{"id", "c"}, {"title", "Hidden shelf"}, {"classifications", {"c1"}}, {"visibility", "PRIVATE"}},
                                    {{"id", "d"}, {"title", "Jar"}, {"classifications", {"c2"}}, {"customized", 1}, {"features", {"goods"}}}}));
    const QString origin = server.origin();
    const auto ids = [&](const QString &query) {
        std::vector<std::string> found;
        const Json answer = fetch(QStringLiteral("GET"), origin + "/api/v1/template/query?" + query).json();
        for (const Json &item : answer["data"]["list"])
            found.push_back(item["id"]);
        return found;
    };
    // The entry "c" is private and appears in no row, although its title and classification would
    // match. The others show that both stored forms work: classifications as ids or as objects
    // with an id, features as a comma-separated text or as a list. With two a page, "a" and "b"
    // fill the first page and "d" is left for the second.
    const std::vector<std::pair<QString, std::vector<std::string>>> cases = {
        {"pn=1&ps=20", {"a", "b", "d"}},
        {"pn=1&ps=20&classifications=c1", {"a", "b"}},
        {"pn=1&ps=20&kw=SHELF", {"a"}},
        {"pn=1&ps=20&customized=1", {"a", "d"}},
        {"pn=1&ps=20&customized=1&feature=goods", {"a", "d"}},
        {"pn=1&ps=20&feature=asset", {"a"}},
        {"pn=2&ps=2", {"d"}},
    };
    for (const auto &[query, expected] : cases)
        EXPECT_EQ(ids(query), expected) << query.toStdString();

    // The right to publish is an entry in the user's own access list that names the path of the
    // endpoint.
    server.addUser(QStringLiteral("u1"), {{"access", {{"backend", {{{"path", "/api/v1/template/publish"}}}}}}});
    const QList<QPair<QByteArray, QByteArray>> ann = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    const QByteArray body = R"({"title":"Label","classifications":["c2"],"tag_list":["asset"]})";
    // Without a token the request must fail, and the lists below would show an extra entry if it
    // had been stored all the same.
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/template/publish", body).json()["err"] != 0, true);
    const Json published = fetch(QStringLiteral("POST"), origin + "/api/v1/template/publish", body, ann).json();
    ASSERT_EQ(published["err"], 0);
    const std::string id = published["data"]["id"];
    // A newly published template is listed after the existing ones. Its tag_list is what the
    // feature filter finds on the next line.
    EXPECT_EQ(ids(QStringLiteral("pn=1&ps=20&classifications=c2")), (std::vector<std::string>{"d", id}));
    EXPECT_EQ(ids(QStringLiteral("pn=1&ps=20&feature=asset")), (std::vector<std::string>{"a", id}));
    // Publishing with its id replaces it.
    fetch(QStringLiteral("POST"), origin + "/api/v1/template/publish",
          QByteArray::fromStdString(Json{{"id", id}, {"title", "Label 2"}, {"classifications", {"c1"}}}.dump()), ann);
    // The replacement changes the classification from c2 to c1, so the id leaves one list and
    // joins the other. If publishing had added a second entry, the old one would still be found
    // under c2.
    EXPECT_EQ(ids(QStringLiteral("pn=1&ps=20&classifications=c2")), std::vector<std::string>{"d"});
    EXPECT_EQ(ids(QStringLiteral("pn=1&ps=20&classifications=c1")), (std::vector<std::string>{"a", "b", id}));
}

TEST_F(ApiServerTest, PublishingNeedsTheRightAndReplacesOnlyTheUsersOwnTemplates)
{
    // This template records no owner, so nobody counts as the user it belongs to, and bob's
    // attempt on it below is refused.
    server.setDocument(QStringLiteral("gallery_templates"), Json::array({{{"id", "a"}, {"title", "Shelf"}}}));
    const Json right = {{"access", {{"backend", {{{"path", "/api/v1/template/publish"}}}}}}};
    server.addUser(QStringLiteral("ann"), right);
    server.addUser(QStringLiteral("bob"), right);
    // The path followed by a slash is another right, as the app reads it.
    server.addUser(QStringLiteral("eve"), {{"access", {{"backend", {{{"path", "/api/v1/template/publish/"}}}}}}});
    const auto publish = [&](const char *user, const Json &body) {
        // A new token is issued at each call, so no publishing attempt depends on an earlier
        // session.
        const QList<QPair<QByteArray, QByteArray>> token = {{"Authorization", server.issueToken(QString::fromLatin1(user)).toUtf8()}};
        return fetch(QStringLiteral("POST"), server.origin() + "/api/v1/template/publish", QByteArray::fromStdString(body.dump()), token);
    };
    const Answer ann = publish("ann", {{"title", "Ann's"}});
    ASSERT_EQ(ann.json()["err"], 0);
    const std::string id = ann.json()["data"]["id"];

    struct Case {
        const char *user;
        Json body;
    };
    // Eve lacks the exact right. Bob has it, but names first a template of ann's and then the one
    // without an owner, so the right alone does not allow replacing.
    const Case refused[] = {
        {"eve", {{"title", "Eve's"}}},
        {"bob", {{"id", id}, {"title", "Bob's now"}}},
        {"bob", {{"id", "a"}, {"title", "Bob's sample"}}},
    };
    for (const Case &c : refused) {
        const Answer answer = publish(c.user, c.body);
        // The status is 403 and not 401, because the user is known and only the permission is
        // missing.
        EXPECT_EQ(answer.status, 403) << c.user << ' ' << c.body.dump();
        EXPECT_EQ(answer.json()["code"], "NO_PERMISSION");
    }
    EXPECT_EQ(publish("ann", {{"id", id}, {"title", "Ann's again"}}).json()["err"], 0);
    // Read from the store and not from an answer: two entries show that the refused attempts added
    // nothing, and the titles show that they changed nothing. The publisher is recorded in cuid.
    const Json gallery = *server.document(QStringLiteral("gallery_templates"));
    ASSERT_EQ(gallery.size(), 2u);
    EXPECT_EQ(gallery[0]["title"], "Shelf");
    EXPECT_EQ(gallery[1]["title"], "Ann's again");
    EXPECT_EQ(gallery[1]["cuid"], "ann");
}

TEST_F(ApiServerTest, AQrTicketSignsInOnceAndOnlyWhileItWaits)
{
    server.addUser(QStringLiteral("ann"));
    // The answer's data is the ticket itself, a plain string.
    const QString ticket = QString::fromStdString(fetch(QStringLiteral("GET"), server.origin() + "/api/v1/auth/qrcode/generate").json()["data"]);
    const auto check = [&] {
        return fetch(QStringLiteral("GET"), server.origin() + "/api/v1/auth/qrcode/check?qrcode=" + ticket).json()["data"];
    };
    EXPECT_EQ(check()["state"], "WAITING");
    // The confirmation is made on the server object, for the account that the ticket shall sign
    // in.
    ASSERT_TRUE(confirmQrTicket(server, ticket, QStringLiteral("ann")));
    // The answer is kept because this first check after the confirmation is the one that hands
    // over the token; checking again would not return it.
    const Json confirmed = check();
    EXPECT_EQ(confirmed["state"], "CONFIRMED");
    const QString token = QString::fromStdString(confirmed["login_info"]["token"]);
    EXPECT_EQ(server.userOfToken(token), QStringLiteral("ann"));
    // Whoever checks the ticket again, or confirms it again, gets no token.
    for (int again = 0; again < 2; ++again) {
        const Json later = check();
        EXPECT_EQ(later["state"], "EXPIRED");
        EXPECT_FALSE(later.contains("login_info"));
    }
    // A spent ticket cannot be confirmed again, and the check after this makes sure that the
    // refused attempt has not produced a new token.
    EXPECT_FALSE(confirmQrTicket(server, ticket, QStringLiteral("ann")));
    EXPECT_FALSE(check().contains("login_info"));
}

TEST_F(ApiServerTest, KeepsEachUsersArtifactsNewestFirst)
{
    server.addUser(QStringLiteral("u1"));
    server.addUser(QStringLiteral("u2"));
    const QList<QPair<QByteArray, QByteArray>> ann = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    const QList<QPair<QByteArray, QByteArray>> bob = {{"Authorization", server.issueToken(QStringLiteral("u2")).toUtf8()}};
    const QString origin = server.origin();
    const auto modify = [&](const Json &body, const QList<QPair<QByteArray, QByteArray>> &who) {
        return fetch(QStringLiteral("POST"), origin + "/api/v1/artifacts/modify", QByteArray::fromStdString(body.dump()),
                     who).json();
    };
    const auto names = [&](const QString &type, const QList<QPair<QByteArray, QByteArray>> &who) {
        std::vector<std::string> found;
        const Json answer = fetch(QStringLiteral("GET"), origin + "/api/v1/artifacts/list?type=" + type, {}, who).json();
        // Here data is the list itself, while the template endpoints wrap theirs in data.list.
        for (const Json &item : answer["data"])
            found.push_back(item["name"]);
        return found;
    };
    const Json first = modify({{"link", "http://x/a.png"}, {"type", "USER_MATERIAL"}, {"name", "a.png"}}, ann)["data"];
    EXPECT_EQ(first["link"], "http://x/a.png");
    EXPECT_EQ(first["type"], "USER_MATERIAL");
    EXPECT_FALSE(first["id"].get<std::string>().empty());
    const Json second = modify({{"link", "http://x/b.png"}, {"type", "USER_MATERIAL"}, {"name", "b.png"}}, ann)["data"];
    // An entry of another type and one of another user, so the lists below have something to leave
    // out.
    modify({{"link", "http://x/c.png"}, {"type", "OTHER"}, {"name", "c.png"}}, ann);
    modify({{"link", "http://x/d.png"}, {"type", "USER_MATERIAL"}, {"name", "d.png"}}, bob);
    EXPECT_EQ(names(QStringLiteral("USER_MATERIAL"), ann), (std::vector<std::string>{"b.png", "a.png"}));
    EXPECT_EQ(names(QStringLiteral("USER_MATERIAL"), bob), std::vector<std::string>{"d.png"});
    // A link is required; without one nothing is stored, as the later lists show.
    EXPECT_EQ(modify({{"type", "USER_MATERIAL"}, {"name", "no link"}}, ann)["err"], 1);
    EXPECT_EQ(fetch(QStringLiteral("GET"), origin + "/api/v1/artifacts/list?type=USER_MATERIAL").status, 401);

    // Another user's ids and unknown ids change nothing.
    const QByteArray remove = QByteArray::fromStdString(Json{{"ids", {first["id"], "nope"}}}.dump());
    // The answer is true even though nothing was removed, so the list has to be read to see that
    // Ann's entry is still there.
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/artifacts/remove", remove, bob).json()["data"], true);
    EXPECT_EQ(names(QStringLiteral("USER_MATERIAL"), ann).size(), 2u);
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/artifacts/remove", remove, ann).json()["data"], true);
    EXPECT_EQ(names(QStringLiteral("USER_MATERIAL"), ann), std::vector<std::string>{"b.png"});
    EXPECT_EQ(fetch(QStringLiteral("POST"), origin + "/api/v1/artifacts/remove", R"({"ids":"x"})", ann).json()["err"], 1);
    EXPECT_EQ(second["name"], "b.png");
}


TEST_F(ApiServerTest, BannersCoversAndNewAvatarsAreDrawingsTheServerServes)
{
    // Fetches the address just as the server gave it, so a wrong host or path in an answer fails
    // here as well as a missing picture.
    const auto servesDrawing = [this](const std::string &address) {
        const Answer picture = fetch(QStringLiteral("GET"), QString::fromStdString(address));
        return picture.status == 200 && picture.body.contains("<svg");
    };
    const auto banners = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/banner/show?position=HOME").json()["data"];
    // Without this check an empty list would let the loop pass without looking at a single
    // picture.
    ASSERT_FALSE(banners.empty());
    for (const auto &banner : banners)
        EXPECT_TRUE(servesDrawing(banner["assets"].get<std::string>())) << banner.dump();
    // No gallery was stored by this test, so these are the templates the server brings itself.
    const auto gallery = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/template/query?pn=1&ps=20").json()["data"];
    const auto &covers = gallery["list"];
    ASSERT_FALSE(covers.empty()) << gallery.dump();
    for (const auto &entry : covers)
        EXPECT_TRUE(servesDrawing(entry["cover"].get<std::string>())) << entry.dump();
    const auto signedIn = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/auth/code-login",
                                R"({"username":"new@example.com","type":"LOGIN_VERIFY_CODE","code":"123456"})").json();
    ASSERT_EQ(signedIn["err"], 0) << signedIn.dump();
    EXPECT_TRUE(servesDrawing(signedIn["data"]["user"]["profile"]["avatar"].get<std::string>())) << signedIn.dump();
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/pictures/nothing.svg").status, 404);
    // The encoded dots lead out of the picture path towards the database, which must not be served
    // from there.
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/pictures/%2E%2E/api.db").status, 404);
}

TEST_F(ApiServerTest, ACodeSignInBindsTheAddressTheCodeWentToUnlessTheAccountHasOne)
{
    // This account already has an address, so it is the case where signing in must not overwrite
    // it.
    server.addUser(QStringLiteral("kept@example.com"), {{"email", "old@example.com"}});
    const struct {
        // key is the field of the answer in which the address is expected, and bound is its
        // expected value. A region is compared only where one is given, as for the phone number.
        std::string category, username, key, bound, region;
    } cases[] = {
        {"EMAIL", "new@example.com", "email", "new@example.com", ""},
        {"PHONE", "13812345678", "pnumber", "13812345678", "+86"},
        {"EMAIL", "kept@example.com", "email", "old@example.com", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.username);
        const Json body = {{"category", c.category}, {"username", c.username}, {"type", "LOGIN_VERIFY_CODE"},
                           {"code", "123456"}, {"region", "+86"}};
        const Json signedIn = fetch(QStringLiteral("POST"), server.origin() + "/api/v1/auth/code-login",
                                    QByteArray::fromStdString(body.dump()))
                                  .json();
        ASSERT_EQ(signedIn["err"], 0) << signedIn.dump();
        // The bound address is compared in three answers: the sign-in, the settings and the
        // inspect. The last two come from later requests, so the binding must have been stored and
        // not just echoed.
        EXPECT_EQ(signedIn["data"]["user"][c.key], c.bound);
        const QList<QPair<QByteArray, QByteArray>> token{
            {"Authorization", QByteArray::fromStdString(signedIn["data"]["token"].get<std::string>())}};
        const Json setting =
            fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/query-user-setting", {}, token).json();
        EXPECT_EQ(setting["data"][c.key], c.bound) << setting.dump();
        const Json inspected = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/inspect", {}, token).json();
        EXPECT_EQ(inspected["data"][c.key], c.bound) << inspected.dump();
        if (!c.region.empty()) {
            EXPECT_EQ(inspected["data"]["pregion"], c.region);
        }
    }
}

TEST_F(ApiServerTest, BannersSpeakTheLanguageTheApplicationAsksIn)
{
    const struct {
        // title is compared in full with the banner's text, while drawn is the part of it that
        // must be found inside the picture.
        QByteArray locale;
        std::string title;
        QByteArray drawn;
    } cases[] = {
        {"ja_JP", "ラベルテンプレート どの棚にも", "ラベルテンプレート"},
        {"ru_RU", "Шаблоны этикеток для каждой полки", "Шаблоны этикеток"},
        {"en_US", "Label templates for every shelf", "Label templates"},
        // A language the server has no words for, or none asked: English.
        {"xx_YY", "Label templates for every shelf", "Label templates"},
        {"", "Label templates for every shelf", "Label templates"},
    };
    for (const auto &c : cases) {
        const QList<QPair<QByteArray, QByteArray>> headers{{"x-locale", c.locale}};
        const auto banners =
            fetch(QStringLiteral("GET"), server.origin() + "/api/v1/banner/show?position=HOME", {}, headers).json()["data"];
        ASSERT_EQ(banners.size(), 2u) << c.locale.constData();
        EXPECT_EQ(banners[0]["title"], c.title) << c.locale.constData();
        // The picture is fetched without the locale header, as an image view would do, so its
        // address alone has to decide the language.
        const Answer picture = fetch(QStringLiteral("GET"), QString::fromStdString(banners[0]["assets"].get<std::string>()));
        EXPECT_TRUE(picture.body.contains(c.drawn)) << c.locale.constData();
        // Double braces would be a placeholder in the drawing that was left without its text.
        EXPECT_FALSE(picture.body.contains("{{")) << c.locale.constData();
    }
    // Each language its own address, so a picture kept of one language never stands for another.
    const auto addressIn = [this](const QByteArray &locale) {
        const QList<QPair<QByteArray, QByteArray>> headers{{"x-locale", locale}};
        // Takes the second banner, so the check on separate addresses does not rest on the one
        // whose picture was examined above.
        return fetch(QStringLiteral("GET"), server.origin() + "/api/v1/banner/show?position=HOME", {}, headers)
            .json()["data"][1]["assets"];
    };
    EXPECT_NE(addressIn("de_DE"), addressIn("en_US"));
}

TEST_F(ApiServerTest, ACopyTakesTheUsersOwnTemplatesAndTheBuiltInGalleryUnderTheTitleAsked)
{
    server.addUser(QStringLiteral("u1"));
    const QList<QPair<QByteArray, QByteArray>> ann = {{"Authorization", server.issueToken(QStringLiteral("u1")).toUtf8()}};
    const QString origin = server.origin();
    // Private to the user, which must not keep the user from copying it.
    const std::string own = fetch(QStringLiteral("POST"), origin + "/api/v1/template/modify",
                                  R"({"title":"Shelf","visibility":"PRIVATE"})", ann).json()["data"]["id"];
    const auto copy = [&](const Json &body) {
        return fetch(QStringLiteral("POST"), origin + "/api/v1/template/copy", QByteArray::fromStdString(body.dump()), ann).json();
    };
    const Json ownCopy = copy({{"id", own}, {"title", "Shelf-Copy"}});
    ASSERT_EQ(ownCopy["err"], 0) << ownCopy.dump();
    EXPECT_EQ(ownCopy["data"]["title"], "Shelf-Copy");
    // A copy has its own id, so a later change to it leaves the original as it was.
    EXPECT_NE(ownCopy["data"]["id"], own);

    // No title is asked for, so the copy keeps that of the gallery entry. It is private to the
    // user, whatever the original was.
    const Json sample = copy({{"id", "gallery-1"}});
    ASSERT_EQ(sample["err"], 0) << sample.dump();
    EXPECT_EQ(sample["data"]["title"], "Bread price tag");
    EXPECT_EQ(sample["data"]["visibility"], "PRIVATE");
    // The copy's link must lead to content that can really be fetched, here without a token.
    EXPECT_EQ(fetch(QStringLiteral("GET"), QString::fromStdString(sample["data"]["link"].get<std::string>())).status, 200);

    EXPECT_NE(copy({{"id", "no-such-template"}})["err"], 0);
    const Json mine = fetch(QStringLiteral("GET"), origin + "/api/v1/template/myself?pn=1&ps=20", {}, ann).json()["data"];
    // The original and its copy and the copy from the gallery make three; the failed copy added
    // nothing.
    EXPECT_EQ(mine["total_row"], 3) << mine.dump();
}

} // namespace
