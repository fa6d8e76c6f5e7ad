// Print option records and the printer settings rows: number typing, arrows and leaving rules, the
// decimal formatter, the cell chosen by the unit, and the records' equality and sharing.
#include "app/bean/bind_print_options.h"
#include "app/bean/print_option_bean.h"
#include "app/bean/wrapper_row_bean.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_num_input_formatter.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/device/set/device_set_input.h"
#include "views/device/set/device_set_input_double.h"
#include "views/device/set/device_set_input_int.h"
#include "views/device/set/device_set_input_rules.h"
#include "views/device/set/device_set_number_cell.h"

#include "../app/app_test_env.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using Rules = DeviceSetInputRules;
using Opt = std::optional<QString>;

TEST(DeviceSetInputRules, WholeNumbers)
{
    // Feed offset in millimetres, bounds -15 and 15.
    const struct {
        // From the old text and the text after an edit, the rule gives the text to show. In this
        // table a fourth digit, a minus sign or a point leaves the old text standing, while an
        // empty text is allowed so that the cell can be cleared.
        const char *old, *typed, *shown;
    } typing[] = {
        {"1", "15", "15"}, {"", "123", "123"}, {"123", "1234", "123"}, {"1", "-1", "1"}, {"1", "1.", "1"}, {"1", "", ""},
    };
    for (const auto &c : typing)
        EXPECT_EQ(Rules::typeInt(c.old, c.typed), c.shown) << c.typed;

    // Leaving is where the bounds apply, since typing lets 123 through. Numbers outside go to the
    // nearer bound, and text without a number, such as an empty cell or "abc", takes the minimum.
    EXPECT_EQ(Rules::leaveInt("16", -15, 15), "15");
    EXPECT_EQ(Rules::leaveInt("15", -15, 15), "15");
    EXPECT_EQ(Rules::leaveInt("", -15, 15), "-15");
    EXPECT_EQ(Rules::leaveInt("-20", -15, 15), "-15");
    EXPECT_EQ(Rules::leaveInt("7.9", 0, 5), "5"); // the digits before the point count
    EXPECT_EQ(Rules::leaveInt("abc", 3, 5), "3");

    // -3 is reached with the down arrow only.
    QString text = "0";
    // Typing refuses the minus sign, so the arrow has to step through zero: 0, -1, -2, -3. Each
    // result is dereferenced, which holds as long as the text stays above -15.
    for (int i = 0; i < 3; ++i)
        text = *Rules::downInt(text, -15);
    EXPECT_EQ(text, "-3");
    // An empty optional means that the arrow leaves the text alone, as it does at the bound.
    EXPECT_EQ(Rules::downInt("-15", -15), Opt());
    EXPECT_EQ(Rules::downInt("", -15), Opt());
    EXPECT_EQ(Rules::upInt("15", 15), Opt());
    // The arrows treat an empty cell differently: up counts from 0 and gives 1, while down does
    // nothing.
    EXPECT_EQ(Rules::upInt("", 15), Opt("1"));
    EXPECT_EQ(Rules::upInt("x", 15), Opt("1")); // not a whole number counts as 0
}

TEST(DeviceSetInputRules, Decimals)
{
    // Inches, bounds 0 and 5.
    EXPECT_EQ(Rules::leaveDouble("5.5", 0, 5), "5.00");
    EXPECT_EQ(Rules::leaveDouble("", 0.5, 5), "0.50");
    // A number within the bounds keeps the form it was typed in. Only a value put in by the rule
    // is written with two decimals, as in 5.00 and 0.50.
    EXPECT_EQ(Rules::leaveDouble("2.5", 0, 5), "2.5");
    // Arrows move by 0.01 and write two decimals. At the bound they give nothing, whether the text
    // reads "5.00" or "0".
    EXPECT_EQ(Rules::upDouble("4.99", 5), Opt("5.00"));
    EXPECT_EQ(Rules::upDouble("5.00", 5), Opt());
    EXPECT_EQ(Rules::downDouble("0.01", 0), Opt("0.00"));
    EXPECT_EQ(Rules::downDouble("0", 0), Opt());
    // A leading mark gets a 0 in front, a comma becomes a point, and a third decimal is refused.
    // Letters and the minus sign are dropped, so "-1" leaves 1.
    const struct {
        const char *old, *typed, *shown;
    } typing[] = {
        {"", ".5", "0.5"}, {"1", "1.25", "1.25"}, {"1.25", "1.255", "1.25"}, {"1", "1a", "1"}, {"", "-1", "1"},
        {"1", "1,", "1."}, {"", ",5", "0.5"}, {"", "1,5", "1.5"},
    };
    for (const auto &c : typing)
        EXPECT_EQ(Rules::typeDouble(c.old, c.typed), c.shown) << c.typed;
}

TEST(BNNumInputFormatter, LeadingPointAndZeros)
{
    using V = BNNumInputFormatter::Value;
    // Each value is a text with its caret position. The 0 put in front moves the caret along, from
    // 2 to 3, so that it stays behind the 5.
    EXPECT_EQ(BNNumInputFormatter::formatEditUpdate({"", 0}, {".5", 2}), (V{"0.5", 3}));
    // Here the text stays as it is but the caret moves from 1 to the end. In the next line the
    // caret keeps its place in the middle of "12".
    EXPECT_EQ(BNNumInputFormatter::formatEditUpdate({"0", 1}, {"00", 1}), (V{"00", 2}));
    EXPECT_EQ(BNNumInputFormatter::formatEditUpdate({"1", 1}, {"12", 1}), (V{"12", 1}));
}

TEST(DeviceSetInput, CellFollowsTheUnitAndKeepsItsRange)
{
    app_test::dataRoot();
    BNTextController controller(QStringLiteral("16"));
    // The unit has to be set before the input is built, because it decides which kind of cell is
    // made: whole numbers for millimetres, decimals for inches.
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    DeviceSetInput millimetres(-15.7, 15.7, &controller, QStringLiteral("Offset"));
    auto *whole = qobject_cast<DeviceSetInputInt *>(millimetres.cell());
    ASSERT_TRUE(whole);
    // 16 is already above the maximum of 15.7, so up must not move it. Down still works from there
    // and gives 15.
    whole->tapUp(); // at or above max: nothing
    EXPECT_EQ(controller.text(), "16");
    whole->tapDown();
    EXPECT_EQ(controller.text(), "15");

    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    controller.setText(QStringLiteral("4.99"));
    DeviceSetInput inches(0, 5, &controller, QStringLiteral("Offset"));
    auto *decimal = qobject_cast<DeviceSetInputDouble *>(inches.cell());
    ASSERT_TRUE(decimal);
    // The first tap goes from 4.99 to 5.00. The second meets the maximum and changes nothing.
    decimal->tapUp();
    decimal->tapUp();
    EXPECT_EQ(controller.text(), "5.00");
    // The unit is kept outside this test, so it goes back to millimetres for the tests that
    // follow.
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
}

// Typed key by key or pasted: an inch cell takes "." and "," alike as its decimal mark; a cell of whole
// millimetres refuses either with the label setup dialog's hint and never joins the digits around it, so a
// pasted 30.5 keeps its 30 as that dialog does.
TEST(DeviceSetInput, DecimalMarkInInchesAndWholeMillimetresRefuseASeparator)
{
    app_test::dataRoot();
    LocaleTextUtil::loadData();
    QStringList toasts;
    // The sink holds a reference to the local list, so it has to be removed at the end of the
    // test, before the list is destroyed.
    AppOverlay::setToastSink([&toasts](const QString &text) { toasts << text; });
    const QString hint = LocaleTextUtil::text(QStringLiteral("hint_template_custom_whole_mm"));
    // An empty text here would mean the lookup had failed, and the cases below would then search
    // the toasts for nothing.
    ASSERT_FALSE(hint.isEmpty());
    struct Case {
        UnitType unit;
        const char *before; // in the cell, the caret at its end
        const char *put;
        bool pasted; // else typed key by key
        const char *shown;
        bool hinted;
    };
    // Typing 1.5 in millimetres shows 1 and not 15: the point is refused, and the digit after it
    // is refused as well. Pasting 30,5 keeps 30 for the same reason. In inches a second mark is
    // refused too, but without the hint.
    const std::vector<Case> cases = {
        {UnitType::inch, "", "1,5", false, "1.5", false},
        {UnitType::inch, "", "1,5", true, "1.5", false},
        {UnitType::inch, "", "1.5", false, "1.5", false},
        {UnitType::inch, "", "1.5", true, "1.5", false},
        {UnitType::inch, "", ",25", false, "0.25", false},
        {UnitType::inch, "1", ",5", true, "1.5", false},
        {UnitType::inch, "1.5", ",", false, "1.5", false}, // a second mark is refused
        {UnitType::mm, "", "1.5", false, "1", true},
        {UnitType::mm, "", "1,5", false, "1", true},
        {UnitType::mm, "", "1.5", true, "1", true},
        {UnitType::mm, "", "30,5", true, "30", true},
        {UnitType::mm, "3", ".7", true, "3", true},
        {UnitType::mm, "", "12", false, "12", false},
    };
    for (const Case &c : cases) {
        const std::string where = std::string(c.unit == UnitType::mm ? "mm \"" : "inch \"") + c.before + "\" + \"" +
                                  c.put + (c.pasted ? "\" pasted" : "\" typed");
        ASSERT_TRUE(CacheUtil::setUnit(c.unit));
        BNTextController controller(QString::fromLatin1(c.before));
        DeviceSetInput cell(-15, 15, &controller, QStringLiteral("Offset"));
        // Both kinds of cell are reached through their common base, so the same steps serve either
        // unit.
        auto *number = qobject_cast<DeviceSetNumberCell *>(cell.cell());
        ASSERT_TRUE(number) << where;
        QLineEdit *edit = number->field()->lineEdit();
        ASSERT_TRUE(edit) << where;
        edit->setCursorPosition(int(edit->text().size()));
        toasts.clear();
        // insert() makes one edit of the whole text, as a paste does, while keyClicks sends the
        // characters one at a time. The rules see different steps, and the result has to be the
        // same.
        if (c.pasted)
            edit->insert(QString::fromLatin1(c.put));
        else
            QTest::keyClicks(edit, c.put);
        EXPECT_EQ(controller.text(), QString::fromLatin1(c.shown)) << where;
        EXPECT_EQ(toasts.contains(hint), c.hinted) << where;
        // Deleting, then typing on, takes digits again.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // A refused mark must not leave the cell blocked. With 30 shown, backspace leaves 3 and
        // the 2 makes 32. With 1.5 shown, the result is 1.2.
        QTest::keyClicks(edit, "2");
        EXPECT_EQ(controller.text(), QString::fromLatin1(c.shown).chopped(1) + "2") << where;
    }
    AppOverlay::setToastSink({});
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
}

// Leaving a cell takes its number back within the bounds and says so beside it; an empty cell takes its
// minimum without a word.
TEST(DeviceSetInput, ANumberTakenBackWithinItsBoundsIsSaid)
{
    app_test::dataRoot();
    LocaleTextUtil::loadData();
    QStringList toasts;
    AppOverlay::setToastSink([&toasts](const QString &text) { toasts << text; });
    // Puts the bound into the translated message, written just as the cell shows it: "15" for
    // millimetres, "5.00" for inches.
    const auto text = [](const char *key, const char *bound) {
        return LocaleTextUtil::text(QString::fromLatin1(key)).arg(QString::fromLatin1(bound));
    };
    struct Case {
        UnitType unit;
        double min, max;
        const char *typed;
        const char *left;
        QString said; // empty: no word
    };
    // A message is expected only where a typed number was changed on leaving: 20 becomes 15 with
    // "at most", 3 becomes 5 with "at least". The 2,5 turns into 2.5 while it is typed, which is
    // no correction of its value and so is not mentioned.
    const std::vector<Case> cases = {
        {UnitType::mm, -15, 15, "20", "15", text("hint_number_at_most", "15")},
        {UnitType::mm, 5, 15, "3", "5", text("hint_number_at_least", "5")},
        {UnitType::mm, -15, 15, "7", "7", {}},
        {UnitType::mm, -15, 15, "", "-15", {}},
        {UnitType::inch, 0, 5, "5.5", "5.00", text("hint_number_at_most", "5.00")},
        {UnitType::inch, 0.5, 5, "0.2", "0.50", text("hint_number_at_least", "0.50")},
        {UnitType::inch, 0, 5, "2,5", "2.5", {}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(CacheUtil::setUnit(c.unit));
        BNTextController controller;
        DeviceSetInput cell(c.min, c.max, &controller, QStringLiteral("Offset"));
        QLineEdit *edit = qobject_cast<DeviceSetNumberCell *>(cell.cell())->field()->lineEdit();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Drops whatever was said during typing, so that the list compared below holds only what
        // leaving the cell caused.
        toasts.clear();
        // The cell is never shown and has no real focus to lose, so the event is sent to it
        // directly.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(edit, &leave);
        EXPECT_EQ(controller.text(), QString::fromLatin1(c.left)) << c.typed;
        // The whole list is compared, so a second message would fail as well as a missing one.
        EXPECT_EQ(toasts, c.said.isEmpty() ? QStringList() : QStringList{c.said}) << c.typed;
    }
    AppOverlay::setToastSink({});
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
}

TEST(PrintOptionRecords, EqualityAndSharing)
{
    // Builds the record anew on each call, so the comparisons below are between separate lists
    // with equal content and not between copies sharing one.
    const auto options = [] {
        BindPrintOptions o;
        o.copies = 1;
        o.pageWidth = 500;
        o.pageHeight = 300;
        o.pageOptions = {{"enable_custom_page_size", "true"}, {"enable_auto_rotate", "false"}};
        o.columnCount = 1;
        o.columnGap = 24;
        o.dotsPerMm = 12;
        o.extraOptions = {{"debug", "false"}};
        return o;
    };
    // Separately built option lists with the same entries are equal, and hash alike.
    EXPECT_EQ(options(), options());
    // Equal records must hash alike, or a hash container would not find one by an equal key.
    EXPECT_EQ(qHash(options()), qHash(options()));
    BindPrintOptions other = options();
    // Only the value under the same key changes, so a comparison that looked at keys or list
    // length alone would miss it.
    other.extraOptions = {{"debug", "true"}};
    EXPECT_NE(options(), other);
    other = options();
    other.columnGap = 25;
    EXPECT_NE(options(), other);

    WrapperRowBean row(std::make_shared<LabelTemplateStorage>(), 3);
    row.imageData = QImage(40, 25, QImage::Format_ARGB32);
    const WrapperRowBean copy = row.copyNew();
    // The copy holds the same storage object, not a second one, so a change made through either
    // row is seen by both.
    EXPECT_EQ(copy.storage, row.storage);
    EXPECT_EQ(copy.serialIndex, 3);
    // QImage shares its pixels between copies until one is written to, and constBits() reads
    // without detaching. Equal addresses therefore prove that no pixels were copied.
    EXPECT_EQ(copy.imageData->constBits(), row.imageData->constBits());

    PrintSpeedBean speed{0, "1 inch/s", "25.4 mm/s"};
    EXPECT_EQ(speed.shownText(true), "Default");
    // With value 0 the bean shows "Default" in place of its speed texts. Any text of its own
    // appears only once the value is set, and false then picks the millimetre one.
    speed.value = 4;
    EXPECT_EQ(speed.shownText(false), "25.4 mm/s");
}
