#include "canvas/infinite_draw_image.h"
#include "ostrel/lv_date_time_node.h"
#include "ostrel/lv_serial_node.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <nlohmann/json.hpp>

namespace date_serial_test {
QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

std::shared_ptr<LvDateTimeNode> dateNode(DateTimeNodeArgs args)
{
    TextNodeStyle style;
    style.fontSize = 12;
    return std::make_shared<LvDateTimeNode>(args, style);
}

std::shared_ptr<LvSerialNode> serialNode(SerialNodeArgs args)
{
    return std::make_shared<LvSerialNode>(args, TextNodeStyle{});
}
} // namespace date_serial_test

TEST(DateTimeNode, ShowsTheComposedPattern)
{
    using date_serial_test::at;
    auto node = date_serial_test::dateNode({.dateFormat = QStringLiteral("yyyy-MM-dd"), .timeFormat = QStringLiteral("HH:mm:ss"),
                                            .time = at(2024, 3, 5, 7, 8, 9)});
    EXPECT_EQ(node->text(), "2024-03-05 07:08:09");
    EXPECT_EQ(node->code(), NodeCode::datetime);
    EXPECT_FALSE(node->canLinkVariable());
    node->setDateFormat(std::nullopt);
    EXPECT_EQ(node->text(), "07:08:09");
    node->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    node->setTimeFormat(QString());
    EXPECT_EQ(node->text(), "2024-03-05 ");
    EXPECT_TRUE(node->prepareError().isEmpty());

    const auto json = node->toJson();
    EXPECT_EQ(json["date_type"], "regular");
    EXPECT_EQ(json["offset_time"], nlohmann::ordered_json::parse("[0,0,0,0,0,0]"));
    EXPECT_EQ(json["date_time"], at(2024, 3, 5, 7, 8, 9).toMSecsSinceEpoch());
    EXPECT_EQ(json["text"], "2024-03-05 ");
    EXPECT_EQ(json["code"], "datetime");
}

TEST(DateTimeNode, DefaultBoxIsTheSampleText)
{
    auto node = date_serial_test::dateNode({.dateFormat = QStringLiteral("HH")});
    LvTextStyle sample;
    sample.fontSize = 12;
    sample.family = QString::fromLatin1(LvFontFamily::defaultFamilyAsset);
    // Measured apart from the node's own layout: two lines of 12 units, as wide as the longer line.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(sample.font(), &device);
    const double longer = std::max(metrics.horizontalAdvance(QStringLiteral("yyyy年MM月dd日")),
                                   metrics.horizontalAdvance(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(node->size->height(), 24.0);
    EXPECT_NEAR(node->size->width(), longer, 0.5);
}

TEST(DateTimeNode, LiveClockAddsOffsetsWithCalendarCarry)
{
    using date_serial_test::at;
    auto live = date_serial_test::dateNode({.dateType = DateType::changes, .offsetTime = {0, 1, 0, 0, 0, 0},
                                            .dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss")});
    live->onReadTimerUpdate(at(2024, 1, 31, 10, 0, 0));
    EXPECT_EQ(live->text(), "2024-03-02 10:00:00");
    live->offsetTime = {0, 0, 0, 0, 0, -30};
    live->onReadTimerUpdate(at(2024, 1, 1, 10, 0, 10));
    EXPECT_EQ(live->text(), "2024-01-01 09:59:40");

    const struct {
        QDateTime tick;
        std::array<int, 6> offsets;
        QDateTime expected;
    } cases[] = {
        {at(2024, 12, 15, 0, 0, 0), {0, 1, 0, 0, 0, 0}, at(2025, 1, 15, 0, 0, 0)},
        {at(2024, 1, 1, 0, 0, 5), {0, 0, 0, 0, 0, -10}, at(2023, 12, 31, 23, 59, 55)},
        {at(2024, 2, 29, 23, 0, 0), {1, 0, 0, 2, 0, 0}, at(2025, 3, 2, 1, 0, 0)},
        {at(2024, 3, 1, 12, 0, 0), {0, -14, -1, 0, 0, 0}, at(2022, 12, 31, 12, 0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LvDateTimeNode::addCalendarOffsets(c.tick, c.offsets), c.expected) << c.tick.toString().toStdString();

    auto fixed = date_serial_test::dateNode({.dateFormat = QStringLiteral("HH:mm"), .time = at(2024, 1, 1, 8, 0, 0)});
    fixed->onReadTimerUpdate(at(2024, 5, 5, 5, 5, 5));
    EXPECT_EQ(fixed->text(), "08:00");
}

TEST(DateTimeNode, ComparisonIgnoresTheMomentOfLiveNodesOnly)
{
    using date_serial_test::at;
    auto live = date_serial_test::dateNode({.dateType = DateType::changes, .dateFormat = QStringLiteral("HH:mm"), .time = at(2024, 1, 1, 8, 0, 0)});
    auto stored = live->toJson();
    stored["date_time"] = at(2024, 1, 2, 9, 0, 0).toMSecsSinceEpoch();
    stored["text"] = "09:00";
    EXPECT_TRUE(live->isEqualJson(stored));
    auto regular = date_serial_test::dateNode({.dateFormat = QStringLiteral("HH:mm"), .time = at(2024, 1, 1, 8, 0, 0)});
    auto other = regular->toJson();
    other["date_time"] = at(2024, 1, 2, 9, 0, 0).toMSecsSinceEpoch();
    EXPECT_FALSE(regular->isEqualJson(other));
}

TEST(DateTimeNode, UnformattableMomentShowsTheErrorLabelAndIsReported)
{
    auto broken = date_serial_test::dateNode({.dateFormat = QStringLiteral("yyyy"), .time = QDateTime()});
    EXPECT_EQ(broken->text(), QStringLiteral("时间错误"));
    EXPECT_EQ(broken->toJson()["text"], "时间错误");
    auto bitmap = InfiniteDrawImage::toBitmap(std::nullopt, false, std::nullopt, false, {broken}, 0, 1, 0, QSizeF(100, 50)).result();
    ASSERT_EQ(bitmap.failures.size(), 1);
    EXPECT_TRUE(bitmap.failures.first().startsWith(broken->key + ": "));
}

TEST(SerialNode, ShowsTheCounterBetweenPrefixAndSuffix)
{
    auto node = date_serial_test::serialNode({.interval = 1, .serial = QStringLiteral("0001"), .prefix = QStringLiteral("No."),
                                              .suffix = QStringLiteral("/A"), .serialIndex = 4});
    EXPECT_EQ(node->text(), "No.0005/A");
    EXPECT_EQ(node->serial(), "0001");
    node->setSerialIndex(0);
    EXPECT_EQ(node->serialIndexText(), "0001");

    auto step = date_serial_test::serialNode({.interval = 10, .serial = QStringLiteral("0005"), .serialIndex = 3});
    EXPECT_EQ(step->text(), "0035");
    auto empty = date_serial_test::serialNode({.interval = 3, .serialIndex = 2});
    EXPECT_EQ(empty->text(), "6");
    auto letters = date_serial_test::serialNode({.serial = QStringLiteral("Z"), .serialIndex = 1, .type = LvSerialNumberType::letter});
    EXPECT_EQ(letters->text(), "AA");

    node->init();
    const auto json = node->toJson();
    EXPECT_EQ(json["code"], "serialNumber");
    EXPECT_EQ(json["serial"], "0001");
    EXPECT_EQ(json["text"], "No.0001/A");
    EXPECT_EQ(json["interval"], 1);
    EXPECT_EQ(json["serial_index"], 0);
    EXPECT_EQ(json["serial_type"], "radix_10");
}

// A prefix, suffix or start value set on a counter boxed for "0000" widens the box, so that "No.0000" stands on
// one line (the break after "No." is a place where text may wrap); upright or turned, it never narrows, and the
// label-by-label count leaves the box as it is.
TEST(SerialNode, WhatTheUserSetsStaysOnOneLine)
{
    for (const int turns : {0, 1}) {
        SCOPED_TRACE(turns);
        auto node = date_serial_test::serialNode({.serial = QStringLiteral("0000")});
        node->quarterTurns = turns;
        node->init();
        const double oneLineHigh = node->textLayout->height();
        const auto along = [&] { return turns ? node->size->height() : node->size->width(); };
        const double counterWide = along();
        node->setPrefix(QStringLiteral("No."));
        node->init();
        EXPECT_EQ(node->textLayout->lines().size(), 1);
        EXPECT_DOUBLE_EQ(node->textLayout->height(), oneLineHigh);
        const double prefixWide = along();
        EXPECT_GT(prefixWide, counterWide);
        node->setSuffix(QStringLiteral(" kg"));
        node->setSerial(QStringLiteral("000001"));
        node->init();
        EXPECT_EQ(node->textLayout->lines().size(), 1);
        const double widest = along();
        node->setPrefix(std::nullopt);
        node->init();
        EXPECT_DOUBLE_EQ(along(), widest) << "a shorter text keeps the box the user has";
        node->setSerialIndex(999999);
        node->init();
        EXPECT_DOUBLE_EQ(along(), widest);
    }
}

TEST(SerialNode, CountersThatWouldPrintWrongAreReported)
{
    auto invalid = date_serial_test::serialNode({.serial = QStringLiteral("12a"), .serialIndex = 5});
    EXPECT_EQ(invalid->text(), "12a");
    EXPECT_FALSE(invalid->prepareError().isEmpty());
    auto negative = date_serial_test::serialNode({.interval = -10, .serial = QStringLiteral("0005"), .serialIndex = 1});
    EXPECT_EQ(negative->text(), "0005");
    EXPECT_FALSE(negative->prepareError().isEmpty());
    auto fine = date_serial_test::serialNode({.serial = QStringLiteral("0005"), .serialIndex = 1});
    EXPECT_TRUE(fine->prepareError().isEmpty());

    const auto bitmap = InfiniteDrawImage::toBitmap(std::nullopt, false, std::nullopt, false, {invalid, fine}, 0, 1, 0,
                                                    QSizeF(100, 50)).result();
    EXPECT_EQ(bitmap.failures.size(), 1);
}
