// The label node base: ids, variable links, label JSON keys, painting protocol, unknown nodes.
#include "ostrel/test_box_node.h"
#include "ostrel/unknown_node.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <latch>
#include <thread>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace label_node_test {
// ordered_json iterates in insertion order, so the result shows the order in which the keys were
// written; plain nlohmann::json would sort them.
std::vector<std::string> keysOf(const Json &json)
{
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    return keys;
}
} // namespace label_node_test
using label_node_test::keysOf;

// A kind that accepts variables, like the text and barcode kinds.
class LinkableTestNode : public TestBoxNode {
public:
    using TestBoxNode::TestBoxNode;
    // Without this override a variable is stored but isLinkVariable() stays false, as the line
    // node further down shows.
    bool canLinkVariable() const override { return true; }
};

TEST(LabelCanvasNode, IdsAreMicrosecondDigitsUniqueAndRefkeyWins)
{
    QSet<QString> ids;
    for (int i = 0; i < 1000; ++i) {
        TestBoxNode node;
        ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(node.key).hasMatch()) << node.key.toStdString();
        ids.insert(node.key);
    }
    EXPECT_EQ(ids.size(), 1000) << "nodes made within one microsecond still get distinct ids";

    // A key given by the caller comes first, then refkey; an id is generated only when both are
    // absent.
    TestBoxNode withRef(QSizeF(1, 1), {.refkey = QStringLiteral("r1")});
    EXPECT_EQ(withRef.key, QStringLiteral("r1"));
    TestBoxNode withKey(QSizeF(1, 1), {.key = QStringLiteral("k"), .refkey = QStringLiteral("r1")});
    EXPECT_EQ(withKey.key, QStringLiteral("k"));
}

// The print road's painters make nodes at once (each barcode's symbol is a node of its own).
TEST(LabelCanvasNode, NodesMadeOnSeveralThreadsAtOnceGetDistinctIds)
{
    constexpr int kThreads = 8;
    constexpr int kNodesEach = 20000;
    // Sized before the threads start, and each thread fills only its own entry, so no lock is
    // needed. The main thread reads the lists after join().
    std::vector<std::vector<QString>> made(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            made[t].reserve(kNodesEach);
            // Holds each thread until all eight have arrived, so that they generate ids at the
            // same time. Without it the early threads could finish before the last one starts.
            start.arrive_and_wait();
            for (int i = 0; i < kNodesEach; ++i)
                made[t].push_back(TestBoxNode().key);
        });
    for (std::thread &thread : threads)
        thread.join();
    QSet<QString> ids;
    for (const std::vector<QString> &keys : made)
        for (const QString &key : keys)
            ids.insert(key);
    EXPECT_EQ(ids.size(), kThreads * kNodesEach);
}

TEST(LabelCanvasNode, VariableLinkNeedsAKindThatAcceptsIt)
{
    LinkableTestNode text(QSizeF(1, 1), {.variable = QStringLiteral("name")});
    EXPECT_TRUE(text.isLinkVariable());
    // An empty variable counts as no link, even for a kind that accepts one.
    text.setVariable(QString());
    EXPECT_FALSE(text.isLinkVariable());

    TestBoxNode line(QSizeF(1, 1), {.variable = QStringLiteral("name")}, NodeCode::line);
    EXPECT_FALSE(line.isLinkVariable());
    const Json json = line.toJson();
    // The variable is still written for a kind that cannot use it, so a reader has to go by
    // is_link_variable.
    EXPECT_EQ(json["is_link_variable"], false);
    EXPECT_EQ(json["variable"], "name");
    EXPECT_EQ(json["code"], "line");
}

TEST(LabelCanvasNode, LabelJsonKeepsEngineOrderAndAppendsLabelKeys)
{
    TestBoxNode node(QSizeF(20, 10), {.color = QColor::fromRgba(0xFFFF0000), .refkey = QStringLiteral("r")});
    const Json json = node.toJson();
    // The list is compared in full and in order, so a key added to the label node's JSON has to be
    // entered here at its place.
    const std::vector<std::string> expected = {
        "size", "offset", "quarter_turns", "label", "allow_resize", "allow_move", "clip_behavior", "ratio_box",
        "value", "lock", "id", "angle", "version", "device", "code", "color", "refkey", "serial", "variable",
        "var_value", "is_link_variable"};
    EXPECT_EQ(keysOf(json), expected);
    EXPECT_EQ(json["version"], "004");
    EXPECT_EQ(json["device"], "windows");
    EXPECT_EQ(json["code"], "path");
    EXPECT_EQ(json["color"].get<std::uint64_t>(), 0xFFFF0000u);
    EXPECT_TRUE(json["serial"].is_null());
    EXPECT_TRUE(json["variable"].is_null());
    // A second reader sees the same values and types.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.dump()));
    EXPECT_EQ(doc.object().value(QStringLiteral("refkey")).toString(), QStringLiteral("r"));
    // The colour is stored as unsigned 32-bit ARGB: 0xFFFF0000 is 4294901760, too large for a
    // signed 32-bit integer but held exactly by a double.
    EXPECT_EQ(doc.object().value(QStringLiteral("color")).toDouble(), 4294901760.0);
}

TEST(LabelCanvasNode, BuildRemembersContextStartsInitEveryTimeAndPaints)
{
    TestBoxNode node(QSizeF(4, 4), {.color = QColor(Qt::blue)});
    EXPECT_EQ(node.controller(), nullptr);
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A made-up address that serves only for comparison; the test works as long as building and
    // painting this node do not dereference it.
    auto *scope = reinterpret_cast<LabelCanvasController *>(0x1234);
    node.build(painter, QSizeF(4, 4), {.labelScope = scope});
    node.build(painter, QSizeF(4, 4), {.labelScope = scope});
    painter.end();
    // Each build() starts init() again, so a node's init() has to cope with repeated calls.
    EXPECT_EQ(node.initCalls, 2);
    EXPECT_EQ(node.paints, 2);
    EXPECT_EQ(node.controller(), scope);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(node.jsonVersion(), QStringLiteral("004"));
    node.dispose();
    EXPECT_EQ(node.controller(), nullptr);
}

TEST(LabelCanvasNode, BuildDrawWidgetPreparesThenPaints)
{
    TestBoxNode node(QSizeF(3, 3), {.color = QColor(Qt::green)});
    // The future delivers a drawing function once init() has run. The caller then paints with its
    // own painter and size, without going through build().
    QFuture<NodeDrawing> drawing = node.buildDrawWidget();
    drawing.waitForFinished();
    EXPECT_EQ(node.initCalls, 1);
    QImage image(3, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.result()(painter, QSizeF(3, 3));
    painter.end();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
}

TEST(LabelCanvasNode, CopyOfTheBaseIsUnimplemented)
{
    TestBoxNode node;
    try {
        node.copy();
        // FAIL() returns from the test and does not throw, so the catch below sees only what
        // copy() threw.
        FAIL() << "copy() should throw";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "copy() 方法未重写实现");
    }
}

TEST(UnknownNode, FromJsonIgnoresTheStoredMap)
{
    // The stored id, code and offset are all dropped: the node gets a new key, the origin as its
    // place and a size of 50 x 50. It writes the code unknown, so spiral is lost when the node is
    // saved again.
    const Json stored = {{"id", "keep-me"}, {"code", "spiral"}, {"offset", {{"x", 5.0}, {"y", 5.0}}}};
    auto node = UnknownNode::fromJson(stored);
    EXPECT_NE(node->key, QStringLiteral("keep-me"));
    EXPECT_EQ(node->offset(), QPointF(0, 0));
    EXPECT_EQ(node->realSize(), QSizeF(50, 50));
    const Json json = node->toJson();
    EXPECT_EQ(json["code"], "unknown");
    EXPECT_EQ(keysOf(json), keysOf(node->basicJson()));

    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    node->paint(painter, QSizeF(50, 50));
    painter.end();
    // One pixel that is not white is enough, which keeps the check independent of the font that
    // draws the word.
    bool inked = false;
    for (int y = 0; y < 50 && !inked; ++y)
        for (int x = 0; x < 50 && !inked; ++x)
            inked = image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked) << "the word unknown is drawn";
}

TEST(LvEnums, NamesAndTextForms)
{
    EXPECT_EQ(enumName(NodeCode::serialNumber), QStringLiteral("serialNumber"));
    EXPECT_EQ(enumText(NodeCode::interactive_image), QStringLiteral("NodeCode.interactive_image"));
    // Adding a kind changes this count, and one placed after table also changes the last value.
    // The names are the enumerators' own spelling, which the JSON code key carries too, as with
    // line above, so renaming one changes saved labels.
    EXPECT_EQ(enumValues<NodeCode>().size(), 21);
    EXPECT_EQ(enumValues<NodeCode>().last(), NodeCode::table);
    EXPECT_EQ(enumName(LvSerialNumberType::number_letter_exclude_I_O), QStringLiteral("number_letter_exclude_I_O"));
    EXPECT_EQ(enumName(TargetPlatform::macOS), QStringLiteral("macOS"));
}
