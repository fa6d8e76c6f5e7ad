#include "api_server/api_server.h"
#include "api_server/api_test_client.h"
#include "api_server/sheet_reader.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace api_test;

QByteArray fixture(const QString &name)
{
    QFile file(QDir(qEnvironmentVariable("TAGWELL_FIXTURES")).filePath(QStringLiteral("data_source/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

Json texts(std::initializer_list<const char *> cells)
{
    Json row = Json::array();
    for (const char *cell : cells)
        row.push_back(cell);
    return row;
}

// The workbook that write_test_workbook writes; a program of its own, since its writer's zip code and the
// server's clash when linked into one.
QByteArray writtenWorkbook(const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("goods.xlsx"));
    EXPECT_EQ(QProcess::execute(QStringLiteral(TAGWELL_WRITE_TEST_WORKBOOK), {path}), 0);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class DataSourceServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.addUser(QStringLiteral("u1"));
        token = server.issueToken(QStringLiteral("u1")).toUtf8();
    }

    Json get(const QString &pathAndQuery)
    {
        return fetch(QStringLiteral("GET"), server.origin() + pathAndQuery, {}, {{"Authorization", token}}).json();
    }
    Json post(const QString &path, const Json &body)
    {
        return fetch(QStringLiteral("POST"), server.origin() + path, QByteArray::fromStdString(body.dump()),
                     {{"Authorization", token}})
            .json();
    }
    Json storedDocuments() const { return server.document(QStringLiteral("documents:u1")).value_or(Json::array()); }

    QTemporaryDir dir;
    ApiServer server{dir.path()};
    QByteArray token;
};

using ReadExcelServerTest = DataSourceServerTest;

TEST_F(DataSourceServerTest, ListsTheUsersDocumentsNewestFirstByAPartOfTheirName)
{
    server.setDocument(QStringLiteral("documents:u1"),
                       Json::array({{{"id", "a"}, {"name", "Goods.xlsx"}, {"type", "EXCEL"}},
                                    {{"id", "b"}, {"name", "shop"}, {"type", "MYSQL"}},
                                    {{"id", "c"}, {"name", "old goods.csv"}, {"type", "CSV"}}}));
    server.setDocument(QStringLiteral("documents:u2"), Json::array({{{"id", "z"}, {"name", "goods of u2"}}}));

    const auto ids = [](const Json &answer) {
        std::vector<std::string> list;
        for (const Json &document : answer["data"])
            list.push_back(document["id"].get<std::string>());
        return list;
    };
    EXPECT_EQ(ids(get(QStringLiteral("/api/v1/document/list?name="))), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(ids(get(QStringLiteral("/api/v1/document/list?name=GOODS"))), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(get(QStringLiteral("/api/v1/document/list?name=none"))["data"], Json::array());
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/api/v1/document/list").status, 401);
}

TEST_F(DataSourceServerTest, RegistersAndChangesAConnectionButNeverStoresItsPassword)
{
    const Json shop = {{"type", "POSTGRES"},  {"name", "shop"},       {"link", "127.0.0.1"},
                       {"db_port", "5432"},   {"db_username", "ann"}, {"db_name", "sales"},
                       {"db_tables", ""},     {"id", nullptr},        {"db_password", "secret"}};
    EXPECT_EQ(get(QStringLiteral("/api/v1/datasource/check-name?name=shop"))["err"], 0);

    const Json created = post(QStringLiteral("/api/v1/datasource/modify"), shop);
    ASSERT_EQ(created["err"], 0) << created.dump();
    const std::string id = created["data"]["id"];
    EXPECT_EQ(created["data"]["db_name"], "sales");
    EXPECT_EQ(storedDocuments().dump().find("secret"), std::string::npos) << storedDocuments().dump();

    EXPECT_EQ(get(QStringLiteral("/api/v1/datasource/check-name?name=shop"))["code"], "NAME_REPEAT");
    EXPECT_EQ(get(QStringLiteral("/api/v1/datasource/check-name?name=shop&id=") + QString::fromStdString(id))["err"], 0);
    // A data file may bear a connection's name.
    server.setDocument(QStringLiteral("documents:u1"),
                       [&] { Json list = storedDocuments(); list.push_back({{"id", "f"}, {"name", "goods"}, {"type", "CSV"}}); return list; }());
    EXPECT_EQ(get(QStringLiteral("/api/v1/datasource/check-name?name=goods"))["err"], 0);
    EXPECT_EQ(post(QStringLiteral("/api/v1/datasource/modify"), shop)["code"], "NAME_REPEAT");

    Json edited = shop;
    edited["id"] = id;
    edited["db_tables"] = "orders";
    const Json changed = post(QStringLiteral("/api/v1/datasource/modify"), edited);
    EXPECT_EQ(changed["data"]["id"], id);
    EXPECT_EQ(changed["data"]["db_tables"], "orders");
    EXPECT_EQ(storedDocuments().size(), 2u);

    server.setDocument(QStringLiteral("document_limit:u1"), 2);
    Json another = shop;
    another["name"] = "warehouse";
    EXPECT_EQ(post(QStringLiteral("/api/v1/datasource/modify"), another)["code"], "DOCUMENT_COUNT_LIMIT");
    // An edit takes no new slot.
    EXPECT_EQ(post(QStringLiteral("/api/v1/datasource/modify"), edited)["err"], 0);
    EXPECT_EQ(post(QStringLiteral("/api/v1/datasource/modify"), Json{{"type", "CSV"}, {"name", "x"}})["code"], "PARAM_ERROR");
}

TEST_F(ReadExcelServerTest, ReadsEveryUploadedKindBackCellByCell)
{
    const QByteArray workbook = writtenWorkbook(dir.path());
    struct Case {
        const char *name;
        QByteArray content;
        Json sheet;
        Json encoding;
        Json sheets;
        Json head;
        Json data;
    };
    const Case cases[] = {
        {"goods_gbk.csv", fixture(QStringLiteral("goods_gbk.csv")), nullptr, "gbk", texts({"goods_gbk"}),
         texts({"商品名称", "条码", "价格"}),
         Json::array({texts({"苹果", "6901234567890", "3.5"}), texts({"香蕉", "6909876543210", "2"})})},
        {"goods_utf8_bom.csv", fixture(QStringLiteral("goods_utf8_bom.csv")), nullptr, "utf-8",
         texts({"goods_utf8_bom"}), texts({"name", "note", "price"}),
         Json::array({texts({"Milk, whole", "line one\nline two", "1.25"}), texts({"Say \"hi\"", "", "3"}),
                      texts({"Café", "plain", ""})})},
        {"goods.xls", fixture(QStringLiteral("goods.xls")), nullptr, nullptr, texts({"Goods", "Stock"}),
         texts({"Name", "Price", "Date"}),
         Json::array({texts({"Tea", "12.5", "2024-03-01"}), texts({"Jasmine 茉莉", "7", ""})})},
        {"goods.xls", fixture(QStringLiteral("goods.xls")), "Stock", nullptr, texts({"Goods", "Stock"}),
         texts({"Item", "Count"}), Json::array({texts({"Cup", "40"})})},
        {"goods.xlsx", workbook, nullptr, "utf-8", texts({"Goods", "库存"}), texts({"Name", "Price", "Date", "Fresh"}),
         Json::array({texts({"咖啡 Café", "3.5", "2024-03-01", "TRUE"}), texts({"Tea", "", "2023-12-31", "FALSE"}),
                      texts({"Tea", "1234567.25", "", ""})})},
        {"goods.xlsx", workbook, "库存", nullptr, texts({"Goods", "库存"}), texts({"Item", "Count"}),
         Json::array({texts({"Cup", "40"})})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.sheet.dump());
        const QString url = upload(server, c.name, c.content);
        const Json answer =
            post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}, {"sheet", c.sheet}, {"encoding", c.encoding}});
        ASSERT_EQ(answer["err"], 0) << answer.dump();
        EXPECT_EQ(answer["data"]["sheets"], c.sheets);
        EXPECT_EQ(answer["data"]["head"], c.head);
        EXPECT_EQ(answer["data"]["data"], c.data);
    }
}

TEST_F(ReadExcelServerTest, RefusesACsvWhoseQuoteIsNeverClosedNamingTheLineWhereItOpens)
{
    struct Case {
        const char *content;
        const char *line;
    };
    const Case cases[] = {
        {"name,note\n\"Milk,whole\nTea,green\nCup,40\n", "line 2"},
        // Closed quotes across line breaks count every line they span.
        {"name,note\r\n\"a\r\nb\",1\r\nTea,\"green\n", "line 4"},
        {"\"", "line 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        const QString url = upload(server, "goods.csv", QByteArray(c.content));
        const Json answer = post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}});
        EXPECT_EQ(answer["err"], 1);
        EXPECT_EQ(answer["msg"], std::string("the quote opened on ") + c.line + " is never closed");
    }
    // A quote closed on the last line still reads.
    const QString url = upload(server, "goods.csv", QByteArray("name\n\"a\nb\""));
    const Json answer = post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}});
    ASSERT_EQ(answer["err"], 0) << answer.dump();
    EXPECT_EQ(answer["data"]["data"], Json::array({texts({"a\nb"})}));
}

TEST_F(ReadExcelServerTest, TakesTheCharacterSetAndNameOfTheRegisteredDocument)
{
    const QString url = upload(server, "upload.csv", fixture(QStringLiteral("goods_gbk.csv")));
    server.setDocument(QStringLiteral("documents:u1"),
                       Json::array({{{"id", "d"}, {"name", "商品.csv"}, {"link", url.toStdString()}, {"encoding", "gbk"}}}));
    const Json answer = post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}, {"sheet", nullptr}});
    EXPECT_EQ(answer["data"]["sheets"], texts({"商品"}));
    EXPECT_EQ(answer["data"]["head"][0], "商品名称");

    // GBK bytes are no UTF-8, and a sheet that is not there is not the first one.
    const Json wrongSet =
        post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}, {"encoding", "utf-8"}});
    EXPECT_EQ(wrongSet["code"], "READ_ERROR");
    const Json noSheet =
        post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}, {"sheet", "Other"}});
    EXPECT_EQ(noSheet["code"], "READ_ERROR");
}

TEST_F(ReadExcelServerTest, RefusesEveryUrlItDidNotStoreWithoutFetchingIt)
{
    QTemporaryDir elsewhereDir;
    ApiServer elsewhere(elsewhereDir.path());
    ASSERT_TRUE(elsewhere.start());
    const QString foreign = upload(elsewhere, "goods.csv", fixture(QStringLiteral("goods_utf8_bom.csv")));
    elsewhere.clearRequests();
    const QString stored = upload(server, "goods.csv", fixture(QStringLiteral("goods_utf8_bom.csv")));
    const QString storedKey = stored.section(QLatin1Char('/'), -3);
    const QString presignedOnly = QString::fromStdString(
        fetch(QStringLiteral("POST"), server.origin() + "/api/v1/oss/presigned", R"({"filename":"never.csv"})",
              {{"Authorization", token}})
            .json()["data"]["key"]
            .get<std::string>());

    const QString refused[] = {
        foreign,
        QDir(dir.path()).filePath(QStringLiteral("objects/tagwell/") + storedKey),
        QStringLiteral("file://") + QDir(dir.path()).filePath(QStringLiteral("objects/tagwell/") + storedKey),
        server.origin() + "/oss/tagwell/uploads/../../../api.db",
        server.origin() + "/oss/tagwell/" + presignedOnly,
        stored + "?x=1",
        QString(),
    };
    for (const QString &url : refused) {
        SCOPED_TRACE(url.toStdString());
        const Json answer = post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", url.toStdString()}});
        EXPECT_EQ(answer["code"], "FILE_NOT_FOUND");
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(post(QStringLiteral("/api/v1/goods/read-excel"), {{"url", stored.toStdString()}})["err"], 0);
}

TEST_F(ReadExcelServerTest, RefusesFilesThatHoldNoSheet)
{
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator(72).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    noise[0] = 'x'; // neither a zip nor a compound document
    struct Case {
        const char *name;
        QByteArray content;
        const char *encoding;
        const char *why;
    };
    const Case cases[] = {
        {"goods.xls", noise, nullptr, "goods.xls is no workbook"},
        {"goods.xlsx", noise, "utf-8", "goods.xlsx is no workbook"},
        // Every byte is a character in Latin-1, so only the control characters give the noise away.
        {"goods.csv", noise, "iso-8859-1", "bytes that are not text"},
        {"far_column.xlsx", fixture(QStringLiteral("far_column.xlsx")), nullptr, "past its last column"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString url = upload(server, c.name, c.content);
        server.setDocument(QStringLiteral("documents:u1"),
                           Json::array({{{"id", "d"}, {"name", c.name}, {"link", url.toStdString()}}}));
        const Json answer = post(QStringLiteral("/api/v1/goods/read-excel"),
                                 {{"url", url.toStdString()}, {"encoding", c.encoding ? Json(c.encoding) : Json()}});
        EXPECT_EQ(answer["code"], "READ_ERROR") << answer.dump();
        EXPECT_NE(answer["msg"].get<std::string>().find(c.why), std::string::npos) << answer.dump();
    }
}

TEST(SheetReader, AnXlsWorkbookBeyondItsReadersMemorySaysSo)
{
    // The library reserves a sheet's whole rectangle, 65,536 x 256 cells here, when it opens the file.
    const QString file = QDir(qEnvironmentVariable("TAGWELL_FIXTURES")).filePath(QStringLiteral("data_source/full_sheet.xls"));
    EXPECT_EQ(readSheetFile(file, {}, {}, QStringLiteral("full_sheet.xls")).error,
              "the sheet is too large: it declares 65536 x 256 cells, more than 2000000");
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer ends the reader on an allocation it cannot make";
#endif
    BoundedChild::Limits small = xlsReaderLimits();
    small.memoryBytes = 64LL << 20;
    EXPECT_EQ(readSheetFile(file, {}, {}, QStringLiteral("full_sheet.xls"), small).error,
              "the workbook needs more than 64 MB of memory to read");
}

TEST_F(ReadExcelServerTest, ReadsALargeSheetWhileItAnswersOtherClients)
{
    QByteArray csv = "name,code,price\n";
    for (int row = 0; row < 50000; ++row)
        csv += "item " + QByteArray::number(row) + ",69" + QByteArray::number(1000000 + row) + ",3.5\n";
    const QString url = upload(server, "large.csv", csv);

    QNetworkAccessManager manager;
    QNetworkRequest readRequest(QUrl(server.origin() + "/api/v1/goods/read-excel"));
    readRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    readRequest.setRawHeader("Authorization", token);
    QStringList finished;
    QNetworkReply *read = manager.post(readRequest, QByteArray::fromStdString(Json{{"url", url.toStdString()}}.dump()));
    QObject::connect(read, &QNetworkReply::finished, [&] { finished << "read"; });
    // Asked once the read has begun: the read is recorded before it starts.
    ASSERT_TRUE(waitUntil([&] { return !server.requests(QStringLiteral("/api/v1/goods/read-excel")).isEmpty(); }));
    QNetworkReply *other = manager.get(QNetworkRequest(QUrl(server.origin() + "/api/v1/locale/list")));
    QObject::connect(other, &QNetworkReply::finished, [&] { finished << "other"; });
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }, 60000));
    EXPECT_EQ(finished, QStringList({"other", "read"}));
    const Json answer = Json::parse(read->readAll().toStdString(), nullptr, false);
    ASSERT_EQ(answer["err"], 0) << answer.dump().substr(0, 300);
    EXPECT_EQ(answer["data"]["data"].size(), 50000u);
    EXPECT_EQ(answer["data"]["data"][49999], texts({"item 49999", "691049999", "3.5"}));
}

} // namespace
