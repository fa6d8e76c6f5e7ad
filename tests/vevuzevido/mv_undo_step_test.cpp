// One undo step of the editor: the label's settings and its nodes, read back into fresh nodes.
#include "vevuzevido/state/mv_undo_step.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

// A complete record of a line node. It has to satisfy the strict reader, as a step with one
// unreadable node is refused as a whole.
Json line()
{
    return Json::parse(
        R"({"size":{"width":30.0,"height":3.0},"offset":{"x":1.0,"y":2.0},"quarter_turns":null,"label":null,)"
        R"("allow_resize":true,"allow_move":true,"clip_behavior":"none","ratio_box":false,"value":null,"lock":false,)"
        R"("id":"l1","angle":0.0,"version":"004","device":"windows","code":"line","color":4278190080,"refkey":null,)"
        R"("serial":null,"variable":null,"var_value":null,"is_link_variable":false,"width":30.0,"height":3.0,)"
        R"("thickness":1.0,"type":"solidLine","dotted_line_style":null,"dotted_line_point_style":null,)"
        R"("dotted_line_one_point_style":null,"dotted_line_two_point_style":null,"max_size":null,)"
        R"("orientation":"horizontal"})");
}

} // namespace

TEST(MvUndoStep, ReadsAMapWithSettingsAndABareList)
{
    const Json settings = Json::parse(R"({"width":90.0,"title":"Jar"})");
    const Json step = MvUndoStep::make(settings, Json::array({line()}));
    // Comparing the text also fixes the order of the keys, label before nodes, since ordered JSON
    // writes them as they were inserted.
    EXPECT_EQ(step.dump(), R"({"label":)" + settings.dump() + R"(,"nodes":[)" + line().dump() + "]}");

    const std::optional<MvUndoStep::Read> read = MvUndoStep::read(QString::fromStdString(step.dump()));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->nodes.size(), 1);
    ASSERT_TRUE(read->labelSettings);
    EXPECT_EQ(*read->labelSettings, settings);

    // The canvas engine's own steps are bare lists: nodes alone, the label left as it is.
    const std::optional<MvUndoStep::Read> bare = MvUndoStep::read(QString::fromStdString(Json::array({line()}).dump()));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->nodes.size(), 1);
    // Missing settings differ from empty ones: without a value the caller knows to leave the label
    // alone.
    EXPECT_FALSE(bare->labelSettings);
}

TEST(MvUndoStep, AStepThatCannotBeReadChangesNothing)
{
    // In turn: no text, no JSON, a map without nodes, nodes that are no list, a value that is
    // neither map nor list, and a node lacking most of its keys.
    for (const char *text : {"", "not json", R"({"label":{}})", R"({"nodes":{}})", "7",
                             R"({"nodes":[{"code":"line","id":"l1"}]})"})
        EXPECT_FALSE(MvUndoStep::read(QString::fromUtf8(text))) << text;
}

TEST(MvUndoStep, HoldsTheSameSettingsAndNodes)
{
    const Json settings = Json::parse(R"({"width":90.0})");
    const Json nodes = Json::array({line()});
    const Json step = MvUndoStep::make(settings, nodes);
    // The caller decides when two node lists are equal; the step itself compares only the
    // settings.
    const auto same = [&nodes](const Json &list) { return list == nodes; };
    EXPECT_TRUE(MvUndoStep::holds(step, settings, same));
    EXPECT_FALSE(MvUndoStep::holds(step, Json::parse(R"({"width":91.0})"), same));
    EXPECT_FALSE(MvUndoStep::holds(step, settings, [](const Json &) { return false; }));
    // A bare list carries no settings to compare, so it never counts as the same, even though its
    // nodes match.
    EXPECT_FALSE(MvUndoStep::holds(nodes, settings, same));
}
