// A template record's background turned into the right kind of picture, and its document as a server answers it.
#include "app_test_env.h"

#include "app/utils/template_helper.h"
#include "ostrel/lv_image.h"

#include <gtest/gtest.h>

#include <vector>

// Bytes decide first, even when a path is given too. Without them the source does: a web address
// is split by its suffix in either case, so back.SVG counts as svg, and an empty source gives no
// image.
TEST(TemplateHelper, BackgroundKindFollowsBytesPathOrAddress)
{
    TemplateBean label;
    label.width = 60;
    label.height = 40;
    struct Case {
        const char *name;
        std::optional<QByteArray> bytes;
        QString source;
        std::optional<LvImageType> type;
    };
    const std::vector<Case> cases = {
        {"bytes", QByteArray("png"), "/home/ann/back.png", LvImageType::bytes},
        {"nothing", std::nullopt, "", std::nullopt},
        {"file", std::nullopt, "/home/ann/back.png", LvImageType::file},
        {"svg address", std::nullopt, "https://cdn.tagwell.com/back.SVG", LvImageType::svgNetwork},
        {"picture address", std::nullopt, "https://cdn.tagwell.com/back.png", LvImageType::network},
    };
    for (const Case &c : cases) {
        const auto image = TemplateHelper::getTemplateBackgroundImage(label, c.bytes, c.source);
        // Stops the test on a mismatch, so the type is read below only when one is expected.
        ASSERT_EQ(image != nullptr, c.type.has_value()) << c.name;
        if (image) {
            EXPECT_EQ(image->type, *c.type) << c.name;
        }
    }
    // With bytes present the path still supplies the name, its last part.
    const auto bytes = TemplateHelper::getTemplateBackgroundImage(label, QByteArray("png"), "/home/ann/back.png");
    EXPECT_EQ(bytes->name, QStringLiteral("back.png"));
    EXPECT_EQ(bytes->path, QStringLiteral("/home/ann/back.png"));
    const auto svg = TemplateHelper::getTemplateBackgroundImage(label, std::nullopt, "https://cdn.tagwell.com/a.svg");
    // The size is the label's own width and height, unscaled; the factor 3 is kept apart in scale.
    EXPECT_EQ(svg->svgSize, QSizeF(60, 40));
    EXPECT_EQ(svg->scale, 3.0);
}

