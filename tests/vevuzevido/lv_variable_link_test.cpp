/*
 * Checks how a link from a variable to node ids and the column headers of an imported sheet are
 * compared, and how both are read from and written to JSON. In the cases tested, both ignore the
 * order of their lists when compared. Written JSON is compared as text, so member order counts as
 * well as content.
 */
#include "ostrel/label_json_util.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

TEST(LvVariableLinkTest, IdsIdentityAndEquality)
{
    LvVariableLink link("Name");
    link.addNodeId("a");
    link.addNodeId("b");
    // An id already held is not added again, so the list stays a, b in the order first seen.
    link.addNodeId("a");
    EXPECT_EQ(link.ids, QStringList({"a", "b"}));
    const auto copy = link.copy();
    // The copy has its own key yet still equals its source, so the key takes no part in equality.
    EXPECT_NE(copy->uniqueKey(), link.uniqueKey());
    EXPECT_TRUE(*copy == link);
    copy->ids = {"b", "a"};
    EXPECT_TRUE(*copy == link);
    copy->ids = {"b", "c"};
    EXPECT_FALSE(*copy == link);
    EXPECT_TRUE(link.removeId("a"));
    EXPECT_FALSE(link.removeId("a"));
}

TEST(LvVariableLinkTest, JsonRecords)
{
    const auto link = LvVariableLink::fromJson(Json::parse(R"({"variable":"Price","node_ids":["1","2"]})"));
    EXPECT_EQ(link->toJson().dump(), R"({"variable":"Price","node_ids":["1","2"]})");
    // A node_ids value that is not a list reads as empty, while a list holding a non-string
    // throws.
    EXPECT_TRUE(LvVariableLink::fromJson(Json::parse(R"({"variable":"P","node_ids":"1"})"))->ids.isEmpty());
    EXPECT_THROW(LvVariableLink::fromJson(Json::parse(R"({"node_ids":[]})")), JsonTypeError);
    EXPECT_THROW(LvVariableLink::fromJson(Json::parse(R"({"variable":3})")), JsonTypeError);
    EXPECT_THROW(LvVariableLink::fromJson(Json::parse(R"({"variable":"P","node_ids":[1]})")), JsonTypeError);
}

TEST(LvExcelEntityTest, JsonRecordsAndEquality)
{
    const char *text = R"({"file_name":"a.csv","headers":[{"column_idx":0,"header":"Name","variable":"Name"},)"
                       R"({"column_idx":1,"header":"Price","variable":null}]})";
    const auto entity = LvExcelEntity::fromJson(Json::parse(text));
    EXPECT_EQ(entity->toJson().dump(), text);
    LvExcelEntity swapped = *entity;
    std::swap(swapped.headers[0], swapped.headers[1]);
    EXPECT_TRUE(swapped == *entity);
    swapped.headers[0].variable = "Other";
    EXPECT_FALSE(swapped == *entity);

    const auto bare = LvExcelEntity::fromJson(Json::parse(R"({"headers":{}})"));
    EXPECT_EQ(bare->fileName, "");
    EXPECT_TRUE(bare->headers.isEmpty());
    // JSON 1.0 is a floating-point number, so it is refused as a column index although its value
    // is whole.
    for (const char *bad : {R"({"file_name":1})", R"({"headers":[{"column_idx":1.0,"header":"A"}]})",
                            R"({"headers":[{"header":"A"}]})", R"({"headers":[{"column_idx":1}]})"}) {
        EXPECT_THROW(LvExcelEntity::fromJson(Json::parse(bad)), JsonTypeError) << bad;
    }
}
