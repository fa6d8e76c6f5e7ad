// The label's own settings as an undo step keeps them: written exactly, read back over the label's settings.
#include "vevuzevido/state/mv_label_settings.h"

#include "ostrel/lv_image.h"
#include "vevuzevido/state/mivora_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Gives a value to each setting that appears in the written record. Every call builds a new
// LvImage, so two jars are equal when written but never share a picture object.
MvLabelSettings jar()
{
    MvLabelSettings settings;
    settings.size = QSizeF(150, 90);
    settings.scale = 3;
    settings.circular = false;
    settings.quarterTurns = 1;
    // fromRgba takes the alpha from the number; 0xFFFFEEDD is the 4294962909 expected in the
    // written text.
    settings.backgroundColor = QColor::fromRgba(0xFFFFEEDD);
    settings.backgroundImage = std::make_shared<LvImage>(QStringLiteral("https://cdn.tagwell.com/jar.png"),
                                                         std::nullopt, std::nullopt, LvImageType::network);
    settings.columnCount = 2;
    settings.columnSpacing = 3.5;
    settings.templateShapeId = QStringLiteral("s7");
    settings.title = QStringLiteral("Jar");
    return settings;
}

} // namespace

TEST(MvLabelSettings, WrittenExactlyAndReadBack)
{
    const MvLabelSettings settings = jar();
    const Json json = settings.toJson();
    // Comparing the dumped text fixes the key order and the number format too, so 150 must appear
    // as 150.0. The picture's own part is spliced in from the result, which leaves its format out
    // of this check.
    EXPECT_EQ(json.dump(), R"({"width":150.0,"height":90.0,"scale":3.0,"circular":false,"quarter_turns":1,)"
                           R"("background_color":4294962909,"background_image":)"
                               + json["background_image"].dump()
                               + R"(,"column_count":2,"column_spacing":3.5,"template_shape_id":"s7","title":"Jar"})");

    // The base is a default object, so the jar's values can only have come from the JSON.
    MvLabelSettings other;
    const MvLabelSettings read = MvLabelSettings::fromJson(json, other);
    EXPECT_EQ(read.toJson(), json);
    EXPECT_EQ(read.size, QSizeF(150, 90));
    EXPECT_EQ(read.backgroundColor, QColor::fromRgba(0xFFFFEEDD));
}

TEST(MvLabelSettings, AStepMissingAKeyKeepsTheLabelsValueOrHasNone)
{
    // The current label has a colour, picture, shape template and title, so finding them empty
    // afterwards shows that they are not inherited.
    const MvLabelSettings current = jar();
    const MvLabelSettings read = MvLabelSettings::fromJson(Json::object(), current);
    // Size, scale, turns, shape, columns and spacing stay as the label has them.
    EXPECT_EQ(read.size, current.size);
    EXPECT_EQ(read.scale, 3);
    EXPECT_EQ(read.quarterTurns, 1);
    EXPECT_EQ(read.columnCount, 2);
    EXPECT_EQ(read.columnSpacing, 3.5);
    // The colour, picture, shape template and title are the step's: it has none.
    EXPECT_FALSE(read.backgroundColor);
    EXPECT_FALSE(read.backgroundImage);
    EXPECT_FALSE(read.templateShapeId);
    EXPECT_FALSE(read.title);
}

TEST(MvLabelSettings, AnEqualPictureKeepsTheLabelsObject)
{
    const MvLabelSettings current = jar();
    const Json json = current.toJson();
    // Compares pointers, not contents: when the step describes an equal picture, the label's
    // existing object is reused.
    EXPECT_EQ(MvLabelSettings::fromJson(json, current).backgroundImage, current.backgroundImage);

    Json moved = json;
    moved["background_image"] = LvImage(QStringLiteral("https://cdn.tagwell.com/lid.png"), std::nullopt, std::nullopt,
                                        LvImageType::network)
                                    .toJson();
    const MvLabelSettings read = MvLabelSettings::fromJson(moved, current);
    // Must come before the pointer comparison, since a null picture would also differ from the
    // current one.
    ASSERT_TRUE(read.backgroundImage);
    EXPECT_NE(read.backgroundImage, current.backgroundImage);
}

TEST(MvLabelSettings, TakenFromAndGivenToTheEditor)
{
    MivoraController controller(MivoraControllerArgs{.size = {50, 30}});
    const MvLabelSettings before = MvLabelSettings::of(controller);
    EXPECT_EQ(before.size, QSizeF(150, 90)); // canvas points: 3 a millimetre
    jar().applyTo(controller);
    EXPECT_EQ(controller.quarterTurns, 1);
    EXPECT_EQ(controller.title, QStringLiteral("Jar"));
    // Compared as JSON because this jar() holds a new picture object, so comparing the picture
    // pointers would fail even when all the settings match.
    EXPECT_EQ(MvLabelSettings::of(controller).toJson(), jar().toJson());
}
