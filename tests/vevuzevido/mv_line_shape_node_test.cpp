/*
 * Covers line and shape nodes from stored record to node and back, then copying them and creating
 * new ones through their adapters. Two fixed JSON records feed the reading and copying tests, and
 * each test alters its own copy. Creation goes through one helper that places the node at a fixed
 * point, on an English editor whose label size is given in millimetres. Names come out differently
 * with and without an editor, so both ways of copying are tested.
 */
#include "label_document/nodes/mv_line_node.h"
#include "label_document/nodes/mv_shape_node.h"

#include "ostrel/label_json_util.h"
#include "vevuzevido/entity/mv_line_adapter.h"
#include "vevuzevido/entity/mv_shape_adapter.h"
#include "vevuzevido/state/mivora_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The size (75 by 9) and the separate width and height (12 and 1) disagree on purpose, so a test
// can tell which pair the reader uses. The max_size has no height, and only the point style of the
// two dotted styles is present.
Json lineRecord()
{
    return Json::parse(R"({"size":{"width":75.0,"height":9.0},"offset":{"x":3.0,"y":4.0},"label":"Rule",
        "allow_resize":true,"allow_move":false,"clip_behavior":"hardEdge","lock":true,"angle":30.0,"code":"line",
        "color":4294901760,"width":12.0,"height":1.0,"thickness":0.3,"type":"dottedLinePoint",
        "dotted_line_point_style":{"dotted_span":4.0,"dotted_step":2.0,"dotted_point_count":1,"dotted_point_width":1.0},
        "max_size":{"width":200.0},"orientation":"vertical"})");
}

// Leaves out thickness, label and most of the dotted style, so reading it also exercises the
// defaults.
Json shapeRecord()
{
    return Json::parse(R"({"size":{"width":45.0,"height":30.0},"offset":{"x":1.0,"y":2.0},"allow_resize":true,
        "allow_move":true,"code":"path","type":"oval","fill":true,"rounded":2.5,"line_type":"dottedLine",
        "dotted_line_style":{"dotted_span":3.0}})");
}

// An English editor for a label of the given size in millimetres, 3 points per millimetre.
std::unique_ptr<MivoraController> lineEditor(QSizeF mm)
{
    MivoraControllerArgs args;
    args.size = mm;
    args.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return std::make_unique<MivoraController>(args);
}

// Passes no key and waits for the adapter's future. The result is null when the adapter declines
// the request, so callers check it before use.
std::shared_ptr<LabelCanvasNode> created(MvBaseAdapter &adapter, MivoraController &editor, WillNewNodeInfo info)
{
    return adapter.createNode(editor, info, QPointF(7, 8), std::nullopt).result();
}

} // namespace

TEST(MvLineNode, ReadsTheSizeNotTheWrittenWidthAndHeight)
{
    const auto line = MvLineNode::fromJson(lineRecord());
    EXPECT_EQ(line->width, 75.0);
    EXPECT_EQ(line->height, 9.0);
    EXPECT_EQ(line->thickness, 0.3);
    EXPECT_EQ(line->type, LvLineType::dottedLinePoint);
    EXPECT_EQ(line->orientation, LvLineOrientation::vertical);
    EXPECT_EQ(line->maxSize, QSizeF(200, 100)); // a missing member reads 100
    ASSERT_TRUE(line->dottedLinePointStyle);
    EXPECT_EQ(line->dottedLinePointStyle->dottedPointCount, 1);
    EXPECT_FALSE(line->dottedLineStyle);
    EXPECT_FALSE(line->allowMove);
    EXPECT_EQ(line->clipBehavior, ClipBehavior::hardEdge);
    // The record's 4294901760 is 0xFFFF0000, opaque red, with alpha in the top byte.
    EXPECT_EQ(line->color().rgba(), 0xFFFF0000);

    // What it writes reads back to the same record.
    const Json written = line->toJson();
    EXPECT_EQ(MvLineNode::fromJson(written)->toJson(), written);
}

// An unrecognised name is not an error but falls back to the default, whereas a missing or wrongly
// typed required value throws.
TEST(MvLineNode, NamesAreMatchedExactlyAndThicknessIsRequired)
{
    Json record = lineRecord();
    // The record itself says "vertical" and "dottedLinePoint", so horizontal and solidLine below
    // can only be the fallbacks for names in the wrong case.
    record["orientation"] = "Vertical";
    record["type"] = "SolidLine";
    const auto line = MvLineNode::fromJson(record);
    EXPECT_EQ(line->orientation, LvLineOrientation::horizontal);
    EXPECT_EQ(line->type, LvLineType::solidLine);

    // A null value means that the key is removed, not that it is set to JSON null; other values
    // replace the stored one.
    const auto refused = [](const char *key, const Json &value) {
        Json broken = lineRecord();
        if (value.is_null())
            broken.erase(key);
        else
            broken[key] = value;
        EXPECT_THROW(MvLineNode::fromJson(broken), JsonTypeError) << key;
    };
    refused("thickness", nullptr);
    // An integer is refused where a double is expected; 1.0 would be the matching kind.
    refused("thickness", 1);
    refused("allow_move", nullptr);
    refused("offset", nullptr);
    // A missing height is allowed, as the record itself shows; what is refused here is the integer
    // width.
    refused("max_size", Json::parse(R"({"width":1})"));
}

TEST(MvShapeNode, ReadsWithItsDefaults)
{
    const auto shape = MvShapeNode::fromJson(shapeRecord());
    EXPECT_EQ(shape->type, LvShapeNodeType::oval);
    EXPECT_TRUE(shape->fill);
    EXPECT_EQ(shape->rounded, 2.5);
    // The record has no thickness, so 2.0 is the shape's default; a line throws in the same case.
    EXPECT_EQ(shape->thickness, 2.0);
    EXPECT_EQ(shape->lineType, LvLineType::dottedLine);
    EXPECT_EQ(shape->size, QSizeF(45, 30));
    ASSERT_TRUE(shape->dottedLineStyle);
    EXPECT_EQ(shape->dottedLineStyle->dottedSpan, 3.0);

    // Without a type the shape becomes a rectangle, and without fill it is an outline, although
    // the record had a filled oval.
    Json plain = shapeRecord();
    plain.erase("type");
    plain.erase("fill");
    const auto rectangle = MvShapeNode::fromJson(plain);
    EXPECT_EQ(rectangle->type, LvShapeNodeType::rectangle);
    EXPECT_FALSE(rectangle->fill);

    const Json written = shape->toJson();
    EXPECT_EQ(MvShapeNode::fromJson(written)->toJson(), written);
}

TEST(MvLineShapeNode, CopiesOutsideTheEditorKeepLabelAndMoveTenPoints)
{
    const auto line = MvLineNode::fromJson(lineRecord());
    const auto lineCopy = std::dynamic_pointer_cast<MvLineNode>(line->copy({.key = QStringLiteral("k2")}));
    ASSERT_TRUE(lineCopy);
    EXPECT_EQ(lineCopy->key, QStringLiteral("k2"));
    // The source sits at (3, 4), and with no offset given ten points are added to each coordinate.
    EXPECT_EQ(lineCopy->offset(), QPointF(13, 14));
    EXPECT_EQ(lineCopy->label, QStringLiteral("Rule"));
    Json expected = line->toJson(), actual = lineCopy->toJson();
    // A copy has its own id and position; everything else written, including lock and angle, must
    // match the source.
    for (const char *key : {"id", "offset"}) {
        expected.erase(key);
        actual.erase(key);
    }
    EXPECT_EQ(actual, expected);

    const auto shape = MvShapeNode::fromJson(shapeRecord());
    const auto shapeCopy = shape->copy({.offset = QPointF(50, 60)});
    EXPECT_EQ(shapeCopy->offset(), QPointF(50, 60));
    EXPECT_EQ(std::dynamic_pointer_cast<MvShapeNode>(shapeCopy)->dottedLineStyle, shape->dottedLineStyle);
}

// Names go by family: oval and circular share one, square and rectangle another, and a triangle
// differs from the rectangle.
TEST(MvShapeNode, DefaultNamesByShapeFamily)
{
    EXPECT_EQ(MvShapeNode::defLabel(LvShapeNodeType::oval), MvShapeNode::defLabel(LvShapeNodeType::circular));
    EXPECT_EQ(MvShapeNode::defLabel(LvShapeNodeType::square), MvShapeNode::defLabel(LvShapeNodeType::rectangle));
    EXPECT_NE(MvShapeNode::defLabel(LvShapeNodeType::triangle), MvShapeNode::defLabel(LvShapeNodeType::rectangle));
}

TEST(MvLineAdapter, NewLineIsHalfTheLabelWideWithAThicknessFromItsShorterSide)
{
    struct Case {
        QSizeF mm;
        double width, thickness;
    };
    // Width is half the label in whole points: 5 mm is 15 points, and 7.5 becomes 7. The
    // thicknesses fit a hundredth of the shorter side in millimetres, held between 0.1 and 5.0: 30
    // gives 0.3, 5 would give 0.05 and is raised to 0.1, and 600 would give 6 and is cut to 5.0.
    for (const Case &c : {Case{{50, 30}, 75, 0.3}, Case{{5, 5}, 7, 0.1}, Case{{700, 600}, 1050, 5.0}}) {
        auto editor = lineEditor(c.mm);
        MvLineAdapter adapter;
        const auto line = std::dynamic_pointer_cast<MvLineNode>(created(adapter, *editor, {.code = NodeCode::line}));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->width, c.width) << c.mm.width();
        EXPECT_EQ(line->height, 9.0);
        EXPECT_DOUBLE_EQ(line->thickness, c.thickness) << c.mm.width();
        EXPECT_EQ(line->offset(), QPointF(7, 8));
        EXPECT_EQ(line->label, QStringLiteral("Shape-Line"));
    }
}

TEST(MvShapeAdapter, NewShapeIsASquareBoxNamedByItsFamily)
{
    // The label is 151 points wide and 90 high, neither square nor a round number across, yet the
    // new box must be exactly 45 by 45.
    auto editor = lineEditor({151.0 / 3, 30});
    MvShapeAdapter adapter;
    const auto circle = std::dynamic_pointer_cast<MvShapeNode>(
        created(adapter, *editor, {.code = NodeCode::path, .shapeType = LvShapeNodeType::circular}));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->size, QSizeF(45, 45));
    EXPECT_EQ(circle->type, LvShapeNodeType::circular);
    EXPECT_EQ(circle->label, QStringLiteral("Shape-Round"));
    EXPECT_FALSE(circle->fill);
    // A path request without a shape type creates nothing.
    EXPECT_FALSE(created(adapter, *editor, {.code = NodeCode::path}));
}

TEST(MvLineShapeNode, CopiesThroughTheEditorAreNamedAfterTheirSource)
{
    auto editor = lineEditor({50, 30});
    const auto line = MvLineNode::fromJson(lineRecord());
    // With the label "Rule" cleared, the copy's name has to be built on the default name for a
    // line.
    line->label.reset();
    const auto copy = line->copy({.controller = editor.get()});
    EXPECT_EQ(copy->label, QStringLiteral("Shape-Line_Copy"));
    const auto shape = MvShapeNode::fromJson(shapeRecord());
    // This record has no label either, so its oval is named by its family, "Shape-Round". The
    // shape's suffix is joined with a hyphen, the line's above with an underscore.
    EXPECT_EQ(shape->copy({.controller = editor.get()})->label, QStringLiteral("Shape-Round-Copy"));
}
