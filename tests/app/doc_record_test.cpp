#include "app/bean/doc_bean.h"
#include "app/bean/doc_count_bean.h"
#include "app/bean/doc_page_bean.h"
#include "app/net/net_json_extension.h"
#include "app/utils/file_util.h"
#include "json_input/json_input.h"
#include "kesql/data_source_bean.h"
#include "kesql/sql_connection_bean.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

QStringList keysOf(const Json &json)
{
    QStringList keys;
    for (const auto &item : json.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

} // namespace

TEST(DocRecordKind, ByExtensionIgnoringLetterCase)
{
    struct Case {
        const char *path;
        FileDocType kind;
        bool isDoc;
    };
    const Case cases[] = {
        {"/a/report.XLSX", FileDocType::excel, true},
        {"/a/report.Xlsx", FileDocType::excel, true}, // mixed case names a spreadsheet as well
        {"/a/notes.Txt", FileDocType::txt, true},
        {"/a/slides.PpSx", FileDocType::ppt, true},
        {"/a/letter.docx", FileDocType::word, true},
        {"/a/scan.pdf", FileDocType::pdf, true},
        {"/a/rows.csv", FileDocType::csv, true},
        {"/a/image.png", FileDocType::other, false},
        {"/a.b/noext", FileDocType::other, false},
        {"/a/.hidden", FileDocType::other, false},
    };
    for (const Case &c : cases) {
        const QString extension = FileUtil::fileExtensionName(c.path);
        EXPECT_EQ(FileUtil::docType(extension), c.kind) << c.path;
        EXPECT_EQ(FileUtil::isDoc(c.path), c.isDoc) << c.path;
        EXPECT_EQ(FileUtil::isNotDoc(c.path), !c.isDoc) << c.path;
        EXPECT_EQ(FileUtil::isExcel(c.path), c.kind == FileDocType::excel) << c.path;
        EXPECT_EQ(FileUtil::isTxt(c.path), c.kind == FileDocType::txt) << c.path;
        EXPECT_EQ(FileUtil::isPpt(extension), c.kind == FileDocType::ppt) << c.path;
    }
    // A given extension wins over the path's own.
    EXPECT_TRUE(FileUtil::isCsv("/a/download", "CSV"));
    EXPECT_FALSE(FileUtil::isPdf("/a/scan.pdf", "xlsx"));
    EXPECT_EQ(FileUtil::docExtensions().size(), 4 + 2 + 4 + 20 + 2 + 2);
    EXPECT_EQ(FileUtil::docExtensions().first(), "doc");
    EXPECT_EQ(FileUtil::docExtensions().last(), "CSV");
}

TEST(DocRecord, KindAndIconsFollowTheSqlTypeElseTheExtension)
{
    struct Case {
        const char *json;
        FileDocType kind;
        const char *cover;
        const char *coverSmall;
        bool isSQL;
    };
    const Case cases[] = {
        {R"({"type":"POSTGRES","extension":"xlsx"})", FileDocType::postgres_sql, "icon_postgres.png",
         "icon_postgres_small.png", true},
        {R"({"type":"","extension":"csv"})", FileDocType::csv, "icon_csv.png", "icon_csv_small.png", false},
        {R"({"type":"mysql","extension":"pdf"})", FileDocType::pdf, "icon_pdf.png", "icon_pdf_small.png", false},
        {R"({"type":"mysql"})", FileDocType::other, "", "", false},
        {R"({"type":"SQL_SERVER"})", FileDocType::sql_server, "icon_sql_server.png", "icon_sql_server_small.png",
         true},
        {R"({"type":"SQLITE"})", FileDocType::sqlite3, "icon_sqlite.png", "icon_sqlite_small.png", true},
        {R"({"type":"ORACLE"})", FileDocType::oracle, "icon_oracle.png", "icon_oracle_small.png", true},
        {R"({"type":"MYSQL","cover":"x.png"})", FileDocType::my_sql, "icon_my_sql.png", "icon_my_sql_small.png",
         true},
        {R"({"extension":"Xlsx"})", FileDocType::excel, "icon_excel.png", "icon_excel_small.png", false},
        {R"({"extension":"docx","cover":"kept.png"})", FileDocType::word, "", "", false},
    };
    for (const Case &c : cases) {
        const DocBean doc = DocBean::fromJson(Json::parse(c.json));
        EXPECT_EQ(doc.docType, c.kind) << c.json;
        EXPECT_EQ(doc.cover, c.cover) << c.json;
        EXPECT_EQ(doc.coverSmall, c.coverSmall) << c.json;
        EXPECT_EQ(doc.isSQL(), c.isSQL) << c.json;
    }
}

TEST(DocRecord, UploadedWordFileHasNoIcons)
{
    const DocBean doc({.name = "letter.docx", .extension = "docx", .bytes = QByteArray("PK"),
                       .docType = FileUtil::docType("docx")});
    EXPECT_EQ(doc.docType, FileDocType::word);
    EXPECT_TRUE(doc.cover.isEmpty());
    EXPECT_TRUE(doc.coverSmall.isEmpty());
    const DocBean sheet({.docType = FileDocType::excel});
    EXPECT_EQ(sheet.cover, "icon_excel.png");
}

TEST(DocRecord, WritesItsKeysInOrderWithoutPasswordBytesOrKind)
{
    DocBean doc({.id = "d1", .name = "Shop", .link = "db.local", .bytes = QByteArray("raw"), .type = "MYSQL",
                 .db_port = "3306", .db_username = "ann", .db_name = "stock", .db_tables = "goods",
                 .db_password = "secret", .cur_sheet_name = "goods", .all_sheets = {"goods", "prices"},
                 .docType = FileDocType::my_sql});
    doc.sz = 42;
    const Json json = doc.toJson();
    EXPECT_EQ(keysOf(json), QStringList({"id", "name", "link", "ctime", "extension", "encoding", "sz", "cover",
                                         "state", "type", "db_port", "db_username", "db_name", "db_tables",
                                         "cur_sheet_name", "all_sheets"}));
    const QString text = QString::fromStdString(json.dump());
    EXPECT_FALSE(text.contains("secret"));
    EXPECT_FALSE(text.contains("raw"));

    // Read back by a second reader, then by the record's own.
    const QJsonObject second = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(second["sz"].toInt(), 42);
    EXPECT_EQ(second["cover"].toString(), "icon_my_sql.png");
    EXPECT_EQ(second["all_sheets"].toVariant().toStringList(), QStringList({"goods", "prices"}));
    const DocBean back = DocBean::fromJson(json);
    EXPECT_EQ(back.docType, FileDocType::my_sql);
    EXPECT_EQ(back.db_tables, "goods");
    EXPECT_TRUE(back.db_password.isEmpty());
    EXPECT_FALSE(back.bytes.has_value());
}

TEST(DocRecord, PageAndQuotaReadTheirKeysAndRefuseNonObjectEntries)
{
    const DocPageBean page = DocPageBean::fromJson(
        Json::parse(R"({"page":"2","page_size":10,"total_row":11,"total_page":2,"list":[{"id":"a"}]})"));
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.total_page, 2);
    ASSERT_EQ(page.list.size(), 1);
    EXPECT_EQ(page.list[0].id, "a");
    EXPECT_EQ(keysOf(page.toJson()), QStringList({"page", "page_size", "total_row", "total_page", "list"}));
    EXPECT_THROW(DocPageBean::fromJson(Json::parse(R"({"list":[{"id":"a"},"b"]})")), NetJsonError);

    const DocCountBean count = DocCountBean::fromJson(Json::parse(R"({"total":3,"leave_total":"7"})"));
    EXPECT_EQ(count.total, 3);
    EXPECT_EQ(count.leave_total, 7);
    EXPECT_EQ(count.limit_total, 0);
    EXPECT_EQ(count.toJson().dump(), R"({"total":3,"leave_total":7,"limit_total":0})");
}

TEST(DocRecord, OneFreeSlotIsRoomForOneMoreDocument)
{
    for (const auto &[free, room] : {std::pair{-2, false}, {0, false}, {1, true}, {2, true}}) {
        DocCountBean count;
        count.leave_total = free;
        EXPECT_EQ(count.hasRoom(), room) << free;
    }
}

TEST(DocRecord, DataSourceRowsNullsAndRefusedElements)
{
    const DataSourceBean bean =
        DataSourceBean::fromJson(Json::parse(R"({"head":["id",null],"data":[["a",null],"x",[]]})"));
    EXPECT_TRUE(bean.sheets.isEmpty());
    EXPECT_EQ(bean.head, QStringList({"id", ""}));
    EXPECT_EQ(bean.data, QList<QStringList>({{"a", ""}, {}, {}}));
    EXPECT_EQ(bean.toJson().dump(), R"({"sheets":[],"head":["id",""],"data":[["a",""],[],[]]})");
    EXPECT_TRUE(DataSourceBean::fromJson(Json::parse("{}")).data.isEmpty());
    for (const char *bad : {R"({"sheets":[1]})", R"({"head":[true]})", R"({"data":[["a",{}]]})"})
        EXPECT_THROW(DataSourceBean::fromJson(Json::parse(bad)), std::runtime_error) << bad;
}

TEST(DocRecord, SheetRowsReadAsTheTextsTheyWereGiven)
{
    const QList<QStringList> given = {{"苹果", "", "🍵 tea"}, {}, {"a"}, {"", ""}, {"x,y", "line\nbreak"}};
    const SheetRows rows(given);
    ASSERT_EQ(rows.size(), given.size());
    EXPECT_EQ(rows.toList(), given);
    for (qsizetype row = 0; row < given.size(); ++row) {
        EXPECT_EQ(rows.cellCount(row), given[row].size());
        for (qsizetype column = -1; column <= given[row].size(); ++column)
            EXPECT_EQ(rows.cell(row, column), given[row].value(column)) << row << ' ' << column;
    }
    EXPECT_EQ(rows.value(-1), QStringList());
    EXPECT_EQ(rows.value(given.size()), QStringList());
    // Search as QString::contains over the row's cells says.
    for (const QString needle : {"苹", "果", "🍵", "tea ", "x,y", "\n", "ea", "b", "apple", "A"}) {
        for (qsizetype row = 0; row < given.size(); ++row) {
            const bool expected = std::any_of(given[row].cbegin(), given[row].cend(),
                                              [&](const QString &cell) { return cell.contains(needle); });
            EXPECT_EQ(rows.rowContains(row, needle), expected) << needle.toStdString() << " in row " << row;
        }
    }
    SheetRows copy = rows;
    EXPECT_TRUE(copy.isSharedWith(rows));
    copy.append({"more"});
    EXPECT_FALSE(copy.isSharedWith(rows));
    EXPECT_EQ(rows.size(), given.size());
    EXPECT_EQ(copy.last(), QStringList{"more"});
}

// The read-excel answer read as it arrives, its rows straight into the sheet's cells, gives what reading the
// whole tree gives, refusals included; the tree it leaves holds no rows.
TEST(DocRecord, ASheetAnswerReadAsItArrivesIsTheSheetOfItsTree)
{
    const char *answers[] = {
        R"({"err":0,"data":{"sheets":["s"],"head":["a","b"],"data":[["苹果",null],"x",[],["🍵","2","3"]]}})",
        R"({"err":0,"data":{"sheets":["s"],"head":["a"]}})",
        R"({"err":0,"data":{"head":["a"],"data":{"0":["x"]}}})",
        R"({"err":0,"data":{"data":[["first"]],"head":["a"],"data":[["later"],["rows"]]}})",
        R"({"err":0,"data":[["not","a","sheet"]]})",
        R"({"err":0,"msg":"","data":{"data":[]}})",
    };
    for (const char *answer : answers) {
        const DataSourceBean whole = DataSourceBean::fromJson(JsonInput::parse(QByteArray(answer))["data"]);
        const DataSourceBean::AnswerReader reader(std::vector<std::string>{"data"});
        QString error;
        const Json read = reader.parse(QByteArray(answer), &error);
        ASSERT_TRUE(read.is_object()) << answer << ' ' << error.toStdString();
        const DataSourceBean arrived = reader.map(read["data"]);
        EXPECT_EQ(arrived.toJson().dump(), whole.toJson().dump()) << answer;
        EXPECT_EQ(arrived.data, whole.data) << answer;
        if (read["data"].is_object() && read["data"].contains("data") && read["data"]["data"].is_array()) {
            EXPECT_TRUE(read["data"]["data"].empty()) << answer;
        }
    }
    const QByteArray refused = R"({"err":0,"data":{"data":[["a"],["b",1]]}})";
    EXPECT_THROW(DataSourceBean::fromJson(JsonInput::parse(refused)["data"]), std::runtime_error);
    QString error;
    EXPECT_TRUE(DataSourceBean::AnswerReader(std::vector<std::string>{"data"}).parse(refused, &error).is_discarded());
    EXPECT_TRUE(error.contains(QStringLiteral("/data/data/1"))) << error.toStdString();
}

TEST(DocRecord, ConnectionSettingsFromADocument)
{
    struct Case {
        FileDocType kind;
        DatabaseVendor vendor;
    };
    const Case cases[] = {{FileDocType::my_sql, DatabaseVendor::Mysql},
                          {FileDocType::sql_server, DatabaseVendor::SqlServer},
                          {FileDocType::postgres_sql, DatabaseVendor::Postgres},
                          {FileDocType::sqlite3, DatabaseVendor::Sqlite},
                          {FileDocType::oracle, DatabaseVendor::Oracle},
                          {FileDocType::excel, DatabaseVendor::Mysql}};
    for (const Case &c : cases) {
        const DocBean doc({.name = "Shop", .link = "db.local", .db_port = "3306", .db_username = "ann",
                           .db_name = "stock", .db_tables = "goods", .db_password = "pw", .docType = c.kind});
        const SQLConnectionBean bean = SQLConnectionBean::fromDocBean(doc);
        EXPECT_EQ(bean.vendor, c.vendor) << int(c.kind);
        EXPECT_EQ(bean.linkName, "Shop");
        EXPECT_EQ(bean.sheets, "goods");
        if (c.kind == FileDocType::my_sql) {
            EXPECT_EQ(bean.connection().dsn, "mysql://ann:pw@db.local:3306/stock");
        }
    }
    SQLConnectionBean bean;
    bean.vendor = DatabaseVendor::SqlServer;
    bean.password = "pw";
    bean.host = "h";
    const Json json = bean.toJson();
    EXPECT_EQ(keysOf(json), QStringList({"vendor", "linkName", "host", "port", "user", "database", "sheets"}));
    EXPECT_EQ(json["vendor"], "SqlServer");
    EXPECT_FALSE(QString::fromStdString(json.dump()).contains("pw"));
}
