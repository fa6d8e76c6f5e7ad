// The printer settings' fixed choices and the page handed to the print manager.
#include "app/bean/print_bean.h"
#include "app/bean/print_option_bean.h"

#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(PrintOption, WritersKeepTheirKeyOrder)
{
    const std::vector<std::pair<nlohmann::ordered_json, const char *>> cases = {
        {PrintDPIBean{300, 12}.toJson(), R"({"value":300,"dotn":12})"},
        {PrintDensityBean{2, QStringLiteral("High")}.toJson(), R"({"density":2,"densityDes":"High"})"},
        {PrintLocationBean{1, QStringLiteral("Center")}.toJson(), R"({"location":1,"locationDes":"Center"})"},
        {PrintMethodBean{1, QStringLiteral("Hot transfer")}.toJson(), R"({"printMethod":1,"printMethodDes":"Hot transfer"})"},
        {PrintVirtualizeBean{true, QStringLiteral("Dotted line")}.toJson(),
         R"({"printVirtualize":true,"printMethodDes":"Dotted line"})"},
        {PrintAfterBean{2, QStringLiteral("CUT"), QStringLiteral("Cut")}.toJson(),
         R"({"printAfter":2,"printAfterString":"CUT","printAfterDes":"Cut"})"},
        {PrintPaperBean{2, QStringLiteral("BLACK_BLOCK"), QStringLiteral("Black mark paper")}.toJson(),
         R"({"paperType":2,"paperTypeString":"BLACK_BLOCK","paperTypeDes":"Black mark paper"})"},
        {PrintSpeedBean{4, QStringLiteral("4 inch/s"), QStringLiteral("101 mm/s")}.toJson(),
         R"({"value":4,"inchValue":"4 inch/s","mmValue":"101 mm/s"})"},
    };
    for (const auto &[written, expected] : cases)
        EXPECT_EQ(written.dump(), expected);
}

TEST(PrintOption, ResolutionsAreEqualByValueAndDots)
{
    EXPECT_EQ((PrintDPIBean{203, 8}), (PrintDPIBean{203, 8}));
    EXPECT_NE((PrintDPIBean{203, 8}), (PrintDPIBean{203, 12}));
    EXPECT_NE((PrintDPIBean{300, 12}), (PrintDPIBean{203, 12}));
}

TEST(PrintOption, SingleColourPageHasNoLayers)
{
    PrintBean page;
    page.width = 40;
    page.height = 30;
    page.pageImage = QImage(4, 4, QImage::Format_ARGB32);
    EXPECT_FALSE(page.redImage.has_value());
    EXPECT_FALSE(page.blackImage.has_value());
}
