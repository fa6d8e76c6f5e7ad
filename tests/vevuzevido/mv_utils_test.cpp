#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_image_asset.h"
#include "vevuzevido/state/mv_utils.h"

#include <gtest/gtest.h>

TEST(MvUtilsTest, ColorToHexKeepsLeadingZeros)
{
    EXPECT_EQ(MvUtils::colorToHex(QColor::fromRgba(0xFFFF0000)), "#FFFF0000");
    EXPECT_EQ(MvUtils::colorToHex(QColor::fromRgba(0x0800000A)), "#0800000A");
    EXPECT_EQ(MvUtils::colorToHex(QColor::fromRgba(0x00000000)), "#00000000");
    EXPECT_EQ(MvUtils::colorToHex(QColor::fromRgba(0xFF3370FF)), "#FF3370FF");
}

TEST(MvUtilsTest, IsUrl)
{
    const std::pair<const char *, bool> cases[] = {
        {"https://example.org/a.png", true}, {"http://x", true},       {"HTTPS://EXAMPLE.ORG", true},
        {"Http://x", true},                  {"ftp://x", false},       {"/home/user/a.png", false},
        {"", false},                         {" https://x", false},    {"https:/x", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(MvUtils::isUrl(text), expected) << text;
}

TEST(MvImageAssetTest, NameWithAndWithoutEndingIsTheSameAsset)
{
    EXPECT_EQ(MvImageAsset::path("btn_edit_locked"), "packages/vevuzevido/lib/assets/images/btn_edit_locked.png");
    EXPECT_EQ(MvImageAsset::path("btn_edit_locked.png"), MvImageAsset::path("btn_edit_locked"));
    EXPECT_EQ(MvImageAsset::path("ic_menu.svg"), "packages/vevuzevido/lib/assets/images/ic_menu.svg");
}

TEST(MivoraThemeTest, TextStyles)
{
    const auto &theme = MivoraTheme::instance();
    EXPECT_EQ(theme.primaryColor.rgba(), 0xFF3370FFu);
    EXPECT_EQ(theme.focusedInputBorder.width, 2);
    EXPECT_EQ(MivoraTheme::textStyle(Qt::red), (MvTextStyle{Qt::red, 12, 400}));
    EXPECT_EQ(MivoraTheme::textStyle(Qt::red, 14).fontSize, 14);
    EXPECT_EQ(MivoraTheme::textStyleBold(), (MvTextStyle{QColor::fromRgba(0xFF242424), 15, 800}));
    EXPECT_EQ(MivoraTheme::textStyleBold().font().weight(), QFont::ExtraBold);
}
