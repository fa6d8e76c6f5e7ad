/*
 * Exercises two kinds of picture node through their whole life: read from a JSON record, written
 * back, copied, and created from a catalogue choice. The tests start from one shared record and
 * change one or a few keys, so a failure points at the key that was touched. Nodes can be read and
 * copied without an editor. An editor is built only where names must be made unique or an adapter
 * needs a label to size the new node.
 */
#include "vevuzevido/entity/mv_material_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_image_node.h"
#include "label_document/nodes/mv_material_node.h"

#include "ostrel/label_json_util.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Has no effect, fill or image type keys, so those take their defaults when read, while content
// and ratio_box are present because reading throws without them.
Json pictureRecord(const char *code)
{
    // nlohmann makes an object from a braced list only when every element is a pair that starts
    // with a string; one element of another shape would turn the whole list into an array.
    return Json{{"size", {{"width", 40.0}, {"height", 30.0}}},
                {"offset", {{"x", 5.0}, {"y", 6.0}}},
                {"allow_resize", true},
                {"allow_move", true},
                {"ratio_box", true},
                {"id", "p1"},
                {"version", "004"},
                {"code", code},
                {"content", "iVBORw0KGgo="}};
}

// The locale is pinned because the tests compare generated English names such as "Image-Copy",
// which would otherwise depend on the machine.
std::unique_ptr<MivoraController> pictureEditor(QSizeF mm)
{
    MivoraControllerArgs args;
    args.size = mm;
    args.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return std::make_unique<MivoraController>(args);
}

} // namespace

// The defaults, the one legacy correction, the write and read round trip, and the records that
// must be refused.
TEST(MvImageNode, ReadsWithItsDefaultsAndTheLegacyMinimum)
{
    const auto plain = MvImageNode::fromJson(pictureRecord("image"));
    EXPECT_EQ(plain->imageType, NodeImageType::binary);
    EXPECT_EQ(plain->fill, ImageFill::full);
    EXPECT_EQ(plain->effectType, NodeImageEffectType::blackAndWhite);
    EXPECT_EQ(plain->effectValue, 201.0);
    EXPECT_EQ(plain->minEffectValue, 0.0);
    EXPECT_EQ(plain->maxEffectValue, 255.0);
    EXPECT_TRUE(plain->ratioBox());

    struct Case {
        const char *version;
        double stored, read;
    };
    // Only version "003" together with a stored 201.0 reads as 0.0. The other rows change one half
    // of that pair: a newer version keeps 201.0, "003" keeps 200.0, and the non-numeric "x3" gets
    // no correction.
    for (const Case &c : {Case{"003", 201.0, 0.0}, Case{"004", 201.0, 201.0}, Case{"003", 200.0, 200.0},
                          Case{"x3", 201.0, 201.0}}) {
        Json record = pictureRecord("image");
        record["version"] = c.version;
        record["min_effect_value"] = c.stored;
        EXPECT_EQ(MvImageNode::fromJson(record)->minEffectValue, c.read) << c.version << " " << c.stored;
    }

    // A stored reverse is dropped on reading and so written as false, while is_remove_white and
    // material_link pass through unchanged.
    Json reversed = pictureRecord("image");
    reversed["reverse"] = true;
    reversed["is_remove_white"] = true;
    reversed["material_link"] = "https://example.test/m/1";
    const auto node = MvImageNode::fromJson(reversed);
    EXPECT_FALSE(node->reverse);
    // The check on the last key below works because ordered_json keeps insertion order; plain
    // nlohmann::json would sort the keys.
    const Json written = node->toJson();
    EXPECT_EQ(written["reverse"], false);
    EXPECT_EQ(written["is_remove_white"], true);
    EXPECT_EQ(written["material_link"], "https://example.test/m/1");
    // The editor's two keys close the record, and what is written reads back to itself.
    EXPECT_EQ(std::prev(written.end()).key(), "material_link");
    EXPECT_EQ(MvImageNode::fromJson(written)->toJson(), written);

    // These two keys have no default, so a record without either is refused as a whole.
    for (const char *key : {"content", "ratio_box"}) {
        Json broken = pictureRecord("image");
        broken.erase(key);
        EXPECT_THROW(MvImageNode::fromJson(broken), JsonTypeError) << key;
    }
    // The literal 201 is stored as an integer, not a float, and the reader does not convert it:
    // 201 throws where 201.0 would be read.
    Json integer = pictureRecord("image");
    integer["effect_value"] = 201;
    EXPECT_THROW(MvImageNode::fromJson(integer), JsonTypeError);
}

TEST(MvMaterialNode, KeepsTheSymbolCodeAndStartsWithEffectDefaults)
{
    Json symbol = pictureRecord("symbol");
    // Differs from the default on purpose: the node still starts at 201.0, which shows that the
    // stored value is not read.
    symbol["effect_value"] = 90.0;
    symbol["group_index"] = 2;
    symbol["index"] = 5;
    const auto read = MvMaterialNode::fromJson(symbol);
    EXPECT_EQ(read->code(), NodeCode::symbol);
    EXPECT_EQ(read->effectValue, 201.0);
    EXPECT_EQ(read->groupIndex, 2);
    EXPECT_EQ(read->index, 5);
    EXPECT_EQ(read->groupName, QString());

    // A record without a code falls back to material; symbol survives only when it is written in
    // the record.
    Json uncoded = pictureRecord("material");
    uncoded.erase("code");
    EXPECT_EQ(MvMaterialNode::fromJson(uncoded)->code(), NodeCode::material);

    const Json written = read->toJson();
    EXPECT_EQ(written["code"], "symbol");
    EXPECT_EQ(written["group_name"], "");
    EXPECT_EQ(MvMaterialNode::fromJson(written)->toJson(), written);
}

TEST(MvImageMaterialNode, CopiesAreNamedThroughTheEditorAndMovedTenPointsOtherwise)
{
    auto editor = pictureEditor({50, 30});
    const auto image = MvImageNode::fromJson(pictureRecord("image"));
    const auto first = image->copy({.controller = editor.get()});
    EXPECT_EQ(first->label, QStringLiteral("Image-Copy"));
    // Adding the first copy takes the name "Image-Copy", so the next copy of the same source has
    // to count on to "Image-Copy1".
    editor->add(first);
    EXPECT_EQ(image->copy({.controller = editor.get()})->label, QStringLiteral("Image-Copy1"));

    // With neither a controller nor an offset, the copy moves ten points both ways: (5, 6) becomes
    // (15, 16).
    const auto loose = std::dynamic_pointer_cast<MvImageNode>(image->copy());
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->offset(), QPointF(15, 16));
    EXPECT_EQ(loose->content, image->content);

    const auto material = MvMaterialNode::fromJson(pictureRecord("symbol"));
    // A given offset is the final position, not a shift, so the copy lands on (1, 2) and not on
    // (6, 8).
    const auto materialCopy = std::dynamic_pointer_cast<MvMaterialNode>(material->copy({.offset = QPointF(1, 2)}));
    ASSERT_TRUE(materialCopy);
    EXPECT_EQ(materialCopy->code(), NodeCode::symbol);
    EXPECT_EQ(materialCopy->offset(), QPointF(1, 2));
}

TEST(MvMaterialAdapter, NewCataloguePictureIsASquareAndRemembersTheChoice)
{
    auto editor = pictureEditor({50, 30}); // 150 x 90 points
    MvMaterialAdapter symbols(NodeCode::symbol);
    WillNewMaterial choice;
    // The group title is a function that builds a widget. The text "Arrows" appears nowhere else
    // in the choice, so the node's groupName has to come from the built label.
    choice.group.title = [](QWidget *parent) -> QWidget * { return new QLabel(QStringLiteral("Arrows"), parent); };
    choice.groupIndex = 3;
    choice.childIndex = 4;
    choice.child.content = QStringLiteral("https://example.test/arrow.svg");
    choice.child.nodeImageType = NodeImageType::networkSvg;
    const auto node = std::dynamic_pointer_cast<MvMaterialNode>(
        symbols.createNode(*editor, {.code = NodeCode::symbol, .material = choice}, QPointF(7, 8), std::nullopt).result());
    ASSERT_TRUE(node);
    // 21.6 points is 7.2 mm at 3 points a millimetre; both sides are equal although the label is
    // not square.
    EXPECT_DOUBLE_EQ(node->size->width(), 21.6);
    EXPECT_DOUBLE_EQ(node->size->height(), 21.6);
    EXPECT_EQ(node->fill, ImageFill::origin);
    EXPECT_EQ(node->groupName, QStringLiteral("Arrows"));
    // The adapter and the request both say symbol, yet the created node is written as "material".
    EXPECT_EQ(node->toJson()["code"], "material");
    // The choice is remembered by the adapter's own kind: a symbol adapter fills lastSymbol and
    // leaves lastMaterial empty.
    ASSERT_TRUE(symbols.lastSymbol);
    EXPECT_EQ(symbols.lastSymbol->groupIndex, 3);
    EXPECT_FALSE(symbols.lastMaterial);
    // Without a chosen picture there is nothing to create, and the future holds a null node.
    EXPECT_FALSE(symbols.createNode(*editor, {.code = NodeCode::symbol}, QPointF(), std::nullopt).result());
}
