// The template document file: stable bytes, a second reader, the reasons a file is refused, file names.
#include "app_test_env.h"

#include "app/bean/template_file.h"
#include "app/utils/share_util.h"
#include "app/utils/string_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Gives an empty array when the file cannot be opened, so a test that needs the real contents
// checks them before it goes on.
QByteArray fixtureBytes()
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/label.tqz"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Two round trips: the fixture must come back byte for byte, then a changed record goes through a
// real file and is read by both TemplateFile and Qt's JSON parser. The second parser matters
// because a mistake shared by encode and decode would cancel out in a round trip.
TEST(TemplateFile, WrittenFileReadsBackToTheSameBytesAndValues)
{
    const QByteArray fixture = fixtureBytes();
    ASSERT_FALSE(fixture.isEmpty());
    const auto read = TemplateFile::decode(fixture);
    ASSERT_TRUE(read.bean) << qPrintable(read.error);
    // Holds only while the fixture is in the writer's own form: a change to member order, spacing
    // or number formatting in encode fails here even if the values still read back correctly.
    EXPECT_EQ(TemplateFile::encode(*read.bean), fixture);

    TemplateBean bean = *read.bean;
    bean.title = QStringLiteral("Ä \"quoted\" 標籤");
    // The explicit length makes this exactly eight raw bytes. 0x89 cannot start a UTF-8 character,
    // so the data can only travel in JSON in an encoded form, which the Base64 check below
    // decodes.
    bean.printData = QByteArray("\x89PNG\r\n\x1a\n", 8);
    // Needs a fixture whose first classification has at least one child; the changed seq is looked
    // up at the same nested place below.
    bean.classifications[0].children[0].seq = 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.tqz"));
    ASSERT_EQ(TemplateFile::write(path, bean), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file starts directly with JSON, without a byte order mark, and stays on one line; line
    // breaks inside values must appear as escapes.
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(written.contains('\n'));
    const auto again = TemplateFile::read(path);
    ASSERT_TRUE(again.bean) << qPrintable(again.error);
    EXPECT_EQ(TemplateFile::encode(*again.bean), written);

    // An independent reader finds the values where the file format puts them.
    const QJsonObject json = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(json.value(QStringLiteral("title")).toString(), bean.title);
    EXPECT_EQ(json.value(QStringLiteral("width")).toDouble(), 60.0);
    EXPECT_EQ(json.value(QStringLiteral("height")).toDouble(), 40.5);
    // The value is far above the 32-bit limit of 2147483647, so it is read with toInteger rather
    // than toInt.
    EXPECT_EQ(json.value(QStringLiteral("db_ctimestamp")).toInteger(), 1718000000123);
    EXPECT_EQ(json.value(QStringLiteral("print_time")).toString(), QStringLiteral("2024-06-12 09:30:00"));
    EXPECT_EQ(QByteArray::fromBase64(json.value(QStringLiteral("printDataString")).toString().toLatin1()), *bean.printData);
    EXPECT_EQ(json.value(QStringLiteral("imagesStrings")).toArray().size(), 2);
    EXPECT_EQ(json.value(QStringLiteral("consumables")).toArray().at(0).toObject().value(QStringLiteral("title")).toString(),
              QStringLiteral("Thermal 60×40"));
    EXPECT_EQ(json.value(QStringLiteral("classifications")).toArray().at(0).toObject().value(QStringLiteral("children"))
                  .toArray().at(0).toObject().value(QStringLiteral("seq")).toInt(),
              5);
    EXPECT_EQ(json.value(QStringLiteral("tagsString")).toString(), QStringLiteral("food,price"));
    // The editor's document is JSON text stored inside a JSON string, so it takes a second parse
    // to see that its quotes and escapes survived.
    EXPECT_TRUE(QJsonDocument::fromJson(json.value(QStringLiteral("editJsonString")).toString().toUtf8()).isObject());
    // Decoding the picture checks more than valid Base64: damaged image bytes would give a null
    // image, whose size is 0×0.
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(
                  json.value(QStringLiteral("editCoverDataString")).toString().toLatin1())).size(),
              QSize(6, 4));
}

// "utime" and "tag" are the record's own (read, and left out by its writer on purpose): a file holding them is
// written back byte for byte as the record writes it, with only the members no reader takes after it, those
// inside a known member too; the update time and the tags were read.
TEST(TemplateFile, UnknownMembersAloneAreWrittenBackNeverUtimeOrTag)
{
    const QByteArray fixture = fixtureBytes();
    ASSERT_TRUE(fixture.startsWith('{') && fixture.endsWith('}'));
    // Takes the first closing brace after the member's start, which is the end of metadata only
    // while the fixture's metadata holds no nested object and no brace in a text.
    const qsizetype metadataEnd = fixture.indexOf('}', fixture.indexOf("\"metadata\":{"));
    ASSERT_GT(metadataEnd, 0);
    QByteArray file = fixture;
    // This insertion comes before the one at offset 1, which would shift everything behind it and
    // make metadataEnd point to the wrong place.
    file.insert(metadataEnd, ",\"x_future_meta\":2");
    file.insert(1, "\"utime\":\"2026-01-02 03:04:05\",\"tag\":[],\"x_future\":{\"layers\":[1,2]},");
    QByteArray expected = fixture;
    expected.insert(metadataEnd, ",\"x_future_meta\":2");
    // The unknown member was put at the front of the input but is expected last, just before the
    // closing brace. The size is taken after the metadata insertion, so the offset is already
    // right.
    expected.insert(expected.size() - 1, ",\"x_future\":{\"layers\":[1,2]}");

    const auto read = TemplateFile::decode(file);
    ASSERT_TRUE(read.bean) << qPrintable(read.error);
    EXPECT_EQ(read.bean->utime, QStringLiteral("2026-01-02 03:04:05"));
    EXPECT_EQ(TemplateFile::encode(*read.bean), expected);
    // A second pass shows that the kept members settle: they are neither doubled nor moved when
    // the written file is read again.
    const auto again = TemplateFile::decode(TemplateFile::encode(*read.bean));
    ASSERT_TRUE(again.bean) << qPrintable(again.error);
    EXPECT_EQ(TemplateFile::encode(*again.bean), expected);

    // Tags read from "tag" are written as "tags" alone.
    file.replace("\"tag\":[]", "\"tag\":[\"cold\"]");
    const auto tagged = TemplateFile::decode(file);
    ASSERT_TRUE(tagged.bean) << qPrintable(tagged.error);
    ASSERT_EQ(tagged.bean->tags.size(), 1);
    const QJsonObject written = QJsonDocument::fromJson(TemplateFile::encode(*tagged.bean)).object();
    EXPECT_FALSE(written.contains(QStringLiteral("tag")));
    EXPECT_FALSE(written.contains(QStringLiteral("utime")));
    EXPECT_EQ(written.value(QStringLiteral("tags")).toArray().size(), 1);
}

TEST(TemplateFile, RefusedFilesSayWhy)
{
    // Each reason is a fragment that the error must contain. In the list of images "AA==" is valid
    // and "A" is not, so one bad entry refuses the whole file. 1e999 is well-formed JSON but lies
    // beyond the largest double, about 1.8e308.
    const std::vector<std::pair<QByteArray, const char *>> cases = {
        {fixtureBytes().left(300), "not JSON"},
        {"", "not JSON"},
        {"[1,2]", "not a JSON object but array"},
        {R"({"editCoverDataString":"@@@@"})", "\"editCoverDataString\" is not Base64"},
        {R"({"imagesStrings":["AA==","A"]})", "\"imagesStrings\" is not Base64"},
        {R"({"editions":[{"id":"1"},"2"]})", "edition is not an object but string"},
        {R"({"tag":[true]})", "a \"tag\" entry is neither a text nor an object"},
        // Hostile files: the reader stops where they go wrong instead of crashing.
        {R"({"imagesStrings":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}",
         "not JSON: nested deeper than 256 levels at /imagesStrings/0/0/"},
        {R"({"title":"x","rnk":1e999})", "not JSON: number out of range (1e999) at /rnk"},
    };
    for (const auto &[bytes, reason] : cases) {
        const auto read = TemplateFile::decode(bytes);
        // A refused file yields no record at all, not a partly filled one.
        EXPECT_FALSE(read.bean);
        EXPECT_TRUE(read.error.contains(QLatin1String(reason))) << reason << " / " << qPrintable(read.error);
    }
    QTemporaryDir dir;
    EXPECT_EQ(TemplateFile::read(dir.filePath(QStringLiteral("none.tqz"))).error, QStringLiteral("no such file"));
}

// A file cut in the middle of its cover's Base64: the reader's whole reason quotes what it last read (longer
// than a line); the user sees one short line that keeps why and where it stopped.
TEST(TemplateFile, AFileCutInHalfIsShownAsOneShortReason)
{
    // 30000 bytes are a multiple of three, so they become 40000 Base64 characters without padding.
    const QByteArray cover = QByteArray(30000, 'A').toBase64();
    const QByteArray whole = R"({"title":"Shelf","width":50.0,"editCoverDataString":")" + cover + R"("})";
    // The text before the cover is 53 characters and the end is 2, so the whole is 40055 and its
    // half 20027. The reader runs out at the next position, the column 20028 expected below.
    const auto read = TemplateFile::decode(whole.left(whole.size() / 2));
    ASSERT_FALSE(read.bean);
    // Makes sure there is something to shorten; with a brief reason the length check below would
    // prove nothing.
    ASSERT_GT(read.error.size(), 200);
    const QString shown = StringUtil::shownReason(read.error);
    EXPECT_LE(shown.size(), 200);
    EXPECT_TRUE(shown.startsWith(QLatin1String("not JSON: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("column 20028"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QLatin1String(" at /editCoverDataString"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    for (const QString &plain : {QStringLiteral("no such file"), QStringLiteral("not a JSON object but array")})
        EXPECT_EQ(StringUtil::shownReason(plain), plain);
}

TEST(TemplateFile, SizesThatMeanNothingAreRefusedAndTheRestIsRead)
{
    struct Case {
        QByteArray json;
        double width, height;
        QStringList refused;
    };
    // In the first case the valid height 40.5 gives way too: the result is the metadata's 30×20,
    // not a mix of 30×40.5. In the third, a width of 0 is not reported as refused, the metadata's
    // -3 is, and the width stays 0 while the height 2 is taken.
    const Case cases[] = {
        // A refused side reads as absent, so the metadata's size stands in, as for a missing one.
        {R"({"title":"t","width":-5,"height":40.5,"metadata":{"width":30,"height":20}})", 30, 20,
         {"width -5 is refused"}},
        {R"({"title":"t","width":"inf","height":"nan"})", 0, 0, {"width inf is refused", "height nan is refused"}},
        {R"({"title":"t","width":0,"metadata":{"width":-3,"height":2}})", 0, 2, {"metadata.width -3 is refused"}},
        {R"({"title":"t","width":50,"height":30.5})", 50, 30.5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto read = TemplateFile::decode(c.json);
        // A refused size is not an error: the record is still there with its title, and the
        // refusals are listed beside it in order.
        ASSERT_TRUE(read.bean) << qPrintable(read.error);
        EXPECT_EQ(read.bean->title, "t");
        EXPECT_EQ(read.bean->width, c.width);
        EXPECT_EQ(read.bean->height, c.height);
        // Must stop the test on a mismatch, because the loop below indexes read.refused by the
        // expected count.
        ASSERT_EQ(read.refused.size(), c.refused.size()) << qPrintable(read.refused.join('|'));
        for (qsizetype at = 0; at < c.refused.size(); ++at)
            EXPECT_TRUE(read.refused[at].startsWith(c.refused[at])) << qPrintable(read.refused[at]);
    }
}

TEST(TemplateFile, FileNamesFromTitlesStayInsideTheirFolder)
{
    // Each of these characters takes three bytes in UTF-8, so 100 make 300, over the 255 bytes
    // that common Linux file systems allow for a name. The expected 66 make 198, and a 67th would
    // make 201.
    const QString longCjk = QString(100, QChar(0x6A19));
    // A pair of dots becomes one underscore, as does each slash, so "../../" gives four. Single
    // dots at the ends are dropped instead, and a title with nothing left falls back to
    // "template".
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Shelf label 40x30"), QStringLiteral("Shelf label 40x30.tqz")},
        {QStringLiteral("Étiquette 標籤"), QStringLiteral("Étiquette 標籤.tqz")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("____etc_passwd.tqz")},
        {QStringLiteral("a\\b/c"), QStringLiteral("a_b_c.tqz")},
        {QStringLiteral("x:y*z?\"<>|"), QStringLiteral("x_y_z_____.tqz")},
        {QStringLiteral("line\nbreak\ttab"), QStringLiteral("line_break_tab.tqz")},
        {QStringLiteral(".hidden."), QStringLiteral("hidden.tqz")},
        {QStringLiteral(".."), QStringLiteral("_.tqz")},
        {QStringLiteral(" . "), QStringLiteral("template.tqz")},
        {QString(), QStringLiteral("template.tqz")},
        {longCjk, QString(66, QChar(0x6A19)) + QStringLiteral(".tqz")},
    };
    for (const auto &[title, name] : cases)
        EXPECT_EQ(ShareUtil::db_template_fileName(title), name) << qPrintable(title);

    // Every name made from a hostile title is a plain file in the folder it is written to.
    QTemporaryDir dir;
    for (const auto &[title, name] : cases) {
        const QString path = dir.filePath(ShareUtil::db_template_fileName(title));
        // A separator left in the name would make the parent a different folder.
        EXPECT_EQ(QFileInfo(path).dir(), QDir(dir.path())) << qPrintable(title);
        // Writing shows that the file system accepts the name. Two titles give template.tqz, so
        // the second of them is written over an existing file.
        EXPECT_TRUE(CacheHelper::writeFile(path, QStringLiteral("{}"))) << qPrintable(title);
    }
}
