/*
 * Checks how stored date/time, serial and barcode records become nodes and go back to JSON.
 * Records come from fixture files, are altered where a case needs it and passed to the fromJson
 * readers; the tests then look at refusals, defaults, repaired serial kinds, older barcode
 * versions and identical re-export. Further tests cover copying, the names of copies, minimum
 * sizes and the decoration of bound barcodes, and the stored codes are painted and decoded again
 * with ZXing. Records use ordered JSON, so comparing dumps also compares the order of keys.
 */
#include "canvas/node_button_decoration.h"
#include "ostrel/label_json_util.h"
#include "label_document/entity/mv_node_helpers.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_node_copy.h"
#include "label_document/nodes/mv_serial_node.h"

#include <gtest/gtest.h>

#include "support/zxing_read.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <ctime>

using Json = nlohmann::ordered_json;

// Records in UTC, so that the stored texts of date/time nodes match wherever the tests run.
class EditorNodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // tzset makes the C library read the changed TZ variable. The setting is made before each
        // test and stays in place for the rest of the process.
        qputenv("TZ", "UTC");
        tzset();
    }

    // The directory comes from the TAGWELL_FIXTURES environment variable. If the file cannot be
    // opened the check is recorded and the code goes on, but parsing the empty text then throws,
    // so the test ends there.
    static Json fixture(const char *name)
    {
        QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + "/editor_nodes/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return Json::parse(file.readAll().toStdString());
    }

    static Json first(const char *name) { return fixture(name).front(); }

    // The record is taken by value, so the caller's copy stays whole and calls can be nested to
    // drop several keys. It reaches top-level keys only, and a key that is absent is no error.
    static Json without(Json record, const char *key)
    {
        record.erase(key);
        return record;
    }

    // Paints the node as the editor would and reads the code back. With the default scale, a 200 x
    // 80 node gives an image of 880 x 400 pixels: four pixels per point plus 40 on each side.
    static std::string decoded(LabelCanvasNode &node, int scale = 4)
    {
        node.init().waitForFinished();
        const QSizeF size = node.realSize();
        QImage image((size * scale).toSize() + QSize(80, 80), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Translating before scaling keeps the white margin at 40 pixels; in the other order it
        // would be multiplied by the scale. Readers need such a quiet zone around a code.
        painter.translate(40, 40);
        painter.scale(scale, scale);
        node.paint(painter, size);
        // Painting has to be finished before the image is converted and read.
        painter.end();
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        const auto result = ZXing::ReadBarcode(
            {gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine())});
        return result.isValid() ? result.text() : std::string("<none>");
    }
};

TEST_F(EditorNodesTest, GoldenRecordsReExportIdentically)
{
    for (const char *file : {"datetime.json", "serial_number.json", "barcode.json"}) {
        for (const Json &record : fixture(file)) {
            const LabelNodePtr node = MvNodeHelpers::fromJson(record);
            // The comparison is on text, so key order and number form count too: 12 and 12.0 would
            // differ.
            EXPECT_EQ(node->toJson().dump(2), record.dump(2)) << file << " " << record["id"];
        }
    }
}

TEST_F(EditorNodesTest, ReadersRefuseMissingRequiredKeysAndWrongKinds)
{
    const Json date = first("datetime.json");
    const Json serial = first("serial_number.json");
    const Json barcode = first("barcode.json");
    // The name sits inside the nested lv_type object, which the without helper cannot reach.
    Json lvTypeWithoutName = barcode;
    lvTypeWithoutName["lv_type"].erase("name");
    Json integerFontSize = date;
    // Font sizes are stored as floating-point numbers, and an integer is refused, not converted. A
    // font size that is absent altogether is a different case and gets a default.
    integerFontSize["font_size"] = 12;
    Json farFuture = date;
    // date_time counts milliseconds since the epoch. A number out of range has to throw, whereas a
    // text in its place is replaced by the current time.
    farFuture["date_time"] = 8'640'000'000'000'001;
    // The lambdas hold references to the records above and run in the loop below, so the records
    // must stay unchanged in between.
    const struct {
        const char *name;
        std::function<void()> read;
    } failing[] = {
        {"date without italic", [&] { MvDateTimeNode::fromJson(without(date, "italic")); }},
        {"date without reverse", [&] { MvDateTimeNode::fromJson(without(date, "reverse")); }},
        {"date without allow_move", [&] { MvDateTimeNode::fromJson(without(date, "allow_move")); }},
        {"date without size", [&] { MvDateTimeNode::fromJson(without(date, "size")); }},
        {"date with an integer font size", [&] { MvDateTimeNode::fromJson(integerFontSize); }},
        {"date beyond the date-time range", [&] { MvDateTimeNode::fromJson(farFuture); }},
        {"serial without serial_index", [&] { MvSerialNode::fromJson(without(serial, "serial_index")); }},
        {"serial without bold", [&] { MvSerialNode::fromJson(without(serial, "bold")); }},
        {"serial without offset", [&] { MvSerialNode::fromJson(without(serial, "offset")); }},
        {"barcode without ratio_box", [&] { MvBarcodeNode::fromJson(without(barcode, "ratio_box")); }},
        {"barcode without lv_type", [&] { MvBarcodeNode::fromJson(without(barcode, "lv_type")); }},
        {"barcode symbology without a name", [&] { MvBarcodeNode::fromJson(lvTypeWithoutName); }},
    };
    for (const auto &c : failing)
        EXPECT_THROW(c.read(), JsonTypeError) << c.name;
}

TEST_F(EditorNodesTest, ReadersFillTheirDefaults)
{
    Json date = first("datetime.json");
    date["date_time"] = "yesterday";
    date.erase("date_format");
    const auto before = QDateTime::currentDateTime().addSecs(-1);
    const auto dateNode = MvDateTimeNode::fromJson(date);
    EXPECT_GE(dateNode->dateTime(), before); // a text is no date-time: the current time
    EXPECT_EQ(dateNode->getDateFormat(), std::nullopt);
    // With no date format the node shows no date, and eight characters fit a time such as
    // 14:05:09.
    EXPECT_EQ(dateNode->text().size(), 8); // the time alone
    EXPECT_EQ(MvDateTimeNode::fromJson(without(first("datetime.json"), "font_size"))->fontSize, 10.0);

    // Which keys may be missing depends on the kind: reverse and allow_move are filled in for a
    // serial but refused for a date. The default font size differs as well, 20 here against 10 for
    // a date.
    const auto serialNode = MvSerialNode::fromJson(
        without(without(without(first("serial_number.json"), "reverse"), "allow_move"), "font_size"));
    EXPECT_FALSE(serialNode->reverse);
    EXPECT_TRUE(serialNode->allowMove);
    EXPECT_EQ(serialNode->fontSize, 20.0);

    const auto barcodeNode =
        MvBarcodeNode::fromJson(without(without(first("barcode.json"), "background_color"), "allow_resize"));
    // A stored barcode with no background colour becomes opaque white.
    EXPECT_EQ(barcodeNode->backgroundColor.rgba(), 0xFFFFFFFFu);
    EXPECT_TRUE(barcodeNode->allowResize);
    EXPECT_EQ(MvBarcodeNode::fromJson(without(first("barcode.json"), "font_height"))->fontHeight, 15.0);
}

TEST_F(EditorNodesTest, MissingOrUnknownSerialKindIsRepaired)
{
    // A missing or unknown kind is worked out from the start value: "00FF" is no decimal number
    // but reads as hexadecimal, and "0042" is taken as decimal. When the value fits neither, as
    // with "XYZ", the kind becomes decimal and the start is replaced, by "0000" in a serial and by
    // "12345678" in a barcode. A known kind is kept with its value, even "letter" with "0012".
    const struct {
        std::optional<std::string> serial;
        std::optional<std::string> kind;
        LvSerialNumberType type;
        QString start;
        const char *barcodeStart;
    } cases[] = {
        {"00FF", std::nullopt, LvSerialNumberType::radix_16, "00FF", "00FF"},
        {"0042", "bogus", LvSerialNumberType::radix_10, "0042", "0042"},
        {"XYZ", std::nullopt, LvSerialNumberType::radix_10, "0000", "12345678"},
        {std::nullopt, std::nullopt, LvSerialNumberType::radix_10, "0000", "12345678"},
        {"0012", "letter", LvSerialNumberType::letter, "0012", "0012"}, // taken unchecked
    };
    for (const auto &c : cases) {
        Json serial = first("serial_number.json");
        Json barcode = first("barcode.json");
        // Both keys are removed first, so that a case without a value tests a missing key and not
        // what the fixture happens to hold.
        for (Json *record : {&serial, &barcode}) {
            record->erase("serial");
            record->erase("serial_type");
            if (c.serial)
                (*record)["serial"] = *c.serial;
            if (c.kind)
                (*record)["serial_type"] = *c.kind;
        }
        const auto serialNode = MvSerialNode::fromJson(serial);
        EXPECT_EQ(serialNode->getSerialTypeWrapper().type, c.type) << c.serial.value_or("-");
        EXPECT_EQ(serialNode->getSerial(), c.start) << c.serial.value_or("-");
        const auto barcodeNode = MvBarcodeNode::fromJson(barcode);
        EXPECT_EQ(barcodeNode->getSerialTypeWrapper().type, c.type) << c.serial.value_or("-");
        EXPECT_EQ(barcodeNode->getSerial(), c.barcodeStart) << c.serial.value_or("-");
    }
}

TEST_F(EditorNodesTest, VersionTwoBarcodesDeriveTheirContentSource)
{
    // For version "002" the source is derived: the serial flag comes first, then content that the
    // date format can read, and otherwise it is plain text. The stored content_type and date_time
    // are then set aside, which is why the third case expects no date. Other records keep both as
    // stored, so 1234 comes back as the date-time.
    const struct {
        const char *name;
        const char *version;
        std::optional<bool> serialFlag;
        std::optional<std::string> content;
        NodeContentType type;
        std::optional<QDateTime> dateTime;
    } cases[] = {
        {"serial flag wins", "002", true, "2023-05-01", NodeContentType::number, std::nullopt},
        {"a date in the content", "002", std::nullopt, "2023-05-01", NodeContentType::time,
         QDateTime(QDate(2023, 5, 1), QTime(0, 0))},
        {"content the pattern cannot read", "002", false, "abc", NodeContentType::string, std::nullopt},
        {"current records keep what they say", "004", true, "2023-05-01", NodeContentType::string,
         QDateTime::fromMSecsSinceEpoch(1234)},
        {"no version counts as current", nullptr, std::nullopt, "2023-05-01", NodeContentType::string,
         QDateTime::fromMSecsSinceEpoch(1234)},
    };
    for (const auto &c : cases) {
        Json record = first("barcode.json");
        record["code"] = "qrcode";
        // A case with no version stores an explicit null and does not drop the key.
        record["version"] = c.version ? Json(c.version) : Json(nullptr);
        record["date_format"] = "yyyy-MM-dd";
        // With the time format gone the pattern is the date alone, so "2023-05-01" reads as
        // midnight of that day.
        record.erase("time_format");
        record["content_type"] = "string";
        record["date_time"] = 1234;
        if (c.serialFlag)
            record["is_enable_serial"] = *c.serialFlag;
        // Each case must supply content, since the optional is dereferenced unchecked; a record
        // without content is tested on its own below.
        record["content"] = *c.content;
        const auto node = MvBarcodeNode::fromJson(record);
        EXPECT_EQ(node->contentType, c.type) << c.name;
        EXPECT_EQ(node->getDateTime(), c.dateTime) << c.name;
        EXPECT_EQ(node->code(), NodeCode::qrcode) << c.name;
        EXPECT_EQ(node->toJson()["code"], "qrcode") << c.name;
    }
    // A "002" record cannot do without its content, and the reader throws instead of filling in a
    // default.
    Json contentless = first("barcode.json");
    contentless["version"] = "002";
    contentless.erase("content");
    EXPECT_THROW(MvBarcodeNode::fromJson(contentless), JsonTypeError);
}

TEST_F(EditorNodesTest, CopiesKeepTheirSettings)
{
    // Compares the full export except for id and offset, the two fields a copy is meant to change.
    const auto same = [](const LabelNodePtr &copy, const LabelNodePtr &source) {
        return without(without(copy->toJson(), "id"), "offset") == without(without(source->toJson(), "id"), "offset");
    };
    for (const Json &record : fixture("datetime.json")) {
        const auto date = MvDateTimeNode::fromJson(record);
        const auto twin = std::dynamic_pointer_cast<MvDateTimeNode>(date->copy({.key = QStringLiteral("k2")}));
        ASSERT_TRUE(twin);
        EXPECT_EQ(twin->key, "k2");
        // With neither an offset nor a controller given, the copy is still shifted by 10 points
        // each way.
        EXPECT_EQ(twin->offset(), date->offset() + QPointF(10, 10));
        EXPECT_TRUE(same(twin, date)) << twin->toJson().dump(1);
        EXPECT_EQ(twin->color(), date->textColor);
    }
    for (const Json &record : fixture("barcode.json")) {
        const auto code = MvBarcodeNode::fromJson(record);
        // The colour is changed after reading, so the copy has to take the node's present state
        // and not that of the record.
        code->setColor(QColor::fromRgba(0xFFFF0000));
        const auto twin = code->copy({.offset = QPointF(3, 4)});
        EXPECT_EQ(twin->offset(), QPointF(3, 4));
        EXPECT_TRUE(same(twin, code)) << twin->toJson().dump(1);
    }

    // Copy index 5 with interval 2 moves the start "0001" on by 10, which gives 11, padded to four
    // digits as "0011" between prefix and suffix. The start itself stays "0001", and only the
    // index tells the copies apart.
    MvSerialNodeArgs args;
    args.interval = 2;
    args.prefix = QStringLiteral("No.");
    args.suffix = QStringLiteral("-A");
    const MvSerialNode serial(std::nullopt, {}, QStringLiteral("0001"), 0, 12, 0.1, args);
    const auto numbered = std::dynamic_pointer_cast<MvSerialNode>(serial.copy({.serialIndex = 5}));
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->text(), "No.0011-A");
    EXPECT_EQ(numbered->getSerial(), "0001");
    const auto code = MvBarcodeNode::fromJson(first("barcode.json"));
    EXPECT_EQ(std::dynamic_pointer_cast<MvBarcodeNode>(code->copy({.serialIndex = 7}))->serialIndex, 7);
}

TEST_F(EditorNodesTest, CopiesInTheEditorAreNamedFromTheirSource)
{
    MivoraControllerArgs args;
    args.size = {40, 30};
    MivoraController editor(args);
    const auto date = MvDateTimeNode::fromJson(fixture("datetime.json")[0]); // labelled "Due"
    editor.add(date, false);
    EXPECT_EQ(MvNodeCopy::replicaLabel(*date, editor, "new_time"), "Due-Copy");
    auto twin = date->copy({.key = QStringLiteral("k2")});
    // This copy was made without a controller, so the name is set by hand. Once the node is in the
    // editor "Due-Copy" is taken, and the next name gets a number.
    twin->label = QStringLiteral("Due-Copy");
    editor.add(twin, false);
    EXPECT_EQ(MvNodeCopy::replicaLabel(*date, editor, "new_time"), "Due-Copy1");
    const auto unnamed = MvDateTimeNode::fromJson(fixture("datetime.json")[1]);
    // Here the name is built on "Time", the default name of a new date element, and not on a label
    // from the record.
    EXPECT_EQ(MvNodeCopy::replicaLabel(*unnamed, editor, "new_time"), "Time-Copy");
}

TEST_F(EditorNodesTest, BarcodeMinimumSizeFollowsItsProportion)
{
    // With ratioBox the longer side stops at 9 and the other follows the proportion: 200 x 80
    // gives 9 x 80 / 200 = 3.6 for the height. Without it both sides stop at 9, whatever the
    // shape.
    const struct {
        QSizeF size;
        bool ratioBox;
        QSizeF minimum;
    } cases[] = {
        {{200, 80}, true, {9, 3.6}},
        {{80, 200}, true, {3.6, 9}},
        {{50, 50}, true, {9, 9}},
        {{200, 80}, false, {9, 9}},
    };
    for (const auto &c : cases) {
        MvBarcodeNodeArgs args;
        args.barcode.ratioBox = c.ratioBox;
        const MvBarcodeNode node(NodeCode::barcode, QStringLiteral("1"), std::nullopt, std::nullopt,
                                 LvBarcodeType::defBarcodeTypes().front(), 10, {}, 0, c.size, args);
        // The scaled side comes from a floating-point division, hence the tolerance.
        EXPECT_NEAR(node.minBundleSize().width(), c.minimum.width(), 1e-9) << c.size.width();
        EXPECT_NEAR(node.minBundleSize().height(), c.minimum.height(), 1e-9) << c.size.width();
    }
}

TEST_F(EditorNodesTest, OnlyBoundBarcodesBringTheirOwnDecoration)
{
    Json record = first("barcode.json");
    EXPECT_EQ(MvBarcodeNode::fromJson(record)->buttonDecoration(), nullptr);
    // The third record is the bound one; the first, checked above, has no decoration of its own.
    const auto bound = MvBarcodeNode::fromJson(fixture("barcode.json")[2]);
    const auto decoration = bound->buttonDecoration();
    ASSERT_TRUE(decoration);
    ASSERT_TRUE(decoration->builderBackground());
    EXPECT_EQ(decoration->position, NodeDecorationPosition::bottomRight);
    // The variable pattern shows behind a selected node only.
    MivoraController editor(MivoraControllerArgs{.size = {40, 30}});
    for (const bool selected : {false, true}) {
        QImage box(60, 24, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::transparent);
        QPainter painter(&box);
        // The background is painted on a transparent image, so a difference from a blank one means
        // that something was drawn.
        decoration->builderBackground()(painter, QSizeF(60, 24), editor, selected, 0, 0);
        painter.end();
        // The blank has the same size and format as the box, so the comparison depends on the
        // pixels alone.
        const QImage empty = [&] {
            QImage blank(box.size(), box.format());
            blank.fill(Qt::transparent);
            return blank;
        }();
        EXPECT_EQ(box != empty, selected);
    }
}

TEST_F(EditorNodesTest, StoredCodesDecodeBack)
{
    for (const Json &record : fixture("barcode.json")) {
        const auto node = MvBarcodeNode::fromJson(record);
        // The expected text is what the node says it encodes, which covers records whose code is
        // not simply their stored content.
        EXPECT_EQ(decoded(*node), node->contentToEncode().toStdString()) << record["id"];
    }
}
