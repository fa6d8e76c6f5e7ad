// The user's cloud documents against the local API server: refusals, quota, the upload body, name clashes
// with their dialogue, replace, copy, rename, delete, download, and character-set detection.
#include "app/net/request_upload_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/file_util.h"
#include "api_server/sheet_reader.h"
#include "net_test_support.h"

#include <QProcess>

#include <deque>
#include <vector>

namespace {

using namespace net_test;

// The text in another character set, made by the system's iconv program.
QByteArray iconvEncoded(const QString &text, const char *charset)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                          QLatin1String(charset)});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    EXPECT_EQ(iconv.exitCode(), 0) << charset;
    return iconv.readAllStandardOutput();
}

QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

class CloudDocuments : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        AppOverlay::setDialogs({[this](const QString &, const QString &message, const QString &, const QString &) {
                                    asked << message;
                                    return QtFuture::makeReadyFuture(nextButton());
                                },
                                [this](const QString &message, const QString &, const QString &, const QString &) {
                                    asked << message;
                                    return QtFuture::makeReadyFuture(nextButton());
                                },
                                [this](const QString &, const QString &, const QString &text, const QString &,
                                       const QString &) {
                                    asked << QStringLiteral("input:") + text;
                                    std::optional<QString> typed;
                                    if (!typedNames.empty()) {
                                        typed = typedNames.front();
                                        typedNames.pop_front();
                                    }
                                    return QtFuture::makeReadyFuture(typed);
                                }});
        server.signInByToken(QStringLiteral("ann"));
    }
    void TearDown() override
    {
        AppOverlay::setToastSink({});
        AppOverlay::setDialogs({});
        FileUtil::lastDocCount.reset();
        NetClientTest::TearDown();
    }

    AppOverlay::ButtonAnswer nextButton()
    {
        if (buttons.empty())
            return std::nullopt;
        const AppOverlay::ButtonAnswer button = buttons.front();
        buttons.pop_front();
        return button;
    }
    QString make(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    std::optional<DocBean> upload(const QString &name, const QByteArray &bytes, FileDocType kind)
    {
        const QString path = make(name, bytes);
        return await(FileUtil::uploadDoc(std::nullopt, name, path, bytes.size(), kind));
    }
    Json lastBody(const QString &path) { return Json::parse(server.requests(path).constLast().body.toStdString()); }

    std::deque<AppOverlay::ButtonAnswer> buttons;
    std::deque<QString> typedNames;
    QStringList asked;
};

TEST_F(CloudDocuments, SizeLimitsAndRefusalsSayWhyAndSendNothing)
{
    struct Case {
        const char *name;
        qint64 size;
        bool over;
    };
    for (const Case &c : std::vector<Case>{{"notes.txt", 8388608, false},
                                           {"notes.TXT", 8388609, true},
                                           {"scan.pdf", 15728640, false},
                                           {"scan.pdf", 15728641, true},
                                           {"rows.csv", 8388609, false}})
        EXPECT_EQ(FileUtil::overFileSizeLimit(QLatin1String(c.name), c.size), c.over) << c.name << " " << c.size;

    const QString text = make(QStringLiteral("big.txt"), "x");
    EXPECT_FALSE(await(FileUtil::uploadDoc(QByteArray("x"), "big.txt", text, 8388609, FileDocType::txt)));
    const QString program = make(QStringLiteral("tool.exe"), "MZ");
    EXPECT_FALSE(await(FileUtil::uploadDoc(std::nullopt, "tool.exe", program, 2, FileDocType::other)));
    EXPECT_EQ(toasts, (QStringList{"The file is too large: text files up to 8 MB, other documents up to 15 MB",
                                   "Only Word, PDF, PowerPoint, Excel, text and CSV files can be uploaded"}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// A data file the import would refuse is refused before it is sent: the check agrees with the server's own
// reader on every case, and a refused file reaches neither the storage nor the document list.
TEST_F(CloudDocuments, DataFilesTheImportRefusesAreNeverUploaded)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        FileDocType kind;
        const char *refusal;
        qsizetype line;
    };
    const std::vector<Case> cases{
        {"rows.csv", "name,price\nTea,3\n", FileDocType::csv, "", 0},
        {"rows.csv", "name,price\nTea,\"3\n", FileDocType::csv, "hint_doc_upload_open_quote", 2},
        {"rows.csv", "a,b\r\n\"two\r\nlines\",\"x\"\"y\nz\n", FileDocType::csv, "hint_doc_upload_open_quote", 3},
        {"rows.csv", "a,b\"c\n\"d\"\"\",e\n", FileDocType::csv, "", 0},
        {"rows.csv", "\"closed\"\"\",\"\"\n", FileDocType::csv, "", 0},
        {"rows.csv", QByteArray("a,b\n\x01\x02,c\n"), FileDocType::csv, "hint_doc_upload_not_text", 0},
        {"rows.csv", iconvEncoded(QStringLiteral("名,价\n茶,\"3\n"), "GBK"), FileDocType::csv, "hint_doc_upload_open_quote", 2},
        {"book.xlsx", "name,price\n", FileDocType::excel, "hint_doc_upload_not_workbook", 0},
        {"book.xlsx", "PK\x03\x04 sheet", FileDocType::excel, "", 0},
    };
    for (const Case &c : cases) {
        const FileUtil::DataFileCheck checked = FileUtil::checkDataFile(c.bytes, QLatin1String(c.name), c.kind);
        EXPECT_EQ(checked.refusalKey, QLatin1String(c.refusal)) << c.bytes.toStdString();
        EXPECT_EQ(checked.line, c.line) << c.bytes.toStdString();
        if (c.kind != FileDocType::csv)
            continue;
        const QString path = make(QLatin1String(c.name), c.bytes);
        const SheetRead read = readSheetFile(path, {}, checked.encoding, QLatin1String(c.name));
        EXPECT_EQ(read.error.isEmpty(), checked.refusalKey.isEmpty()) << read.error.toStdString();
    }

    EXPECT_FALSE(upload("open.csv", "name,price\nTea,\"3\nCoffee,4\n", FileDocType::csv));
    EXPECT_FALSE(upload("table.xlsx", "name,price\n", FileDocType::excel));
    EXPECT_EQ(toasts, (QStringList{"This file cannot be imported: the quote opened on line 2 is never closed",
                                   "This file cannot be imported: it is not an Excel workbook"}));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(upload("closed.csv", "name,price\nTea,\"3\"\n", FileDocType::csv));
}

TEST_F(CloudDocuments, UploadSendsTheBodyInOrderWithEncodingOnlyForSpreadsheetsAndCsv)
{
    const std::optional<DocBean> book = upload("book.xlsx", "PK\x03\x04 sheet", FileDocType::excel);
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->id.isEmpty());
    const Json excel = lastBody("/api/v1/document/upload");
    EXPECT_EQ(keysOf(excel), (QStringList{"type", "name", "link", "extension", "encoding", "sz", "sha1", "replica"}));
    EXPECT_EQ(excel["type"], "EXCEL");
    EXPECT_EQ(excel["extension"], "xlsx");
    EXPECT_EQ(excel["encoding"], "utf-8");
    EXPECT_EQ(excel["sz"], 10);
    EXPECT_EQ(excel["replica"], "-Copy");
    EXPECT_TRUE(QString::fromStdString(excel["sha1"].get<std::string>()).toLongLong() > 0);
    // The link is the stored object, readable as uploaded.
    EXPECT_EQ(await(netClient().getSimple(QString::fromStdString(excel["link"].get<std::string>()))).value_or(""),
              QByteArray("PK\x03\x04 sheet"));

    ASSERT_TRUE(upload("scan.PDF", "%PDF-1.4", FileDocType::pdf));
    const Json pdf = lastBody("/api/v1/document/upload");
    EXPECT_EQ(keysOf(pdf), (QStringList{"type", "name", "link", "extension", "sz", "sha1", "replica"}));
    EXPECT_EQ(pdf["extension"], "PDF");
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u'|').toStdString();
}

TEST_F(CloudDocuments, NameClashCopiesWithTheProposedNameReplacesOrCancels)
{
    // A server that keeps finding the name taken: two clashes, then acceptance.
    int answers = 0;
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/document/upload"), [&](ApiServer &, const ApiRequest &) {
        if (++answers > 2)
            return ApiReply::ok({{"id", "d9"}, {"name", "accepted"}});
        const Json clash = {{"err", 1}, {"code", "NAME_REPEAT"}, {"msg", "NAME_REPEAT"},
                            {"data", {{"name", "report-Copy" + std::to_string(answers) + ".csv"},
                                      {"document", {{"id", "d1"}, {"name", "report.csv"}}}}}};
        return ApiReply::bytes(200, QByteArray::fromStdString(clash.dump()), "application/json");
    });
    buttons = {BNDialogButtonType::positive, BNDialogButtonType::positive};
    ASSERT_TRUE(upload("report.csv", "a,b\n", FileDocType::csv));
    const auto uploads = server.requests("/api/v1/document/upload");
    ASSERT_EQ(uploads.size(), 3);
    EXPECT_EQ(Json::parse(uploads[2].body.toStdString())["name"], "report-Copy2.csv");
    EXPECT_EQ(server.requests("/oss/tagwell").size(), 3); // the file goes up again each time
    EXPECT_EQ(asked.value(0), QStringLiteral("A file of the same category and name already exists in the cloud. "
                                             "Do you want to replace it?report.csv?"));

    // Replace sends the clashing attempt's body with the existing document's id.
    answers = 0;
    server.clearRequests();
    buttons = {BNDialogButtonType::positive2};
    server.route(QStringLiteral("POST"), QStringLiteral("/api/v1/document/modify"), [](ApiServer &, const ApiRequest &r) {
        return ApiReply::ok({{"id", r.json()["id"]}, {"name", r.json()["name"]}});
    });
    const std::optional<DocBean> replaced = upload("report.csv", "a,b\n", FileDocType::csv);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->id, QStringLiteral("d1"));
    const Json modify = lastBody("/api/v1/document/modify");
    EXPECT_EQ(keysOf(modify).constLast(), QStringLiteral("id"));
    EXPECT_EQ(modify["encoding"], "utf-8");
    EXPECT_EQ(modify["link"], lastBody("/api/v1/document/upload")["link"]);
    EXPECT_EQ(toasts, QStringList{"Replacement successful"});

    answers = 0;
    buttons = {std::nullopt};
    EXPECT_FALSE(upload("report.csv", "a,b\n", FileDocType::csv));
}

TEST_F(CloudDocuments, FullQuotaOrSignedOutUploadsNothing)
{
    server.setDocument("document_limit", 0);
    EXPECT_FALSE(upload("notes.txt", "hi", FileDocType::txt));
    EXPECT_EQ(toasts, QStringList{"The number of cloud files exceeds the limit"});
    EXPECT_TRUE(server.requests(RequestUploadClient::presignedPath).isEmpty());
    EXPECT_TRUE(await(FileUtil::docCountOver()));
    EXPECT_FALSE(await(FileUtil::checkDocNum()));
    EXPECT_EQ(FileUtil::lastDocCount->leave_total, 0);

    netClient().storeToken(QString());
    server.clearRequests();
    EXPECT_FALSE(upload("notes.txt", "hi", FileDocType::txt));
    EXPECT_EQ(loginDialogs, 1);
    EXPECT_TRUE(await(FileUtil::checkDocNum()));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CloudDocuments, DeleteNamesOnlySqlKinds)
{
    struct Case {
        std::optional<FileDocType> kind;
        const char *body;
    };
    for (const Case &c : std::vector<Case>{{FileDocType::excel, R"({"ids":["a","b"],"type":null})"},
                                           {FileDocType::postgres_sql, R"({"ids":["a","b"],"type":"POSTGRES"})"},
                                           {std::nullopt, R"({"ids":["a","b"]})"}}) {
        EXPECT_TRUE(await(FileUtil::docCloudDelete({"a", "b"}, c.kind)));
        EXPECT_EQ(server.requests("/api/v1/document/remove").constLast().body, QByteArray(c.body));
    }
    server.script("/api/v1/document/remove", {0, 3, "DENIED", "denied", 0, false});
    EXPECT_FALSE(await(FileUtil::docCloudDelete({"a"}, FileDocType::pdf)));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(CloudDocuments, DownloadGivesOnlyTheBytesItWrote)
{
    const QString address = await(RequestUploadClient::uploadFileData("line one\n", "notes.txt"));
    const QString cached = dir.filePath("cache/notes.txt");
    EXPECT_EQ(await(FileUtil::docCloudDownload(cached, address)), QByteArray("line one\n"));
    EXPECT_TRUE(toasts.isEmpty());

    // An older copy in the cache must not pass for a download that failed.
    EXPECT_FALSE(await(FileUtil::docCloudDownload(cached, server.origin() + "/oss/tagwell/uploads/gone.txt")));
    EXPECT_EQ(toasts, QStringList{"Download failed"});
}

TEST_F(CloudDocuments, CopyAndRenameAskAgainOnEveryClash)
{
    EXPECT_EQ(FileUtil::docReplicaName("report.csv"), "report-Copy.csv");
    EXPECT_EQ(FileUtil::docReplicaName("notes"), "notes-Copy");
    EXPECT_EQ(FileUtil::docReplicaName("data.v2.xlsx"), "data.v2-Copy.xlsx");

    const std::optional<DocBean> report = upload("report.csv", "a\n", FileDocType::csv);
    const std::optional<DocBean> other = upload("other.csv", "a\n", FileDocType::csv);
    ASSERT_TRUE(report && other);

    // A clash, then cancel at the question: nothing to show.
    buttons = {std::nullopt};
    EXPECT_EQ(await(FileUtil::docCloudCopy(report->id, "other.csv")), NetResponseAction::other);
    EXPECT_EQ(asked, QStringList{"File name already exists. Rename it?"});
    // A clash, then a free name typed.
    buttons = {BNDialogButtonType::positive};
    typedNames = {QStringLiteral("report-Copy.csv")};
    EXPECT_EQ(await(FileUtil::docCloudCopy(report->id, "other.csv")), NetResponseAction::success);
    EXPECT_EQ(lastBody("/api/v1/document/copy")["name"], "report-Copy.csv");

    buttons = {BNDialogButtonType::positive, std::nullopt};
    typedNames = {QStringLiteral("report-Copy.csv")}; // taken again, then cancelled at the second question
    EXPECT_EQ(await(FileUtil::docCloudRename(other->id, "report.csv")), std::nullopt);
    EXPECT_EQ(server.requests("/api/v1/document/rename").size(), 2);
    EXPECT_EQ(await(FileUtil::docCloudRename(other->id, "renamed.csv")), std::optional<bool>(true));
    EXPECT_EQ(await(FileUtil::docCloudRename("no-such-id", "x.csv")), std::optional<bool>(false));

    server.setDocument("document_limit", 3);
    EXPECT_EQ(await(FileUtil::docCloudCopy(report->id, "third.csv")), NetResponseAction::other);
    EXPECT_EQ(toasts, QStringList{"The number of cloud files exceeds the limit"});
}

TEST(CloudDocumentCharsets, ByteOrderMarkFirstThenTheCandidatesInOrder)
{
    const QString latin = QStringLiteral("Café,Crème brûlée\n");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *detected;
    };
    const std::vector<Case> cases = {
        {"UTF-8", QStringLiteral("名称,价格\n").toUtf8(), "utf-8"},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + QStringLiteral("名称\n").toUtf8(), "utf-8"},
        {"GBK", iconvEncoded(QStringLiteral("名称,价格\n苹果,5\n"), "GBK"), "gbk"},
        // Half-width katakana before the line break are not valid GBK or EUC-JP.
        {"Shift-JIS", iconvEncoded(QStringLiteral("品名,ﾃｽﾄ\n"), "SHIFT_JIS"), "shift-jis"},
        // Hangul in EUC-KR is also valid GBK, which is tried first.
        {"EUC-KR", iconvEncoded(QStringLiteral("이름,가격\n"), "EUC-KR"), "gbk"},
        {"UTF-16 with mark", iconvEncoded(QStringLiteral("名称,价格\n"), "UTF-16"), "utf-16"},
        {"UTF-32 little-endian mark", QByteArray("\xFF\xFE\x00\x00", 4) + QByteArray("a\0\0\0", 4), "utf-32"},
        // Even length: without zero bytes this is no UTF-16.
        {"Latin-1", iconvEncoded(latin, "ISO-8859-1"), "iso-8859-1"},
        {"Latin-1, odd length", iconvEncoded(latin + QLatin1Char('x'), "ISO-8859-1"), "iso-8859-1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileUtil::fileEncodingName(c.bytes), QLatin1String(c.detected)) << c.name;
}

} // namespace
