// The template record: reading server answers and stored records, writing them back, copying.
#include "app/bean/template_bean.h"
#include "app/bean/template_page_bean.h"
#include "app/net/net_json_extension.h"
#include "app/utils/time_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Malformed JSON throws the parser's own exception, not NetJsonError, so the texts expected to
// fail with NetJsonError have to be valid JSON holding a wrong record.
TemplateBean read(const char *text)
{
    return TemplateBean::fromJson(Json::parse(text));
}

// Keeps the order of the tags, so one list comparison checks number, names and order.
QStringList tagNames(const TemplateBean &t)
{
    QStringList names;
    for (const auto &tag : t.tags)
        names.append(tag.name);
    return names;
}

} // namespace

TEST(TemplateRecord, ReadingFollowsTheStepsOfTheRecord)
{
    // Fixes the zone at eight hours ahead of UTC, so the display times expected below do not
    // depend on the machine running the test.
    TimeUtil::ClockOverride clock(TimeUtil::fixedClock(0, QTimeZone(8 * 3600)));
    struct Case {
        const char *what;
        const char *json;
        std::function<void(const TemplateBean &)> check;
    };
    const std::vector<Case> cases = {
        {"shape wins over type", R"({"shape":"CIRCLE","type":0})", [](const TemplateBean &t) { EXPECT_EQ(t.type, 1); }},
        {"type without shape", R"({"type":1})",
         [](const TemplateBean &t) {
             EXPECT_EQ(t.type, 1);
             // Type 1 and CIRCLE are two forms of one value: the shape is derived from the type on
             // writing, though the input never named it.
             EXPECT_EQ(t.toJson()["shape"], "CIRCLE");
         }},
        {"metadata shape wins", R"({"shape":"CIRCLE","metadata":{"shape":"RECTANGLE"}})",
         [](const TemplateBean &t) { EXPECT_EQ(t.type, 0); }},
        {"zero width takes metadata size", R"({"width":0,"height":30,"metadata":{"width":40,"height":25}})",
         [](const TemplateBean &t) {
             // One zero side is enough to replace both: the record's own height of 30 gives way to
             // 25, so the size is never mixed from two sources.
             EXPECT_EQ(t.width, 40);
             EXPECT_EQ(t.height, 25);
         }},
        {"size kept when both set", R"({"width":"50","height":30.5,"metadata":{"width":40,"height":25}})",
         [](const TemplateBean &t) {
             // A number given as text is accepted. With neither side zero the metadata size is
             // ignored.
             EXPECT_EQ(t.width, 50);
             EXPECT_EQ(t.height, 30.5);
         }},
        {"metadata with id gives its columns", R"({"column_count":3,"metadata":{"id":"m1"}})",
         [](const TemplateBean &t) {
             // Metadata counts for the columns once it has an id, and then even its defaults win:
             // it names no columns, so 1 and 2 replace the record's 3.
             EXPECT_EQ(t.column_count, 1);
             EXPECT_EQ(t.column_gap, 2);
         }},
        {"columns without metadata id", R"({"column_count":3,"column_gap":null})",
         [](const TemplateBean &t) {
             // Without a metadata id the record's own 3 stays, and the null gap reads as the
             // default of 2.
             EXPECT_EQ(t.column_count, 3);
             EXPECT_EQ(t.column_gap, 2);
         }},
        {"null utime takes ctime", R"({"ctime":"2024-01-01 00:00:00","utime":null})",
         [](const TemplateBean &t) {
             // Null falls back to the creation time, while the empty text of the next case does
             // not. The display time is the same moment taken as UTC and shown in the fixed zone,
             // so 00:00 becomes 08:00.
             EXPECT_EQ(t.utime, QStringLiteral("2024-01-01 00:00:00"));
             EXPECT_EQ(t.displayTime, QStringLiteral("2024-01-01 08:00:00"));
         }},
        {"empty utime stays", R"({"ctime":"2024-01-01 00:00:00","utime":""})",
         [](const TemplateBean &t) { EXPECT_EQ(t.displayTime, QString()); }},
        {"tags from texts and objects", R"({"tag":["a",{"name":"b","id":"7"}]})",
         [](const TemplateBean &t) {
             EXPECT_EQ(tagNames(t), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
             EXPECT_EQ(t.tags[1].id, QStringLiteral("7"));
         }},
        {"classification from a text", R"({"classifications":["c1",{"id":"c2","seq":"3"}]})",
         [](const TemplateBean &t) {
             ASSERT_EQ(t.classifications.size(), 2);
             // A bare text becomes the id here, whereas for a tag it becomes the name. The written
             // classificationsString therefore joins ids.
             EXPECT_EQ(t.classifications[0].id, QStringLiteral("c1"));
             EXPECT_EQ(t.classifications[1].seq, 3);
             EXPECT_EQ(t.toJson()["classificationsString"], "c1,c2");
         }},
        {"source type 7", R"({"sourceType":7})", [](const TemplateBean &t) { EXPECT_EQ(t.fun, AppFun::other); }},
        {"source type 1", R"({"sourceType":1})", [](const TemplateBean &t) { EXPECT_EQ(t.fun, AppFun::pdf); }},
        {"source type 4", R"({"sourceType":"4"})", [](const TemplateBean &t) { EXPECT_EQ(t.fun, AppFun::scan_gun); }},
        {"no background bytes", R"({"backgroundDataString":null})",
         [](const TemplateBean &t) {
             // Absent bytes have two faces: the text form reads as empty in the record but is
             // written back as null, not as "".
             EXPECT_FALSE(t.backgroundData);
             EXPECT_EQ(t.backgroundDataString, QString());
             EXPECT_TRUE(t.toJson()["backgroundDataString"].is_null());
         }},
        {"bytes decoded", R"({"printDataString":"AAEC","imagesStrings":["AA==","AQ=="]})",
         [](const TemplateBean &t) {
             // The texts are base64: AAEC stands for the bytes 00 01 02, AA== for a single zero
             // byte and AQ== for a single one.
             EXPECT_EQ(t.printData, QByteArray::fromHex("000102"));
             ASSERT_TRUE(t.images);
             EXPECT_EQ(*t.images, (QList<QByteArray>{QByteArray(1, 0), QByteArray(1, 1)}));
         }},
        {"empty image list is absent", R"({"imagesStrings":[]})",
         [](const TemplateBean &t) { EXPECT_TRUE(t.toJson()["imagesStrings"].is_null()); }},
        {"metadata fills specification and background",
         R"({"specification_id":"s0","background_color":"","background":"a.png",
             "metadata":{"specification_id":"s1","background":"b.png","background_color":"#fff"}})",
         [](const TemplateBean &t) {
             // Metadata values that are set replace the record's own, so s0 and a.png are lost and
             // not just filled in where empty.
             EXPECT_EQ(t.specification_id, QStringLiteral("s1"));
             EXPECT_EQ(t.background, QStringLiteral("b.png"));
             EXPECT_EQ(t.background_color, QStringLiteral("#fff"));
         }},
        {"first edition gives cover and link", R"({"link":"mine","editions":[{"cover":"c.png","link":"l"},{"cover":"x"}]})",
         [](const TemplateBean &t) {
             // Only the first edition is consulted, and only for what the record lacks: the cover
             // was missing, but the link "mine" stays.
             EXPECT_EQ(t.cover, QStringLiteral("c.png"));
             EXPECT_EQ(t.link, QStringLiteral("mine"));
         }},
        {"absent texts read empty", R"({})",
         [](const TemplateBean &t) {
             EXPECT_EQ(t.printTime, QString());
             EXPECT_EQ(t.editJsonString, QByteArray());
             // Reading supplies this 2. The metadata of a bean that was never read writes a gap of
             // 0.0, as the test of the key order shows.
             EXPECT_EQ(t.metadata.column_gap, 2);
             EXPECT_EQ(t.fun, AppFun::template_);
         }},
        {"wrong types keep defaults", R"({"title":true,"rnk":1.5,"width":"wide","localFileError":"1","tag":{}})",
         [](const TemplateBean &t) {
             // A value of the wrong type gives the field's default and does not fail the read: 1.5
             // is no whole number and "wide" no number at all. The text "1" is still accepted as
             // true.
             EXPECT_EQ(t.title, QString());
             EXPECT_EQ(t.rnk, 0);
             EXPECT_EQ(t.width, 0);
             EXPECT_TRUE(t.localFileError);
             EXPECT_TRUE(t.tags.isEmpty());
         }},
    };
    for (const Case &c : cases) {
        // The checks run inside lambdas, so a failure there would not say which case it belongs to
        // without this trace.
        SCOPED_TRACE(c.what);
        c.check(read(c.json));
    }

    // Entries that cannot be records fail the read.
    for (const char *bad : {R"({"printDataString":"%%%"})", R"({"imagesStrings":["AA==","*"]})",
                            R"({"editions":["e1"]})", R"({"consumables":[1]})", R"({"tag":[1]})",
                            R"({"classifications":[null]})", R"({"classifications":[{"children":["x"]}]})"})
        EXPECT_THROW(read(bad), NetJsonError) << bad;
}

TEST(TemplateRecord, TagsAreReadFromTagAndKeptAsTextOnceWritten)
{
    TemplateBean first = read(R"({"tag":["a",{"name":"b"}]})");
    const Json written = first.toJson();
    EXPECT_EQ(written["tags"].dump(), R"([{"id":"","ctime":"","cuid":"","cuname":"","app":"","locale":"","name":"a"},)"
                                      R"({"id":"","ctime":"","cuid":"","cuname":"","app":"","locale":"","name":"b"}])");
    EXPECT_EQ(written["tagsString"], "a,b");
    // The written form has the keys tags and tagsString but not tag, the one tags are read from.
    // Reading it back therefore leaves the list empty and keeps only the text.
    TemplateBean second = TemplateBean::fromJson(written);
    EXPECT_TRUE(second.tags.isEmpty());
    EXPECT_EQ(second.tagsString, QStringLiteral("a,b"));
    // Writing again must not rebuild the text from the now empty list, or the names would be lost
    // on the second save.
    EXPECT_EQ(second.toJson()["tagsString"], "a,b");
    // The separator goes in only once text was built.
    EXPECT_EQ(read(R"({"tag":["","b",""]})").toJson()["tagsString"], "b,");
}

TEST(TemplateRecord, WritesEveryKeyInOrderWithTypedValues)
{
    TemplateBean t;
    // Too large for 32 bits, so a narrower type anywhere on the way would change the digits looked
    // for below.
    t.db_ctimestamp = 1700000000123;
    t.title = QStringLiteral("A");
    t.width = 40;
    t.height = 30.5;
    t.type = 1;
    const Json json = t.toJson();
    // A side effect of toJson: only the type was set above, and writing has filled in the shape of
    // the metadata.
    EXPECT_EQ(t.metadata.shape, QStringLiteral("CIRCLE"));
    // The JSON type keeps insertion order, so this list shows the order in which toJson adds its
    // keys. A missing, extra or moved key makes the comparison fail.
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "db_id", "db_ctimestamp", "db_ctime", "db_local", "db_saveNet", "db_saveNetErrorTimes", "db_filePath",
        "db_fileBookmark", "id", "ctime", "cuid", "cuname", "app", "locale", "title", "description", "rnk",
        "state", "visibility", "cover", "link", "customized", "variables", "type", "width", "height",
        "background", "shape", "tags", "editions", "classifications", "metadata", "consumables", "print_time",
        "quarterTurns", "specification_id", "column_count", "column_gap", "shape_id", "background_color",
        "background_quarterTurns", "localFileError", "printRecord", "sourceType", "backgroundDataString",
        "editCoverDataString", "printDataString", "imagesStrings", "editJsonString", "tagsString",
        "classificationsString", "features", "labels"};
    EXPECT_EQ(keys, expected);
    const std::string text = json.dump();
    // The parts are matched as text because types show only there: a floating value is written as
    // 40.0, a whole number without a point, and an absent value as null.
    for (const char *part : {R"("db_ctimestamp":1700000000123)", R"("width":40.0,"height":30.5)",
                             R"("print_time":null)", R"("editJsonString":null)", R"("column_gap":2.0)",
                             R"("metadata":{"id":"","ctime":"","cuid":"","cuname":"","specification_id":"","shape":"CIRCLE","background":"","width":0.0,"height":0.0,"background_color":"","column_count":1,"column_gap":0.0})"})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    // The page number arrives as text and is read as 2. The entries of the list go through the
    // same record reader and writer.
    TemplatePageBean page = TemplatePageBean::fromJson(Json::parse(R"({"page":"2","total_row":41,"list":[{"title":"x"}]})"));
    EXPECT_EQ(page.page, 2);
    ASSERT_EQ(page.list.size(), 1);
    EXPECT_EQ(page.toJson()["list"][0]["title"], "x");
}

TEST(TemplateRecord, CopyNewIsIndependentAndDropsRunTimeFields)
{
    TemplateBean t = read(R"({"locale":"de","classifications":[{"id":"top","children":[{"id":"mid","children":[{"id":"leaf"}]}]}],
        "editions":[{"id":"e","remark":"r"}],"imagesStrings":["AA=="]})");
    // These fields are set by hand, after the read, so the copy can be checked for which of them
    // it carries over.
    t.fileData = QByteArray("pdf");
    t.listSelected = true;
    t.moreMenuOpen = true;
    t.editOrigin = 2;
    t.openTime = 99;
    // Taken before the copy is made, this snapshot is what both the copy and the untouched
    // original are compared with.
    const Json tree = t.classifications.first().toJson();
    // Reading and writing must be exact inverses over all three levels, or the tree comparisons
    // below would prove little.
    EXPECT_EQ(ClassificationBean::fromJson(tree).toJson(), tree);

    TemplateBean copy = t.copyNew();
    EXPECT_FALSE(copy.fileData);
    EXPECT_FALSE(copy.editOrigin);
    EXPECT_FALSE(copy.listSelected || copy.moreMenuOpen);
    EXPECT_EQ(copy.locale, QString());
    // The encoded texts are dropped but the decoded images stay, so no picture is lost in the
    // copy.
    EXPECT_TRUE(copy.imagesStrings.isEmpty());
    EXPECT_EQ(copy.images, t.images);
    // Not every field set by hand is dropped: the opening time goes along.
    EXPECT_EQ(copy.openTime, 99);
    // An edition is copied in part: its id is kept and its remark is not.
    EXPECT_EQ(copy.editions.first().remark, QString());
    EXPECT_EQ(copy.editions.first().id, QStringLiteral("e"));
    EXPECT_EQ(copy.classifications.first().toJson(), tree);

    // Changing any level of the copy leaves the original alone.
    copy.classifications[0].children[0].children[0].name = QStringLiteral("changed");
    copy.classifications[0].children[0].id = QStringLiteral("changed");
    copy.metadata.id = QStringLiteral("changed");
    // If a child at any depth were shared between the two, "changed" would appear in this tree.
    EXPECT_EQ(t.classifications.first().toJson(), tree);
    EXPECT_EQ(t.metadata.id, QString());
}

TEST(TemplateRecord, GettersOfVisibilityAndCloudState)
{
    struct Case {
        const char *json;
        bool isPublic;
        bool saveNet;
    };
    // A record with a local row counts as saved only with both db_saveNet 2 and an id: dropping
    // the id or setting 1 gives false. The private and public records without a local row count as
    // saved, the empty record does not.
    const std::vector<Case> cases = {
        {R"({"db_id":"1","db_local":1,"db_saveNet":2,"id":"c"})", false, true},
        {R"({"db_id":"1","db_local":1,"db_saveNet":2})", false, false},
        {R"({"db_id":"1","db_local":1,"db_saveNet":1,"id":"c"})", false, false},
        {R"({"id":"c","visibility":"PRIVATE"})", false, true},
        {R"({"visibility":"PUBLIC"})", true, true},
        {R"({})", false, false},
    };
    for (const Case &c : cases) {
        const TemplateBean bean = read(c.json);
        EXPECT_EQ(bean.isPublic(), c.isPublic) << c.json;
        // Private is the plain opposite of public, so a record without a visibility counts as
        // private.
        EXPECT_EQ(bean.isPrivate(), !c.isPublic) << c.json;
        EXPECT_EQ(bean.isSaveNet(), c.saveNet) << c.json;
    }
    TemplateBean circle;
    circle.type = 1;
    // Sets the shape in two places, the record and its metadata, which have to agree because a
    // metadata shape wins on reading.
    circle.typeToShape();
    EXPECT_EQ(circle.shape, QStringLiteral("CIRCLE"));
    EXPECT_EQ(circle.metadata.shape, QStringLiteral("CIRCLE"));
    EXPECT_EQ(read(R"({"db_filePath":"/a/b/c.tqz"})").db_fileDir(), QStringLiteral("/a/b"));
    // A record without a file path gives an empty folder.
    EXPECT_EQ(TemplateBean().db_fileDir(), QString());
}
