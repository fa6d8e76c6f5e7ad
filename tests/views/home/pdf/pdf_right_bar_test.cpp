// The PDF settings column: what shows before and after a document, the size fields in either unit, the
// size kind boxes, the column cells, the print effect and water-mark choices, and the sliders, which
// report once when let go.
#include "app/app_test_env.h"
#include "app/bean/home_pdf_setting_bean.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_segmented_control.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "support/png_bytes.h"
#include "views/device/set/device_set_ppd_pick_cell.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/right_bar/pdf_right_bar.h"
#include "views/home/pdf/right_bar/pdf_setting_cells.h"
#include "views/home/pdf/right_bar/pdf_slider.h"
#include "views/template/custom/template_custom_number_cell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pdf_right_bar_test {

// Expected texts are looked up by key in the same way for every check, so the comparisons follow
// the loaded texts and no English wording is fixed here.
QString said(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

// The fixture owns the controllers, the setting and the records of callbacks, and the column under
// test only gets pointers to them through args(). A test changes this state, calls reapply() and
// looks at what the column made of it, so the state must outlive the column.
class PdfRightBarTest : public ::testing::Test {
protected:
    // The language is set before the locale and the texts are loaded, because said() depends on
    // both. The field texts and the setting then describe the same label, 76 by 100 millimetres in
    // one column, so a test starts with nothing to correct.
    void SetUp() override
    {
        app_test::dataRoot();
        EXPECT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
        width.setText(QStringLiteral("76"));
        height.setText(QStringLiteral("100"));
        columns.setText(QStringLiteral("1"));
        gap.setText(QStringLiteral("2"));
        setting.paperWidth = 76;
        setting.paperHeight = 100;
        // A filled id is what args() reads as a common size; a test clears it to get the custom
        // kind.
        setting.commonSizeId = QStringLiteral("size34");
    }
    void TearDown() override
    {
        // The column goes first, while the controllers it points to are still alive and before the
        // unit changes. The unit is kept outside the fixture, so a test that switched to inches
        // has to hand millimetres on to the next one.
        bar_.reset();
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    }

    // A document with pages, every callback counted.
    PdfRightBarArgs args()
    {
        PdfRightBarArgs a;
        a.widthController = &width;
        a.heightController = &height;
        a.columnController = &columns;
        a.columnGapController = &gap;
        a.setting = &setting;
        a.hasPages = true;
        a.fileName = QStringLiteral("shipping.pdf");
        a.sizeName = said(setting.commonSizeId.isEmpty() ? "generic_customize" : "generic_common_use");
        a.isCommonSize = !setting.commonSizeId.isEmpty();
        a.isInch = CacheUtil::getUnit() == UnitType::inch;
        a.onAddFile = [this] { ++calls["add"]; };
        // The box that was tapped is kept in anchor, so a test can tell which widget a picker
        // would be placed against.
        a.onCustom = [this](QWidget *box) {
            ++calls["custom"];
            anchor = box;
        };
        a.onCustomSize = [this](QWidget *box) {
            ++calls["customSize"];
            anchor = box;
        };
        a.onChangeSize = [this] { ++calls["size"]; };
        // Changing the column count rebuilds the column from within its own callback, so the gap
        // cell can be checked straight after a tap. It uses bar_, so it may only fire for a column
        // that bar() or the test itself stored there.
        a.onColumnChange = [this] {
            ++calls["column"];
            bar_->apply(args());
        };
        a.onPrintIndex = [this](int index) { printIndices << index; };
        a.onPrintBlackValue = [this](double value) { blackValues << value; };
        a.onWaterDelete = [this] { ++calls["waterDelete"]; };
        a.onWaterImageTap = [this] { ++calls["waterImage"]; };
        a.onWaterTextTap = [this] { ++calls["waterText"]; };
        a.onWaterValue = [this](double value) { waterValues << value; };
        a.onSend = [this] { ++calls["send"]; };
        return a;
    }
    // Showing the column and running the events gives the children real sizes and visibility,
    // which clicks at a widget's centre and isVisible() need. The returned reference ends with the
    // next call or with bar_.reset().
    PdfRightBar &bar(const PdfRightBarArgs &a)
    {
        bar_ = std::make_unique<PdfRightBar>(a);
        bar_->resize(PdfRightBar::kWidth, 900);
        bar_->show();
        QApplication::processEvents();
        return *bar_;
    }
    // The same column gets new arguments, unlike bar(), which makes another one. This is what lets
    // a test compare cell pointers before and after a rebuild.
    void reapply()
    {
        bar_->apply(args());
        QApplication::processEvents();
    }
    static QString fieldText(TemplateCustomNumberCell *cell) { return cell->field()->lineEdit()->text(); }
    // Labels that carry a picture are skipped and the first plain one is taken as the unit. An
    // empty result means that there is no such label or that it has no text, as for the column
    // count.
    static QString unitText(TemplateCustomNumberCell *cell)
    {
        for (QLabel *label : cell->findChildren<QLabel *>())
            if (label->pixmap().isNull())
                return label->text();
        return {};
    }
    // Types into a cell and leaves it, as a user would.
    static void typeAndLeave(TemplateCustomNumberCell *cell, const QString &text)
    {
        QLineEdit *line = cell->field()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        // The event goes straight to the line edit, so the correction on leaving runs without the
        // window system taking part. The real focus does not move, which matters to a test that
        // goes on to type in a second cell.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(line, &out);
    }
    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    BNTextController width, height, columns, gap;
    HomePdfSettingBean setting;
    // Reading a name that was never counted gives 0, because the map adds a missing entry with a
    // zero value. A test can therefore check that a callback did not run without preparing its
    // entry.
    std::map<std::string, int> calls;
    QWidget *anchor = nullptr;
    QList<int> printIndices;
    QList<double> blackValues, waterValues;
    // Declared after the members it points to, so it is also destroyed before them.
    std::unique_ptr<PdfRightBar> bar_;
};

TEST_F(PdfRightBarTest, BeforeADocumentOnlyThePickButtonShowsThenTheFileAndSettings)
{
    // The usual arguments are turned into those of an empty pane by taking away the pages and the
    // name. The later reapply() brings both back on the same column, which has to build its
    // settings then.
    PdfRightBarArgs empty = args();
    empty.hasPages = false;
    empty.fileName.clear();
    PdfRightBar &column = bar(empty);
    ASSERT_NE(column.addButton()->pickButton(), nullptr);
    EXPECT_EQ(column.addButton()->pickButton()->options().text, said("hint_pdf_pick"));
    EXPECT_FALSE(column.showsSettings());
    // Without a document these cells do not exist, they are not merely hidden, so code that
    // reaches for them must check for null first.
    EXPECT_EQ(column.typeCell(), nullptr);
    EXPECT_EQ(column.printButton(), nullptr);
    click(column.addButton()->pickButton());
    EXPECT_EQ(calls["add"], 1);

    reapply();
    EXPECT_EQ(column.addButton()->pickButton(), nullptr);
    ASSERT_NE(column.addButton()->chooseButton(), nullptr);
    EXPECT_EQ(column.addButton()->chooseButton()->options().text, said("generic_choose"));
    EXPECT_TRUE(column.showsSettings());
    ASSERT_NE(column.typeCell(), nullptr);
    ASSERT_NE(column.printCell(), nullptr);
    ASSERT_NE(column.waterCell(), nullptr);
    // The name box and the choose button share the callback of the pick button, so one pick before
    // and two clicks here make three.
    click(column.addButton()->nameBox());
    click(column.addButton()->chooseButton());
    EXPECT_EQ(calls["add"], 3);
    click(column.printButton());
    EXPECT_EQ(calls["send"], 1);
}

TEST_F(PdfRightBarTest, TheColumnStaysWhiteWithItsBorderUnderAPaneWithAStyleSheet)
{
    // Any style sheet on the pane puts the column's scroll area under the style sheet style.
    QWidget pane;
    pane.setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    // The pane is the parent and deletes the column, and bar_ stays empty in this test. Nothing
    // here may change the column count, since that callback would go through bar_.
    auto *column = new PdfRightBar(args(), &pane);
    pane.resize(PdfRightBar::kWidth, 900);
    pane.show();
    QApplication::processEvents();
    const QImage image = column->grab().toImage();
    // A point ten pixels above the lower edge and halfway across should show plain background and
    // no cell. The border is read on the same row at x 0.
    const QPoint below(PdfRightBar::kWidth / 2, image.height() - 10);
    EXPECT_EQ(QColor(image.pixel(below)), QColor(Qt::white));
    EXPECT_EQ(image.pixel(0, below.y()), PdfRightBar::kBorderColor);
}

TEST_F(PdfRightBarTest, SizeFieldsFollowTheUnitWithTheirBoundsAndLengths)
{
    // The inch bounds are the millimetre bounds divided by 25.4: 10 mm gives 0.39 and 999 mm gives
    // 39.33. The lengths differ too, with three characters for millimetres and five for inches, so
    // "12.345" stops at "12.34".
    struct Case {
        UnitType unit;
        QString width;
        QString unitName;
        QString tooLong; // typed beyond the cell's length
        QString kept;
        QString tooSmall;
        QString raised;
        QString largest;
    };
    const Case cases[] = {
        {UnitType::mm, QStringLiteral("76"), QStringLiteral("mm"), QStringLiteral("1200"), QStringLiteral("120"),
         QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("999")},
        {UnitType::inch, QStringLiteral("2.99"), QStringLiteral("inch"), QStringLiteral("12.345"),
         QStringLiteral("12.34"), QStringLiteral("0.1"), QStringLiteral("0.39"), QStringLiteral("39.33")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unitName.toStdString());
        EXPECT_TRUE(CacheUtil::setUnit(c.unit));
        // The field shows what its controller holds, so the text has to be in the new unit before
        // the column is made. The counts are cleared as well, because each unit expects its own 1,
        // 2 and 3.
        width.setText(c.width);
        calls.clear();
        PdfRightBar &column = bar(args());
        TemplateCustomNumberCell *cell = column.sizeCell()->widthCell();
        EXPECT_EQ(fieldText(cell), c.width);
        EXPECT_EQ(unitText(cell), c.unitName);
        EXPECT_EQ(unitText(column.sizeCell()->heightCell()), c.unitName);

        typeAndLeave(cell, c.tooLong);
        EXPECT_EQ(width.text(), c.kept);
        // One leave makes one report, however many keys were typed. The text that is too small
        // reports again after it was raised, and a tap on the step up is the third.
        EXPECT_EQ(calls["size"], 1);
        typeAndLeave(cell, c.tooSmall);
        EXPECT_EQ(width.text(), c.raised);
        EXPECT_EQ(calls["size"], 2);
        cell->tapUp();
        EXPECT_EQ(calls["size"], 3);
        typeAndLeave(cell, c.largest);
        // The upper bound itself is accepted unchanged, so the range includes its end.
        EXPECT_EQ(width.text(), c.largest);
    }
}

TEST_F(PdfRightBarTest, TheControllersLabelSizeShowsInTheUnitOfTheSettings)
{
    // The setting stays in millimetres in both cases and only the shown text is converted: 76 /
    // 25.4 is 2.992 and shows as 2.99, 100 / 25.4 is 3.937 and shows as 3.94.
    struct Case {
        UnitType unit;
        QString width, height, sizeBox;
    };
    const Case cases[] = {
        {UnitType::mm, QStringLiteral("76"), QStringLiteral("100"), QStringLiteral("76*100mm")},
        {UnitType::inch, QStringLiteral("2.99"), QStringLiteral("3.94"), QStringLiteral("2.99*3.94inch")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.unit));
        EXPECT_TRUE(CacheUtil::setUnit(c.unit));
        PdfPageUtil util{eventBus()};
        util.setting.paperWidth = 76;
        util.setting.paperHeight = 100;
        util.setting.commonSizeId = QStringLiteral("size34");
        // The unit is taken over before the setting is applied, so that the controllers are filled
        // with texts in that unit. The column then gets these controllers in place of the
        // fixture's.
        util.changeUnit();
        util.configSetting();
        PdfRightBarArgs a = args();
        a.widthController = &util.widthController;
        a.heightController = &util.heightController;
        a.isInch = util.isInch;
        PdfRightBar &column = bar(a);
        EXPECT_EQ(fieldText(column.sizeCell()->widthCell()), c.width);
        EXPECT_EQ(fieldText(column.sizeCell()->heightCell()), c.height);
        EXPECT_EQ(column.typeCell()->sizeBox()->value(), c.sizeBox);
        // The util lives only for this pass of the loop, and the column points to its controllers,
        // so the column has to go first.
        bar_.reset();
    }
}

TEST_F(PdfRightBarTest, TypingAnotherWidthTurnsTheControllersCommonSizeIntoACustomOne)
{
    PdfPageUtil util{eventBus()};
    util.setting.paperWidth = 76;
    util.setting.paperHeight = 100;
    util.setting.commonSizeId = QStringLiteral("size34");
    util.changeUnit();
    util.configSetting();
    util.file.name = QStringLiteral("labels.pdf");
    // One small page is enough for the util to count as having a document, without which the type
    // and size cells would be missing.
    util.images << PdfPageUtil::newPage(pngBytes(solidImage({8, 8}, Qt::white)));
    bar_ = std::make_unique<PdfRightBar>(util);
    // The rebuild is connected once bar_ is filled, since it applies the util to that column. It
    // keeps the column itself, so the reference taken below stays good through every change.
    util.rebuild = [this, &util] { bar_->apply(util); };
    bar_->show();
    PdfRightBar &column = *bar_;
    EXPECT_EQ(column.addButton()->chooseButton()->options().text, said("generic_choose"));
    EXPECT_EQ(column.typeCell()->kindBox()->value(), said("generic_common_use"));
    ASSERT_NE(column.typeCell()->sizeBox(), nullptr);

    // Leaving the field with the width it already had must not cost the label its common size.
    // Only a different value does, as the next entry shows.
    typeAndLeave(column.sizeCell()->widthCell(), QStringLiteral("76"));
    EXPECT_EQ(util.setting.commonSizeId, QStringLiteral("size34"));
    EXPECT_NE(column.typeCell()->sizeBox(), nullptr);

    typeAndLeave(column.sizeCell()->widthCell(), QStringLiteral("80"));
    // One new width moves several things together: the kind index becomes 1, the common id is
    // emptied, the paper takes 80 and the second box disappears. The checks read both the util and
    // the column, so a missing rebuild would show.
    EXPECT_EQ(util.sizeIndex, 1);
    EXPECT_TRUE(util.setting.commonSizeId.isEmpty());
    EXPECT_EQ(util.setting.paperWidth, 80);
    EXPECT_EQ(column.typeCell()->kindBox()->value(), said("generic_customize"));
    EXPECT_EQ(column.typeCell()->sizeBox(), nullptr);
    // The column uses the util's controllers, and the util is a local that ends with this test,
    // before TearDown would remove the column.
    bar_.reset();
}

TEST_F(PdfRightBarTest, ARebuildKeepsTheNumberCellsUnlessTheUnitOrLanguageChanges)
{
    PdfRightBar &column = bar(args());
    // The pointers are kept to compare identity. Keeping the cells through a rebuild matters
    // because a new line edit would lose the focus and the text being typed.
    PdfSizeCell *size = column.sizeCell();
    PdfColumnCell *columnCell = column.columnCell();
    reapply();
    EXPECT_EQ(column.sizeCell(), size);
    EXPECT_EQ(column.columnCell(), columnCell);

    // Their titles are made once, so another language makes them again.
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("de_DE")));
    LocaleUtil::updateLocal();
    reapply();
    EXPECT_NE(column.sizeCell(), size);
    EXPECT_NE(column.columnCell(), columnCell);
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
    LocaleUtil::updateLocal();
    reapply();
    // The way back to English replaced the cells once more, so the pointer is taken again before
    // it is used.
    size = column.sizeCell();

    // The unit changes while the width field has the focus: the millimetre cell that goes must not
    // correct the inch text by its own rules as it loses the focus.
    size->widthCell()->field()->lineEdit()->setFocus();
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    // The new text is in place while the old cell still has the focus. By millimetre rules 2.99 is
    // below the lower bound of 10 and would be raised to it, which would turn a label of about 76
    // mm into one of 10 inches.
    width.setText(QStringLiteral("2.99"));
    reapply();
    EXPECT_EQ(width.text(), QStringLiteral("2.99"));
    // Neither the rebuild nor the lost focus may count as a change of size by the user.
    EXPECT_EQ(calls["size"], 0);
    EXPECT_NE(column.sizeCell(), size);
    EXPECT_TRUE(column.sizeCell()->isInch());
    EXPECT_EQ(fieldText(column.sizeCell()->widthCell()), QStringLiteral("2.99"));
}

TEST_F(PdfRightBarTest, TheSizeBoxShowsOnlyForTheCommonKindAndEachBoxOpensItsPicker)
{
    PdfRightBar &column = bar(args());
    ASSERT_NE(column.typeCell()->sizeBox(), nullptr);
    EXPECT_EQ(column.typeCell()->kindBox()->value(), said("generic_common_use"));
    EXPECT_EQ(column.typeCell()->sizeBox()->value(), QStringLiteral("76*100mm"));
    EXPECT_EQ(column.typeCell()->kindBox()->width(), PdfTypeCell::kKindWidth);
    click(column.typeCell()->kindBox());
    EXPECT_EQ(calls["custom"], 1);
    // The callback has to pass the very box that was clicked, so each of the two boxes is checked
    // for its own anchor.
    EXPECT_EQ(anchor, column.typeCell()->kindBox());
    click(column.typeCell()->sizeBox());
    EXPECT_EQ(calls["customSize"], 1);
    EXPECT_EQ(anchor, column.typeCell()->sizeBox());

    setting.commonSizeId.clear();
    reapply();
    EXPECT_EQ(column.typeCell()->kindBox()->value(), said("generic_customize"));
    EXPECT_EQ(column.typeCell()->sizeBox(), nullptr);

    // Unit, id and both texts are all changed before the one rebuild, so the column never sees
    // inch numbers with a millimetre unit.
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    setting.commonSizeId = QStringLiteral("size34");
    width.setText(QStringLiteral("2.99"));
    height.setText(QStringLiteral("3.94"));
    reapply();
    EXPECT_EQ(column.typeCell()->sizeBox()->value(), QStringLiteral("2.99*3.94inch"));
}

TEST_F(PdfRightBarTest, TheGapCellShowsFromTwoColumnsInTheUnitsBounds)
{
    PdfRightBar &column = bar(args());
    PdfColumnCell *cell = column.columnCell();
    // The gap cell exists with one column and is only hidden, unlike the size box of the type
    // cell, which is null when it does not apply.
    EXPECT_FALSE(cell->gapCell()->isVisible());
    EXPECT_TRUE(unitText(cell->columnCell()).isEmpty());
    EXPECT_EQ(cell->columnCell()->field()->lineEdit()->maxLength(), 2);

    // One step up goes from 1 to 2 columns, and the callback rebuilds the column at once. Unit and
    // language are the same, so the cell pointer is still good afterwards.
    cell->columnCell()->tapUp();
    EXPECT_EQ(columns.text(), QStringLiteral("2"));
    EXPECT_EQ(calls["column"], 1);
    EXPECT_TRUE(cell->gapCell()->isVisible());
    EXPECT_EQ(unitText(cell->gapCell()), QStringLiteral("mm"));

    // Two characters fit the field, so 25 is cut by the bound of 10 and not by the length.
    typeAndLeave(cell->columnCell(), QStringLiteral("25"));
    EXPECT_EQ(columns.text(), QStringLiteral("10"));
    // The column field still has the real focus after typeAndLeave(). It gives it up here, before
    // the count is taken, so that a late report from it is not mistaken for one from the gap cell.
    cell->columnCell()->field()->lineEdit()->clearFocus();
    const int heard = calls["column"];
    typeAndLeave(cell->gapCell(), QStringLiteral("30"));
    EXPECT_EQ(gap.text(), QStringLiteral("10"));
    EXPECT_EQ(calls["column"], heard); // the gap has no callback of its own

    typeAndLeave(cell->columnCell(), QStringLiteral("1"));
    EXPECT_FALSE(cell->gapCell()->isVisible());

    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    columns.setText(QStringLiteral("3"));
    gap.setText(QStringLiteral("0.08"));
    reapply();
    // Another unit makes the number cells again, so the earlier pointer must not be used from here
    // on. The bound of 10 mm is 0.39 inch, which just fills the four characters, and 0.9 is
    // lowered to it.
    PdfColumnCell *inch = column.columnCell();
    EXPECT_EQ(inch->gapCell()->field()->lineEdit()->maxLength(), 4);
    typeAndLeave(inch->gapCell(), QStringLiteral("0.9"));
    EXPECT_EQ(gap.text(), QStringLiteral("0.39"));
}

TEST_F(PdfRightBarTest, EffectCellsCallOnPrintIndexAndOnlyBlackAndWhiteHasTheThreshold)
{
    setting.printIndex = 2;
    PdfRightBar &column = bar(args());
    BNSegmentedControl *control = column.printCell()->control();
    ASSERT_EQ(control->cells().size(), 3);
    EXPECT_TRUE(control->isCellSelected(0));
    EXPECT_EQ(column.printCell()->slider(), nullptr);
    // The cells stand in another order than the stored indices: the first cell means 2, the second
    // 0 and the third 1. Selection uses the same mapping backwards, so printIndex 0 marks cell 1.
    const int expected[] = {2, 0, 1};
    // The fixture only records the index and leaves the setting alone, so no rebuild replaces the
    // cells while the loop walks over them.
    for (int i = 0; i < 3; ++i)
        click(control->cells().at(i));
    EXPECT_EQ(printIndices, QList<int>({expected[0], expected[1], expected[2]}));

    setting.printIndex = 0;
    reapply();
    EXPECT_TRUE(column.printCell()->control()->isCellSelected(1));
    ASSERT_NE(column.printCell()->slider(), nullptr);
    EXPECT_EQ(column.printCell()->slider()->valueBox()->text(), QStringLiteral("201"));

    setting.printIndex = 1;
    reapply();
    EXPECT_EQ(column.printCell()->slider(), nullptr);
}

TEST_F(PdfRightBarTest, TheSliderWritesWhileDraggedAndReportsOnceWhenLetGo)
{
    setting.printIndex = 0;
    PdfRightBar &column = bar(args());
    PdfSlider *slider = column.printCell()->slider();
    ASSERT_NE(slider, nullptr);
    QWidget *track = slider->track();
    const int y = track->height() / 2;
    // A press at the left end already moves the value to 0, before any drag. The setting is
    // written directly, while the callback waits for the release.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_EQ(setting.print_blackValue.value, 0);
    const QPointF middle(track->width() / 2.0, y);
    // The event is built by hand because half the track's width may fall between two pixels, which
    // a QPoint cannot hold. The button state says that the left button is still down, so the move
    // counts as a drag.
    QMouseEvent move(QEvent::MouseMove, middle, track->mapToGlobal(middle), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(track, &move);
    EXPECT_NEAR(setting.print_blackValue.value, 127.5, 0.5);
    // The box drops the fraction and does not round, so 200.9 reads "200", as the last check
    // shows.
    EXPECT_EQ(slider->valueBox()->text(), PdfSlider::valueText(setting.print_blackValue.value));
    EXPECT_TRUE(blackValues.isEmpty());
    // A page rendered meanwhile rebuilds the column; the held slider stays under the pointer.
    reapply();
    EXPECT_EQ(column.printCell()->slider(), slider);
    // Letting go 40 pixels beyond the track stops at the upper end, 255. The list holds this one
    // value, so neither the press nor the move was reported.
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() + 40, y));
    EXPECT_EQ(blackValues, QList<double>({255.0}));
    EXPECT_EQ(setting.print_blackValue.value, 255);
    EXPECT_EQ(slider->valueBox()->text(), QStringLiteral("255"));
    EXPECT_EQ(PdfSlider::valueText(200.9), QStringLiteral("200"));
}

TEST_F(PdfRightBarTest, WaterMarkKindsCallTheirOperationsAndOnlyAMarkHasTheOpacity)
{
    PdfRightBar &column = bar(args());
    EXPECT_TRUE(column.waterCell()->control()->isCellSelected(0));
    EXPECT_EQ(column.waterCell()->slider(), nullptr);
    // Each of the three cells has its own operation: removing the mark, asking for a picture and
    // asking for a text. The callbacks only count, so the selection stays on the first cell
    // meanwhile.
    for (BNClick *cell : column.waterCell()->control()->cells())
        click(cell);
    EXPECT_EQ(calls["waterDelete"], 1);
    EXPECT_EQ(calls["waterImage"], 1);
    EXPECT_EQ(calls["waterText"], 1);

    // Here the stored index is the position of the cell, without the reordering that the print
    // effects have.
    setting.water_index = 2;
    reapply();
    EXPECT_TRUE(column.waterCell()->control()->isCellSelected(2));
    PdfSlider *slider = column.waterCell()->slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->valueBox()->text(), QStringLiteral("150"));
    // The chosen kind is tapped again: it still asks for a new mark.
    click(column.waterCell()->control()->cells().at(2));
    EXPECT_EQ(calls["waterText"], 2);
    // A plain click is a press and a release in one place, so it sets the value at the left end
    // and reports it once.
    QTest::mouseClick(slider->track(), Qt::LeftButton, {}, QPoint(0, slider->track()->height() / 2));
    EXPECT_EQ(waterValues, QList<double>({0.0}));
}

} // namespace pdf_right_bar_test
