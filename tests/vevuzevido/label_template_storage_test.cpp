/*
 * Reads label documents from JSON, writes them back and compares the text, often byte for byte. A
 * document is a schema plus a list of nodes; reading yields either a storage or an error text, and
 * node entries go through readers chosen by their code. Some tests install readers for a plain
 * test node, others run the editor's own. Further tests pin down defaults, refusals, dropped
 * entries, image records, what copies share, and members the reader does not know.
 */
#include "doc_test_node.h"
#include "ostrel/lv_image.h"
#include "label_document/entity/label_template_storage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using Json = nlohmann::ordered_json;

// The folder comes from the environment variable when it is set, else from the path compiled in.
// Trimming removes the line break at the end of the file, which would otherwise spoil the byte
// comparisons. A file that cannot be opened is reported here, and the caller goes on with empty
// text.
static QByteArray readDocumentFixture(const char *name)
{
    const QString folder = qEnvironmentVariableIsSet("TAGWELL_FIXTURES")
                               ? qEnvironmentVariable("TAGWELL_FIXTURES") + "/vevuzevido"
                               : QStringLiteral(VEVUZEVIDO_FIXTURES);
    QFile file(folder + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

TEST(LabelTemplateStorageTest, GoldenDocumentRoundTripsByteForByte)
{
    // Has to stay in scope for the whole test, since the document's nodes are read as test nodes
    // through it. The test after this one needs the editor's own readers and therefore declares
    // none.
    DocTestNode::Readers readers;
    const QByteArray text = readDocumentFixture("label_document_full.json");
    const auto read = LabelTemplateStorage::read(text);
    ASSERT_TRUE(read) << read.error.toStdString();
    EXPECT_EQ(read.storage->toJsonText(), text);

    // A second reader sees the same values, with reals kept apart from integers.
    const QJsonDocument second = QJsonDocument::fromJson(read.storage->toJsonText());
    ASSERT_TRUE(second.isObject());
    EXPECT_EQ(second["schema"]["column_spacing"].toDouble(), 2.5);
    EXPECT_EQ(second["templates"][1]["offset"]["x"].toDouble(), 40.75);

    const auto &schema = read.storage->schema();
    EXPECT_EQ(schema.size, QSizeF(150, 90));
    EXPECT_EQ(schema.scale, 3.0);
    EXPECT_EQ(schema.quarterTurns, 1);
    EXPECT_EQ(schema.columnCount, 2);
    EXPECT_EQ(schema.device, TargetPlatform::windows);
    // Stops the test before the next line indexes an empty list.
    ASSERT_EQ(schema.variableLinks.size(), 1);
    EXPECT_EQ(schema.variableLinks[0]->ids, QStringList({"n1"}));
    ASSERT_TRUE(schema.excel);
    EXPECT_EQ(schema.excel->headers.size(), 2);
    ASSERT_TRUE(schema.backgroundImage);
    // std::get throws when the variant holds another alternative, so this also checks that the
    // image was read as bytes.
    EXPECT_EQ(std::get<QByteArray>(schema.backgroundImage->data), QByteArray("\x89PNG\r\n\x1a\n"));
    ASSERT_EQ(read.storage->templates.size(), 2);
    EXPECT_EQ(read.storage->labelNodes()[1]->color().rgba(), 0xFFFF0000u);
}

TEST(LabelTemplateStorageTest, EditorReadersWriteTextsLinesAndShapesBackByteForByte)
{
    // The editor's own node readers, not the test node: every kind's keys in their written order.
    const QByteArray text = readDocumentFixture("two_colour_label.json");
    const auto read = LabelTemplateStorage::read(text);
    ASSERT_TRUE(read) << read.error.toStdString();
    ASSERT_EQ(read.storage->templates.size(), 4);
    EXPECT_EQ(read.storage->toJsonText(), text);
}

TEST(LabelTemplateStorageTest, ReaderDefaultsAndLeniency)
{
    // Values of the wrong kind fall back to a default here instead of failing the read. The real
    // 1.0 is no quarter turn count and gives 0, "yes" is no boolean and gives false, and "Windows"
    // misses the platform name by its capital letter. An empty size becomes 100 x 100.
    const auto schema = LabelTemplateSchema::fromJson(Json::parse(
        R"({"size":{},"circular":"yes","quarter_turns":1.0,"background_image":"x","background_color":"red",)"
        R"("device":"Windows","column_count":2.0,"column_spacing":2,"variable_links":{},"excel":[],"extra":1})"));
    EXPECT_EQ(schema.size, QSizeF(100, 100));
    EXPECT_EQ(schema.scale, 1.0);
    EXPECT_FALSE(schema.circular);
    EXPECT_EQ(schema.quarterTurns, 0);
    EXPECT_FALSE(schema.backgroundImage);
    // The default is opaque white; the dump below writes the same 32 bits as the number
    // 4294967295.
    EXPECT_EQ(schema.backgroundColor.rgba(), 0xFFFFFFFFu);
    EXPECT_FALSE(schema.device);
    EXPECT_FALSE(schema.version);
    EXPECT_FALSE(schema.columnCount);
    EXPECT_FALSE(schema.columnSpacing);
    EXPECT_TRUE(schema.variableLinks.isEmpty());
    EXPECT_FALSE(schema.excel);
    // The counterpart of the integer 2 above, which was ignored: the spacing has to be written as
    // a real to be taken.
    EXPECT_EQ(LabelTemplateSchema::fromJson(Json::parse(R"({"size":{},"column_spacing":2.0})")).columnSpacing, 2.0);

    // A schema without a platform writes "windows"; absent optional keys write null.
    EXPECT_EQ(schema.toJson().dump(),
              R"({"size":{"width":100.0,"height":100.0},"scale":1.0,"circular":false,"quarter_turns":0,)"
              R"("background_image":null,"background_color":4294967295,"version":null,"device":"windows",)"
              R"("column_count":null,"column_spacing":null,"template_shape_id":null,"title":null,)"
              R"("variable_links":[],"excel":null})");
}

TEST(LabelTemplateStorageTest, WrongKindsFailWithAClearError)
{
    DocTestNode::Readers readers;
    // Each entry is broken in its own way: integers where a size, scale or offset needs a real, a
    // missing schema, size or offset, numbers in place of names, a node that is no object, JSON
    // cut off before its last brace, and empty text. Leniency ends at these members: an integer
    // column spacing is ignored, an integer scale fails the document.
    const char *const bad[] = {
        R"({"schema":{"size":{"width":150,"height":90.0}},"templates":[]})",
        R"({"schema":{"size":{"width":150.0}},"templates":{}})",
        R"({"schema":{},"templates":[]})",
        R"({"templates":[]})",
        R"({"schema":{"size":{}, "scale":3},"templates":[]})",
        R"({"schema":{"size":{}, "title":7},"templates":[]})",
        R"({"schema":{"size":{}, "version":4},"templates":[]})",
        R"({"schema":{"size":{}, "background_image":{"type":"bytes","scale":1}},"templates":[]})",
        R"({"schema":{"size":{}, "variable_links":[{"variable":1}]},"templates":[]})",
        R"({"schema":{"size":{}},"templates":[{"code":"text","offset":{"x":1,"y":2.0},"size":{}}]})",
        R"({"schema":{"size":{}},"templates":[{"code":"text","size":{}}]})",
        R"({"schema":{"size":{}},"templates":[7]})",
        R"({"schema":{"size":{}},"templates":[])",
        "",
    };
    for (const char *text : bad) {
        // Broken text must come back as a false result with a message, not as an exception; one
        // that escaped would end the loop before the remaining entries were tried.
        const auto read = LabelTemplateStorage::read(QByteArray(text));
        EXPECT_FALSE(read) << text;
        EXPECT_FALSE(read.error.isEmpty()) << text;
    }
}

TEST(LabelTemplateStorageTest, UnknownCodesAreDroppedInOrder)
{
    DocTestNode::Readers readers;
    // Of five entries two survive. "star" is unknown, one entry has no code, and "Text" does not
    // match because codes are case-sensitive. The last two dropped entries lack an offset, which
    // fails the read for a known code, so the code is judged before the other members.
    const auto read = LabelTemplateStorage::read(Json::parse(
        R"({"schema":{"size":{}},"templates":[)"
        R"({"code":"text","id":"a","offset":{},"size":{}},{"code":"star","id":"s","offset":{},"size":{}},)"
        R"({"id":"nocode"},{"code":"Text","id":"t"},{"code":"barcode","id":"b","offset":{},"size":{}}]})"));
    ASSERT_TRUE(read) << read.error.toStdString();
    ASSERT_EQ(read.storage->templates.size(), 2);
    EXPECT_EQ(read.storage->templates[0]->key, "a");
    EXPECT_EQ(read.storage->templates[1]->key, "b");
}

TEST(LabelTemplateStorageTest, ImageRecords)
{
    // The SVG size gives a width alone; the missing height is filled with 100.0 and written out,
    // as the dump below shows.
    const auto image = LvImage::fromJson(Json::parse(
        R"({"path":"p","type":"svgNetwork","scale":2.0,"img_bytes":"AAE=","headers":{"a":"b"},"svg_size":{"width":3.0}})"));
    EXPECT_EQ(image.toJson().dump(), R"({"data":null,"scale":2.0,"svg_size":{"width":3.0,"height":100.0},)"
                                     R"("type":"svgNetwork","headers":{"a":"b"},"img_bytes":"AAE=","name":null,"path":"p"})");
    // The length is passed explicitly because the first byte is zero, which would otherwise end
    // the string at once.
    EXPECT_EQ(image.imageBytes, QByteArray("\x00\x01", 2));
    // Byte kinds carry their bytes in "data" and never write cached bytes; unknown kinds read as network.
    const auto bytes = LvImage::fromJson(Json::parse(R"({"type":"bytes","scale":1.0,"data":"AAE=","img_bytes":"AAA="})"));
    EXPECT_TRUE(bytes.toJson()["img_bytes"].is_null());
    EXPECT_EQ(LvImage::fromJson(Json::parse(R"({"type":"gif","scale":1.0})")).type, LvImageType::network);
    // Called directly, the image reader throws on a header value that is not a string, while
    // LabelTemplateStorage::read() reports failures through its error text.
    EXPECT_THROW(LvImage::fromJson(Json::parse(R"({"headers":{"a":1},"scale":1.0})")), JsonTypeError);
}

TEST(LabelTemplateStorageTest, CopiesShareLinksNotLists)
{
    DocTestNode::Readers readers;
    const auto read = LabelTemplateStorage::read(readDocumentFixture("label_document_full.json"));
    ASSERT_TRUE(read);
    const auto copy = read.storage->copy();
    EXPECT_EQ(copy->toJsonText(), read.storage->toJsonText());
    // These are pointers: the copy has nodes of its own that write the same text. The links on the
    // next line are the same objects in both documents, so changing a link through one changes it
    // in the other.
    EXPECT_NE(copy->templates[0], read.storage->templates[0]);
    EXPECT_EQ(copy->schema().variableLinks[0], read.storage->schema().variableLinks[0]);
    // Emptying the copy's list must not touch the original's, since just the links in it are
    // shared.
    copy->schema().variableLinks.clear();
    EXPECT_EQ(read.storage->schema().variableLinks.size(), 1);
    EXPECT_EQ(copy->schema().excel, read.storage->schema().excel);

    // Row documents take the bound value of the row node with the same id, else keep their own.
    auto row = std::make_shared<LabelTemplateStorage>();
    // The row node gets the key of the document's first node, because that key is what pairs the
    // two.
    auto rowNode = read.storage->labelNodes()[0]->copy({.key = read.storage->templates[0]->key});
    rowNode->setVarValue(QStringLiteral("Pear"));
    row->templates.append(rowNode);
    const auto filled = read.storage->copyWithVariable(row.get(), 3, true);
    EXPECT_EQ(filled->labelNodes()[0]->varValue(), "Pear");
    // The row has no node with the second node's key, and that node has no value of its own to
    // keep.
    EXPECT_EQ(filled->labelNodes()[1]->varValue(), std::nullopt);
    // With 0 and false the node keeps its own "Apple", although the row still holds "Pear".
    EXPECT_EQ(read.storage->copyWithVariable(row.get(), 0, false)->labelNodes()[0]->varValue(), "Apple");
}

// Members this version does not know, nested inside members it knows (the schema's size, an element's offset, its
// font, a table's border side and cell), come back from a save and a second read where they stood, two levels
// deep too; a member a reader takes although no writer writes it (a font's file) is this version's own and goes.
TEST(LabelTemplateStorageTest, UnknownMembersNestedAtEveryDepthAreKeptThroughASave)
{
    // Json is the ordered variant, which keeps members in the order they were read or added; that
    // makes the text comparison at the end meaningful.
    Json document = Json::parse(readDocumentFixture("two_colour_label.json").toStdString());
    document["templates"].push_back(Json::parse(readDocumentFixture("table_node_golden.json").toStdString()));
    document["templates"].push_back(Json::parse(readDocumentFixture("text_node_golden.json").toStdString()));
    // The fixture's four nodes are followed by the table at index 4 and the text at index 5, the
    // positions used below.
    ASSERT_EQ(document["templates"].size(), 6u);
    // A braced list of pairs that each start with a string becomes a JSON object, which is why the
    // braces are doubled.
    document["schema"]["size"]["x_future_size"] = {{"unit", "pt"}, {"grid", {{"step", 0.5}}}};
    document["templates"][0]["offset"]["x_future_offset"] = 7.5;
    document["templates"][5]["lv_font_family"]["x_future_font"] = {{"axes", {{"wght", 700}}}};
    document["templates"][4]["horizontal_border_rows"][0][0]["x_future_side"] = "groove";
    document["templates"][4]["row_data_source"][1]["children"][1]["x_future_cell"] = {{"merge", {{"right", 1}}}};
    // Copied after the unknown members went in and before the font bytes are added: this version
    // is fed to the reader, while document stays as the expected result.
    Json withReadersOwn = document;
    withReadersOwn["templates"][5]["lv_font_family"]["family_bytes"] = "AAEAAA==";

    const auto read = LabelTemplateStorage::read(QByteArray::fromStdString(withReadersOwn.dump()));
    ASSERT_TRUE(read) << read.error.toStdString();
    const auto again = LabelTemplateStorage::read(read.storage->toJsonText());
    ASSERT_TRUE(again) << again.error.toStdString();
    // Compared after two reads and two saves, so a member that survives the first save but is lost
    // on the second read shows up too.
    EXPECT_EQ(again.storage->toJsonText(), QByteArray::fromStdString(document.dump()));
}
