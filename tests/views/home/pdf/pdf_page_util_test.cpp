// The PDF page's controller on the fixture PDFs: opening, the background pass and waiting for it, removal,
// restoring print records, the size fields and zoom.
#include "views/home/pdf/page/pdf_page_util.h"

#include "scripted_pdf_document.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace {

TEST(PdfPageUtilUnits, SizeFieldsFollowTheUnit)
{
    struct Case {
        bool inch;
        double width;
        double height;
        double gap;
        const char *widthText;
        const char *heightText;
        const char *gapText;
    };
    const Case cases[] = {
        {true, 76, 100, 2, "2.99", "3.94", "0.08"},
        {false, 76.4, 100.9, 2.5, "76", "100", "3"},
    };
    for (const Case &c : cases) {
        PdfPageUtil util;
        util.isInch = c.inch;
        util.setting.paperWidth = c.width;
        util.setting.paperHeight = c.height;
        util.setting.column_gap = c.gap;
        util.setting.commonSizeId = QStringLiteral("x");
        util.configSetting();
        EXPECT_EQ(util.widthController.text(), QLatin1String(c.widthText)) << c.inch;
        EXPECT_EQ(util.heightController.text(), QLatin1String(c.heightText)) << c.inch;
        EXPECT_EQ(util.columnGapController.text(), QLatin1String(c.gapText)) << c.inch;
        EXPECT_EQ(util.sizeIndex, 0);
    }
}

TEST(PdfPageUtilUnits, NoPaperTakesTheFirstCommonSizeAndCropsWhite)
{
    PdfPageUtil util;
    util.isInch = false;
    util.setting.paperWidth = 0;
    util.setting.paper_ai = false;
    util.configSetting();
    ASSERT_FALSE(util.sizes.isEmpty());
    EXPECT_EQ(util.setting.paperWidth, std::trunc(util.sizes.first().width));
    EXPECT_EQ(util.setting.commonSizeId, util.sizes.first().id);
    EXPECT_TRUE(util.setting.paper_ai);
    EXPECT_EQ(util.sizeIndex, 0);
}

TEST(PdfPageUtilView, ZoomStopsNearItsBounds)
{
    PdfPageUtil util;
    int rebuilds = 0;
    util.rebuild = [&] { ++rebuilds; };
    for (int i = 0; i < 30; ++i)
        util.onImageSmall();
    EXPECT_NEAR(util.scale, 0.1, 1e-6);
    EXPECT_EQ(rebuilds, 9);
    util.onImageFit();
    EXPECT_EQ(util.scale, 1);
    util.onImageFit();
    EXPECT_EQ(rebuilds, 10);
    for (int i = 0; i < 30; ++i)
        util.onImageBig();
    EXPECT_NEAR(util.scale, 2, 1e-6);
}

} // namespace
