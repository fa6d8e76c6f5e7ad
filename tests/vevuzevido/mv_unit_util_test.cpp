/*
 * Checks the conversions between points, millimetres and inches, and the texts made from them.
 * Points depend on a scale in points per millimetre, which is 3 throughout these tests, and inches
 * are reached by way of millimetres. The results are rounded inside the conversions, so most
 * checks compare exactly and would notice a change in the order of scaling and rounding.
 */
#include "label_document/entity/mv_unit_util.h"

#include <gtest/gtest.h>

TEST(LabelUnitTest, InstancesAndLookup)
{
    EXPECT_EQ(LabelUnit::fromType(MvUnitType::mm), LabelUnit::mm);
    EXPECT_EQ(LabelUnit::fromType(MvUnitType::inch), LabelUnit::inch);
    EXPECT_EQ(LabelUnit::mm.name(), "mm");
    EXPECT_EQ(LabelUnit::inch.name(), "inch");
    EXPECT_EQ(LabelUnit::mm.precision, 2);
    EXPECT_EQ(LabelUnit::inch.precision, 3);
    EXPECT_DOUBLE_EQ(LabelUnit::inch.smallChange, 0.1);
    EXPECT_DOUBLE_EQ(LabelUnit::inch.largeChange, 1);
    EXPECT_DOUBLE_EQ(LabelUnit::mm.largeChange, 10);
}

TEST(MvUnitUtilTest, InchScaleIsTheStoredProduct)
{
    // The constant lies a tiny step above 25.4, and the exact comparison keeps anyone from tidying
    // it to the round value.
    EXPECT_EQ(MvUnitUtil::mmInchScale, 25.400000000000002);
    EXPECT_NE(MvUnitUtil::mmInchScale, 25.4);
}

TEST(MvUnitUtilTest, Conversions)
{
    EXPECT_EQ(MvUnitUtil::mmToPt(3, 50), 150.0);
    EXPECT_EQ(MvUnitUtil::ptToMM(3, 150), 50.0);
    // 150 / 3 = 50 mm, and 50 / 25.4 = 1.9685, which rounds to 1.969.
    EXPECT_EQ(MvUnitUtil::ptToInch(3, 150, 3), 1.969);
    EXPECT_EQ(MvUnitUtil::inchToMM(1), 25.4);
    EXPECT_EQ(MvUnitUtil::inchToPt(3, 1), 76.2);
    EXPECT_EQ(MvUnitUtil::mmToInch(40), 1.575);
    EXPECT_EQ(MvUnitUtil::mmToInch(40, 2), 1.57);
    // Rounding to 3 digits happens on the product, half away from zero.
    EXPECT_EQ(MvUnitUtil::mmToPt(3, 0.3335), 1.001);
    // The negative half moves away from zero as well, so the result is not -1.
    EXPECT_EQ(MvUnitUtil::mmToPt(3, -0.5), -1.5);
    EXPECT_EQ(MvUnitUtil::roundTo(-2.5, 0), -3.0);
    // A negative number of digits rounds to the left of the point, here to whole hundreds.
    EXPECT_EQ(MvUnitUtil::roundTo(1234.0, -2), 1200.0);
    // Display unit decides both the conversion and the default precision.
    EXPECT_EQ(MvUnitUtil::ptToType(3, LabelUnit::inch, 100), 1.312);
    // 100 / 3 = 33.333 mm is cut to the two digits of the unit's own precision; the next check
    // overrides that with three.
    EXPECT_EQ(MvUnitUtil::ptToType(3, LabelUnit::mm, 100), 33.33);
    EXPECT_EQ(MvUnitUtil::ptToType(3, LabelUnit::mm, 100, 3), 33.333);
    EXPECT_EQ(MvUnitUtil::typeToPt(3, LabelUnit::inch, 1), 76.2);
    EXPECT_EQ(MvUnitUtil::typeToPt(3, LabelUnit::mm, 12.5), 37.5);
}

// One row of the table below; the description is printed on failure to show which row it was.
struct UnitTextCase {
    const char *what;
    QString actual;
    QString expected;
};

TEST(MvUnitUtilTest, UnitTexts)
{
    // Single values keep at least one decimal, so 36 / 3 gives 12.0mm. Sizes are padded to the
    // digits asked for: 50 mm is 1.9685 inches, shown as 1.969 or, with two digits, 1.97. With no
    // digits the point goes too, and 12.4 and 7.6 become 12 and 8.
    const UnitTextCase cases[] = {
        {"half millimetre", MvUnitUtil::ptToTypeUnit(3, LabelUnit::mm, 37.5), "12.5mm"},
        {"whole millimetre", MvUnitUtil::ptToTypeUnit(3, LabelUnit::mm, 36), "12.0mm"},
        {"inch at 3 digits", MvUnitUtil::ptToTypeUnit(3, LabelUnit::inch, 30), "0.394inch"},
        {"mm size", MvUnitUtil::mmToTypeUnitSize(LabelUnit::mm, 2, 50, 30), "50.00*30.00mm"},
        {"mm size 40x30", MvUnitUtil::mmToTypeUnitSize(LabelUnit::mm, 2, 40, 30), "40.00*30.00mm"},
        {"inch size 3 digits", MvUnitUtil::mmToTypeUnitSize(LabelUnit::inch, 3, 50, 30), "1.969*1.181inch"},
        {"inch size 2 digits", MvUnitUtil::mmToTypeUnitSize(LabelUnit::inch, 2, 40, 30), "1.57*1.18inch"},
        {"inch size whole", MvUnitUtil::mmToTypeUnitSize(LabelUnit::inch, 1, 50.8, 25.4), "2.0*1.0inch"},
        {"mm size no digits", MvUnitUtil::mmToTypeUnitSize(LabelUnit::mm, 0, 12.4, 7.6), "12*8mm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(MvUnitUtilTest, NumberTextIsShortestWithAPoint)
{
    EXPECT_EQ(MvUnitUtil::numberText(12), "12.0");
    // The sum is not exactly 0.3 as a double, and the text must have enough digits to read back as
    // the same value.
    EXPECT_EQ(MvUnitUtil::numberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(MvUnitUtil::numberText(0.394), "0.394");
    EXPECT_EQ(MvUnitUtil::numberText(0.001), "0.001");
    EXPECT_EQ(MvUnitUtil::numberText(-3), "-3.0");
}
