/*
 * Checks how the editor behaves with and without a host, and how a config gets its adapters. A
 * plain MivoraHost counts as the default and gives neutral answers, while a config built with a
 * host passes it to the adapter factory during construction. The factory is static and shared by
 * configs, so a test that sets one has to clear it. Colour texts of template shapes are covered at
 * the end.
 */
#include "vevuzevido/entity/mv_base_adapter.h"
#include "ostrel/label_json_util.h"
#include "label_document/entity/label_template_shape_entity.h"
#include "vevuzevido/state/mivora_config.h"

#include <gtest/gtest.h>

class RecordingHost : public MivoraHost {
public:
    void onPressedSave() override { ++saves; }
    int saves = 0;
};

TEST(MivoraHostTest, DefaultsAreInertAndRecognised)
{
    MivoraHost base;
    EXPECT_TRUE(base.isDefault());
    EXPECT_FALSE(RecordingHost().isDefault());
    EXPECT_FALSE(RecordingHost().editsPictures()) << "picture work is the host's only when it says so";
    EXPECT_TRUE(base.builderRecentlyOpened().result().isEmpty());
    EXPECT_TRUE(base.builderTemplateSizeList(true).isEmpty());
    EXPECT_EQ(base.onBottomBarPrinter().result(), std::optional<bool>(true));
    EXPECT_FALSE(base.builderBottomBarPrinterChild());
}

TEST(MivoraConfigTest, DefaultsFormatsAndAdapters)
{
    MivoraConfig config;
    EXPECT_TRUE(config.host()->isDefault());
    EXPECT_EQ(config.activeHost(), nullptr);
    // The editor's own adapters, in the order of the adapter codes, each answering for its code.
    ASSERT_FALSE(config.adapters().isEmpty());
    EXPECT_EQ(config.adapters().front().code, NodeCode::text);
    qsizetype lastIndex = -1;
    for (const MvAdapterEntry &entry : config.adapters()) {
        ASSERT_TRUE(entry.adapter);
        EXPECT_EQ(entry.adapter->nodeCode(), entry.code);
        // A code outside adapterCodes() gives -1 and fails the check below. Strictly rising
        // indexes also rule out duplicates, while gaps are allowed.
        const qsizetype index = MivoraConfig::adapterCodes().indexOf(entry.code);
        EXPECT_GT(index, lastIndex);
        lastIndex = index;
    }

    ASSERT_EQ(MivoraConfig::dateFormats().size(), 26);
    ASSERT_EQ(MivoraConfig::timeFormats().size(), 8);
    EXPECT_EQ(MivoraConfig::dateFormats().front(), "edit_none");
    EXPECT_EQ(MivoraConfig::dateFormats()[1], "yyyy年MM月dd日");
    EXPECT_EQ(MivoraConfig::dateFormats().back(), "dd");
    EXPECT_EQ(MivoraConfig::timeFormats().back(), "hhmmss a");

    const auto host = std::make_shared<RecordingHost>();
    std::shared_ptr<MivoraHost> seenHost;
    MivoraConfig::setAdapterFactory([&](const std::shared_ptr<MivoraHost> &adaptersHost) {
        seenHost = adaptersHost;
        QList<MvAdapterEntry> entries;
        for (NodeCode code : MivoraConfig::adapterCodes())
            entries.append({code, nullptr});
        return entries;
    });
    MivoraConfig hosted(host);
    // Reset before the checks, because the factory holds a reference to a local of this test and
    // later configs would call it too.
    MivoraConfig::setAdapterFactory(nullptr);
    EXPECT_EQ(hosted.host(), host);
    EXPECT_EQ(hosted.activeHost(), host);
    EXPECT_EQ(seenHost, host);
    ASSERT_EQ(hosted.adapters().size(), 11);
    EXPECT_EQ(hosted.adapters()[2].code, NodeCode::qrcode);
    EXPECT_EQ(hosted.adapters()[9].code, NodeCode::symbol);
}

TEST(LabelTemplateShapeEntityTest, ColourTexts)
{
    // Six digits get full alpha, with or without a # or 0x in front; eight digits carry alpha
    // first, so 80FF0000 is red at alpha 0x80. Unreadable texts give opaque white.
    const std::pair<const char *, QRgb> cases[] = {
        {"#FF0000", 0xFFFF0000}, {"80FF0000", 0x80FF0000}, {"0x00FF00", 0xFF00FF00},
        {"", 0xFFFFFFFF},        {"#12", 0xFFFFFFFF},      {"red", 0xFFFFFFFF},
    };
    for (const auto &[text, rgba] : cases)
        EXPECT_EQ(LabelTemplateShapeEntity::colorFromText(text).rgba(), rgba) << text;
}
