// The shared preview controls: the number and range rules at their bounds, when the range cell and the
// collate box show, the zoom steps, the page bar's pictures, and the label image turned, flipped and
// clipped as it is drawn.
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "support/edit_printer.h"
#include "views/preview/preview_cells.h"
#include "views/preview/preview_frame.h"
#include "views/preview/preview_image_bar.h"
#include "views/preview/preview_image_controller.h"
#include "views/preview/preview_number_cells.h"
#include "views/preview/preview_number_rules.h"
#include "views/preview/preview_page_bar.h"
#include "views/preview/preview_template_left_bar.h"

#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "print/pdf_image_util.h"

#include "preview_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace preview_test;
using Rules = PreviewNumberRules;
using Range = PreviewNumberRules::Range;
using Field = PreviewNumberRules::Field;

// Checks the preview controls from plain rules up to live widgets: what a count or range text
// turns into, which cells a print job needs, how zoom and page bar behave, then painted pixels,
// and last the cells under real focus, keys and clicks. The number rules take and return text, and
// an arrow that cannot step gives nullopt. Correction belongs to the loss of focus, not to typing,
// which is why the rules are tested alone first and again through the cells that apply them.
TEST(PreviewNumberRules, NumberCellArrowsAndFocusLossKeepOneToTenThousand)
{
    struct Case {
        QString text;
        std::optional<QString> up, down;
        QString left; // after the focus loss
    };
    const std::vector<Case> cases = {
        {"0", "1", std::nullopt, "1"},
        {"12345", std::nullopt, "12344", "10000"},
        {"", std::nullopt, std::nullopt, "1"},
        {"1", "2", std::nullopt, "1"},
        {"10000", std::nullopt, "9999", "10000"},
        {"9999", "10000", "9998", "9999"},
        {"7", "8", "6", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Rules::up(c.text), c.up);
        EXPECT_EQ(Rules::down(c.text), c.down);
        EXPECT_EQ(Rules::checkInput(c.text), c.left);
    }
    EXPECT_EQ(Rules::typed(QStringLiteral("1a2-3.4 56")), "12345") << "digits only, at most five";
    EXPECT_FALSE(Rules::reportsArrow(QStringLiteral("0")));
    EXPECT_TRUE(Rules::reportsArrow(QStringLiteral("2")));
}

TEST(PreviewNumberRules, RangeFocusLossCorrectsFromThenTo)
{
    // typed holds the two fields as the user leaves them, rangeMax the highest number allowed, and
    // left what must stand there afterwards.
    struct Case {
        Range typed;
        int rangeMax;
        Range left;
    };
    // A from above to comes down to it, so 5~3 becomes 3~3 and not 5~5. Both ends are held to the
    // maximum: 12~15 with a maximum of 10 ends as 10~10, and 1~25 as 1~10.
    const std::vector<Case> cases = {
        {{"5", "3"}, 10, {"3", "3"}},
        {{"1", "25"}, 10, {"1", "10"}},
        {{"", ""}, 10, {"1", "1"}},
        {{"4", ""}, 10, {"1", "1"}}, // an empty to is read as 0
        {{"0", "4"}, 10, {"1", "4"}},
        {{"12", "15"}, 10, {"10", "10"}},
        {{"2", "5"}, 10, {"2", "5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.typed.from + "~" + c.typed.to).toStdString());
        EXPECT_EQ(Rules::checkRange(c.typed, c.rangeMax), c.left);
    }
}

TEST(PreviewNumberRules, RangeArrowsStopAtTheirBoundsAndLeaveEmptyFields)
{
    // after holds the whole range, so a case also shows that the arrow leaves the other field as
    // it was; nullopt means no step.
    struct Case {
        Range range;
        Field field;
        bool up;
        std::optional<Range> after;
    };
    const std::vector<Case> cases = {
        {{"3", "5"}, Field::from, true, Range{"4", "5"}},
        {{"5", "5"}, Field::from, true, std::nullopt},  // from may not pass to
        {{"1", "5"}, Field::from, false, std::nullopt}, // at 1
        {{"3", "10"}, Field::to, true, std::nullopt},   // at the maximum
        {{"3", "3"}, Field::to, false, std::nullopt},   // to may not go under from
        {{"3", "4"}, Field::to, false, Range{"3", "3"}},
        {{"", "4"}, Field::from, true, std::nullopt},
        {{"2", ""}, Field::to, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.range.from + "~" + c.range.to).toStdString());
        // The 10 is the maximum for each case, which is what stops 3~10 from going further up.
        const auto after = c.up ? Rules::rangeUp(c.range, c.field, 10) : Rules::rangeDown(c.range, c.field, 10);
        EXPECT_EQ(after, c.after);
    }
    // A range whose from is empty or 0 is not reported, since the least valid start is 1.
    EXPECT_FALSE(Rules::reportsRange({"", "3"}));
    EXPECT_FALSE(Rules::reportsRange({"0", "3"}));
    EXPECT_TRUE(Rules::reportsRange({"1", "3"}));
}

TEST(PreviewLeftBarRules, RangeAndCollateShowOnlyWhenThereIsMoreThanOneToPrint)
{
    // Shared by all cases, so each round sets all four texts again and nothing is left over from
    // the case before.
    BNTextController copies, serial, from, to;
    struct Case {
        const char *name;
        QString copies;
        QString serial; // empty: no serial cell
        int rangeMax;
        int rangeIndex;
        QString from, to;
        bool range, collate;
    };
    // The range shows if there is more than one row or serial value. Collating needs two things
    // besides: more than one copy, and more than one label in the chosen part. Index 0 is
    // everything, 1 the current row and 2 the span, so 2~2 gives one row and no collating, while
    // 2~3 gives two rows and collating.
    const std::vector<Case> cases = {
        {"one serial value", "2", "1", 1, 0, "", "", false, false},
        {"five serial values", "2", "5", 1, 0, "", "", true, true},
        {"one row", "2", "", 1, 0, "", "", false, false},
        {"all of three rows, two copies", "2", "", 3, 0, "", "", true, true},
        {"one copy", "1", "", 3, 0, "", "", true, false},
        {"current row only", "2", "", 3, 1, "", "", true, false},
        {"a span of one row", "2", "", 3, 2, "2", "2", true, false},
        {"a span of two rows", "2", "", 3, 2, "2", "3", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        copies.setText(c.copies);
        serial.setText(c.serial);
        from.setText(c.from);
        to.setText(c.to);
        PreviewLeftBarArgs args;
        args.copies = &copies;
        // A missing serial cell is told by a null controller, not by one with empty text.
        args.serialController = c.serial.isEmpty() ? nullptr : &serial;
        args.firstController = &from;
        args.lastController = &to;
        args.rangeMax = c.rangeMax;
        args.rangeIndex = c.rangeIndex;
        EXPECT_EQ(PreviewTemplateLeftBar::showRange(args), c.range);
        EXPECT_EQ(PreviewTemplateLeftBar::showNumCheck(args), c.collate);
    }
}

TEST(PreviewImageControllerTest, ZoomStepsStopAtTheBoundsAndFitDropsPanning)
{
    PreviewImageController controller;
    int rebuilds = 0;
    controller.rebuild = [&] { ++rebuilds; };
    for (int tap = 0; tap < 15; ++tap)
        controller.zoomIn();
    // Fifteen taps cover the way from 1.0 to 4.0, which is 0.2 a tap on average. The comparison is
    // exact, so the steps may leave no rounding error at the bound.
    EXPECT_EQ(controller.scale(), 4.0);
    EXPECT_EQ(rebuilds, 15);
    controller.zoomIn();
    EXPECT_EQ(controller.scale(), 4.0);
    EXPECT_EQ(rebuilds, 15) << "a tap at the bound changes nothing";
    // Zooming is about the centre of the image area.
    const QPointF centre(PreviewFrame::rightContentImageWidth / 2.0, PreviewFrame::rightContentImageHeight / 2.0);
    EXPECT_EQ(controller.transformation().map(centre), centre);
    // At a scale of 4, a point 10 to the right of the centre lands 40 to the right of it.
    EXPECT_EQ(controller.transformation().map(centre + QPointF(10, 0)), centre + QPointF(40, 0));

    // More taps than the way up took, so the lower bound is run into as well.
    for (int tap = 0; tap < 20; ++tap)
        controller.zoomOut();
    EXPECT_EQ(controller.scale(), 1.0);

    controller.zoomIn();
    // Qt applies the right-hand factor last, so the shift is added after the zoom and is not
    // scaled by it.
    controller.setTransformation(controller.transformation() * QTransform::fromTranslate(30, -12)); // the user pans
    controller.resetZoom();
    EXPECT_EQ(controller.scale(), 1.0);
    EXPECT_TRUE(controller.transformation().isIdentity());
    // A step after panning starts from the centre again: the panning is gone.
    controller.setTransformation(QTransform::fromTranslate(50, 0));
    controller.zoomIn();
    // A zoom laid over the panned transformation would have left the centre about 50 off to the
    // right.
    EXPECT_EQ(controller.transformation().map(centre), centre);
}

TEST(PreviewPageBarTest, ArrowsAtAnEndAreDimmedAndOnePageShowsOnlyTheZoom)
{
    // The first three names for any page; with a single page they are the whole list, as there is
    // nowhere to turn to.
    const QStringList zoom = {"preview_scale_small.png", "preview_scale_big.png", "preview_scale_fit.png"};
    EXPECT_EQ(PreviewPageBar::imageNames(0, 1), zoom);
    // mid(3) skips the zoom pictures and leaves the four arrows. The index counts from 0, so page
    // 0 of 5 has its two backward arrows dimmed and page 4 its two forward ones.
    EXPECT_EQ(PreviewPageBar::imageNames(0, 5).mid(3),
              QStringList({"preview_first_d.png", "preview_pre_d.png", "preview_next_n.png", "preview_last_n.png"}));
    EXPECT_EQ(PreviewPageBar::imageNames(4, 5).mid(3),
              QStringList({"preview_first_n.png", "preview_pre_n.png", "preview_next_d.png", "preview_last_d.png"}));
    EXPECT_EQ(PreviewPageBar::imageNames(2, 5).mid(3),
              QStringList({"preview_first_n.png", "preview_pre_n.png", "preview_next_n.png", "preview_last_n.png"}));
    // Loads each picture from the resources, so a name that is well formed but has no file fails
    // here.
    for (const QString &name : PreviewPageBar::imageNames(1, 3))
        EXPECT_FALSE(QImage(":/assets/images/" + name).isNull()) << name.toStdString();
    PreviewPageBarArgs third;
    third.index = 2;
    third.total = 10;
    // The index counts from 0 and the text from 1, so index 2 reads as page 3.
    EXPECT_EQ(PreviewPageBar(third).pageText(), "3 / 10");
}

namespace {

// Quadrants red, green / blue, white: no turn or flip of it looks like another.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and lower parts take what the division leaves over, so an odd size is covered too:
    // a width of 5 is split into 2 and 3.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

QRgb at(const QImage &image, QPointF point)
{
    // The point is rounded to the nearest pixel, and the mask drops the alpha byte, so colours
    // compare as plain red, green and blue.
    return image.pixel(point.toPoint()) & 0xFFFFFF;
}

} // namespace

TEST(PreviewImageBarTest, TurnsAQuarterThenFlipsLeftRightFittedWithoutEnlarging)
{
    PreviewImageController controller;
    // The two ones ask for a quarter turn and a left-right flip; with 200 x 100 going in, the turn
    // also swaps width and height.
    PreviewImageBar bar(0, PdfImageUtil::covertImage(quadrants(200, 100)), 1, 1, &controller);
    bar.resize(PreviewFrame::rightWidth, PreviewFrame::rightContentHeight);
    const QImage shot = bar.grab().toImage();
    // Turned: 100 x 200, fitted into 386 x 336 at its own size at most: 100 x 200 in the centre.
    const QRectF placed = PreviewImageBar::imageRect(QSizeF(386, 336), QSize(100, 200), 0).translated(15, 15);
    EXPECT_EQ(placed.size(), QSizeF(100, 200));
    // Takes a point as a share of the placed picture. 0.25 and 0.75 fall in the middle of a
    // quadrant, well away from edges where colours could blend.
    auto quarter = [&](double x, double y) {
        return at(shot, placed.topLeft() + QPointF(placed.width() * x, placed.height() * y));
    };
    // Turned clockwise: blue, red / white, green; then flipped left-right: red, blue / green, white.
    EXPECT_EQ(quarter(0.25, 0.25), 0xFF0000u);
    EXPECT_EQ(quarter(0.75, 0.25), 0x0000FFu);
    EXPECT_EQ(quarter(0.25, 0.75), 0x00FF00u);
    EXPECT_EQ(quarter(0.75, 0.75), 0xFFFFFFu);

    // A large picture is shrunk into the space keeping its aspect ratio.
    EXPECT_EQ(PreviewImageBar::imageRect(QSizeF(386, 336), QSize(1600, 800), 0), QRectF(0, 71.5, 386, 193));
    // Here both numbers are 2: a half turn, and the top-bottom flip in place of the left-right
    // one.
    EXPECT_EQ(PreviewImageBar::shown(quadrants(20, 10), 2, 2), quadrants(20, 10).mirrored(true, false))
        << "a half turn then a top-bottom flip is a left-right flip";
}

TEST(PreviewImageBarTest, ARoundLabelIsClippedToItsCircle)
{
    QImage black(800, 800, QImage::Format_RGB32);
    black.fill(Qt::black);
    PreviewImageBar bar(PreviewImageBar::circleType, PdfImageUtil::covertImage(black), 0, 0, nullptr);
    bar.resize(PreviewFrame::rightWidth, PreviewFrame::rightContentHeight);
    QImage shot(bar.size(), QImage::Format_RGB32);
    // The bar is drawn onto white without its own background, so a pixel that is still white is
    // one the label did not cover.
    shot.fill(Qt::white);
    bar.render(&shot, {}, {}, QWidget::DrawChildren);
    // The centre of the 386 x 336 space, moved by its margin of 15: (208, 183).
    const QPointF centre(15 + 386 / 2.0, 15 + 336 / 2.0);
    EXPECT_EQ(at(shot, centre), 0u);
    EXPECT_EQ(at(shot, centre + QPointF(0, -160)), 0u) << "inside the circle of 336";
    // The circle's radius is 336 / 2 = 168. A point 160 off both ways is still inside the square,
    // but about 226 from the centre and so outside the circle.
    EXPECT_EQ(at(shot, centre + QPointF(-160, -160)), 0xFFFFFFu) << "the square's corner is cut away";
    // 175 is beyond the radius of 168 but within the space's half width of 193, so the label must
    // not be stretched to fill the width.
    EXPECT_EQ(at(shot, centre + QPointF(175, 0)), 0xFFFFFFu) << "nothing beyond the diameter";
}

class PreviewCells : public PreviewFixture {};

TEST_F(PreviewCells, FieldsCorrectTheirTextOnlyWhenTheFocusLeaves)
{
    BNTextController copies(QStringLiteral("1")), from, to;
    int changes = 0;
    auto *column = new QWidget(host.get());
    auto *layout = new QVBoxLayout(column);
    auto *copiesCell = new PreviewNumCell(QStringLiteral("copies"), &copies, [&] { ++changes; });
    auto *range = new PreviewRangeCell(2, 10, &from, &to, [&] { ++changes; }, {});
    layout->addWidget(copiesCell);
    layout->addWidget(range);
    column->resize(400, 200);
    column->show();
    settle();

    QLineEdit *edit = copiesCell->field()->lineEdit();
    edit->setFocus();
    // With the text selected, the first key replaces the 1 instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0"));
    EXPECT_EQ(copies.text(), "0") << "not corrected while typing";
    // The x is dropped, and the 0 already there takes one of the five places, so only 1234 of the
    // seven digits fit.
    QTest::keyClicks(edit, QStringLiteral("x1234567"));
    EXPECT_EQ(copies.text(), "01234") << "digits only, five at most";
    edit->setText(QStringLiteral("12345"));
    // Moving the focus to the range cell is what corrects the count: 12345 is over the limit and
    // becomes 10000.
    range->fromField()->lineEdit()->setFocus();
    settle();
    EXPECT_EQ(copies.text(), "10000");

    QTest::keyClicks(range->fromField()->lineEdit(), QStringLiteral("5"));
    // The cell has to wait until both fields are filled. Checked now, 5 with an empty to would
    // turn into 1~1 before the 3 could be typed.
    range->toField()->lineEdit()->setFocus();
    QTest::keyClicks(range->toField()->lineEdit(), QStringLiteral("3"));
    settle();
    EXPECT_EQ(from.text(), "5") << "moving to the other field is not leaving the cell";
    // Now the focus leaves the range cell, and 5~3 is corrected to 3~3 as in the range rules
    // above.
    edit->setFocus();
    settle();
    EXPECT_EQ(from.text(), "3");
    EXPECT_EQ(to.text(), "3");
    EXPECT_GT(changes, 0);

    copies.setText(QStringLiteral("1"));
    // Calls the arrow's handler directly; whether a real click gets there is tested on its own
    // further down.
    copiesCell->tapDown();
    EXPECT_EQ(copies.text(), "1") << "the down arrow at 1 does nothing";
    copies.setText(QStringLiteral("10000"));
    copiesCell->tapUp();
    EXPECT_EQ(copies.text(), "10000");
}

// Counts are whole: a separator, typed key by key or pasted, ends what is put in with the word beside the
// cell, and the digits after it never join the count ("2.5" copies are 2, not 25).
TEST_F(PreviewCells, DecimalMarkEndsACountAndIsSaidBesideIt)
{
    const QString said = LocaleTextUtil::text(QStringLiteral("hint_whole_numbers_only"));
    // An empty text would make the comparison with the notice below prove nothing.
    ASSERT_FALSE(said.isEmpty());
    struct Case {
        bool range; // the range's first field, else the copies
        const char *put;
        bool pasted; // else typed key by key
        const char *shown;
        bool noticed;
    };
    // Both marks are tried in both fields, typed and pasted. The last case has no mark and must
    // keep both digits without a notice, which shows that the mark alone brings the notice up.
    const Case cases[] = {
        {false, "2.5", false, "2", true}, {false, "2,5", false, "2", true}, {false, "30.5", true, "30", true},
        {false, "30,5", true, "30", true}, {true, "3,5", false, "3", true}, {true, "3.5", true, "3", true},
        {false, "25", false, "25", false},
    };
    for (const Case &c : cases) {
        const std::string where = std::string(c.range ? "range \"" : "copies \"") + c.put + (c.pasted ? "\" pasted" : "\" typed");
        // Made anew for each case, so the fields start empty and no notice is left from the case
        // before.
        BNTextController copies, from, to;
        auto *column = new QWidget(host.get());
        auto *layout = new QVBoxLayout(column);
        auto *copiesCell = new PreviewNumCell(QStringLiteral("copies"), &copies, {});
        auto *range = new PreviewRangeCell(2, 100, &from, &to, {}, {});
        layout->addWidget(copiesCell);
        layout->addWidget(range);
        column->show();
        QLineEdit *edit = c.range ? range->fromField()->lineEdit() : copiesCell->field()->lineEdit();
        QLabel *notice = c.range ? range->notice() : copiesCell->notice();
        if (c.pasted)
            edit->insert(QString::fromLatin1(c.put));
        else
            QTest::keyClicks(edit, QString::fromLatin1(c.put));
        EXPECT_EQ((c.range ? from : copies).text(), QString::fromLatin1(c.shown)) << where;
        // Asks whether the notice would show within the column, so the answer does not depend on
        // the host window being visible.
        EXPECT_EQ(notice->isVisibleTo(column), c.noticed) << where;
        if (c.noticed) {
            EXPECT_EQ(notice->text(), said) << where;
        }
        // The cells keep pointers to this round's controllers, so they are deleted before the
        // controllers go out of scope.
        delete column;
    }
}

TEST_F(PreviewCells, PrinterCellsHideTheSettingsOfAnUnusablePrinterAndMarkAConnectedBluetoothOne)
{
    PreviewPrinterCell usable(QStringLiteral("Office"), true, false, {}, {});
    PreviewPrinterCell unusable(QString(), false, false, {}, {});
    EXPECT_TRUE(usable.settingsButton()->isEnabled() && !usable.settingsButton()->graphicsEffect());
    // The settings button of an unusable printer still exists in the cell; the graphics effect on
    // it is what sets it apart.
    EXPECT_NE(unusable.settingsButton()->graphicsEffect(), nullptr);

    // The mark needs both conditions. It is checked with neither, then with a Bluetooth printer
    // that is not connected, then with both.
    EXPECT_FALSE(PreviewPrinterContent::showsBluetooth(CurrentPrinter::instance()));
    editPrinter([&](DeviceBean &printer) { printer.bluetooth = true; });
    EXPECT_FALSE(PreviewPrinterContent::showsBluetooth(CurrentPrinter::instance())) << "not connected";
    status.connected = true;
    EXPECT_TRUE(PreviewPrinterContent::showsBluetooth(CurrentPrinter::instance()));
    // The second argument says whether the choice is the selected one, which takes the picture
    // ending in _s.
    EXPECT_EQ(PreviewMirrorCell::imageName(1, true), "ic_flip_horizontal_s.png");
    EXPECT_EQ(PreviewMirrorCell::imageName(0, false), "ic_flip_off.png");
}

TEST_F(PreviewCells, EveryQuickPressOfAnArrowIsAStep)
{
    BNTextController copies(QStringLiteral("1"));
    auto *cell = new PreviewNumCell(QStringLiteral("copies"), &copies, {});
    cell->setParent(host.get());
    cell->resize(300, 60);
    cell->show();
    settle();

    // The arrows stand at the box's right edge, the up one over the down one.
    QWidget *box = cell->field()->parentWidget();
    // Finds the arrow by its place, 12 from the right edge, and clicks that widget itself, so the
    // click's position is first mapped from the box to the arrow.
    const auto press = [box](int y) {
        QWidget *arrow = box->childAt(box->width() - 12, y);
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->mapFrom(box, QPoint(box->width() - 12, y)));
    };
    // Nothing waits between the presses: the count goes from 1 to 4 only if each of the three is
    // taken as a step.
    for (int presses = 0; presses < 3; ++presses)
        press(box->height() / 2 - 6);
    EXPECT_EQ(copies.text(), "4") << "stepping a count is a run of quick presses";
    // 6 below the middle is the down arrow, as 6 above it was the up one, so the count goes from 4
    // back to 3.
    press(box->height() / 2 + 6);
    EXPECT_EQ(copies.text(), "3");
}
