/*
 * Exercises the editor's small widgets by themselves: slider, colour picker, folding section and
 * divider. Two recorder structs build widget options whose callbacks append to lists; a test then
 * sends wheel, mouse, key or focus input and compares the lists with what the widget shows. Tests
 * that depend on keyboard focus first show and activate a window. The folding test runs on a fake
 * clock, so its animation moves only when the test advances it.
 */
#include "../design/fake_design_clock.h"
#include "fluent_controls/fluent_number_box.h"
#include "fluent_controls/label_number_box.h"
#include "vevuzevido/views/widgets/hsv_color_area.h"
#include "vevuzevido/views/widgets/label_color_picker.h"
#include "vevuzevido/views/widgets/label_divider.h"
#include "vevuzevido/views/widgets/label_expandable.h"
#include "vevuzevido/views/widgets/label_slider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Records what a slider reports.
struct SliderReports {
    // Holds the values in the order they were reported, so a missing or doubled report shows as
    // well as a wrong number.
    QList<double> changed;
    QList<double> ended;
    // The callbacks write into this very object, so a copy of the recorder would not receive the
    // reports.
    LabelSliderOptions options(double value, double min, double max, bool integer)
    {
        LabelSliderOptions o;
        o.value = value;
        o.min = min;
        o.max = max;
        o.integer = integer;
        o.onChanged = [this](double v) { changed << v; };
        o.onChangeEnd = [this](double v) { ended << v; };
        return o;
    }
};

TEST(LabelSliderTest, WheelStepsCapAndReportRoundedValues)
{
    // Here a negative dy raises the value and a positive one lowers it, by 1 for 120 units. A
    // negative dx also lowers it, and a positive dx reports nothing at all.
    struct Case {
        const char *name;
        double value, min, max;
        bool integer;
        double dx, dy;
        QList<double> changed;
    };
    // The step comes first, then the range, then rounding: 99.5 + 1 = 100.5 is capped to 100, and
    // 12.34 + 1 = 13.34 is reported as 13.3. An integer slider cuts the fraction off instead, so
    // 7.9 - 1 = 6.9 is reported as 6.
    const Case cases[] = {
        {"real, up, capped", 99.5, 0, 100, false, 0, -120, {100.0}},
        {"real, up, one decimal", 12.34, 0, 100, false, 0, -120, {13.3}},
        {"real, down", 12.35, 0, 100, false, 0, 120, {11.4}}, // halves away from zero
        {"real, down, floored", 0.5, 0, 100, false, 0, 120, {0.0}},
        {"left scrolls down", 5, 0, 10, false, -120, 0, {4.0}},
        {"right does nothing", 5, 0, 10, false, 120, 0, {}},
        {"integer truncates", 7.9, 0, 100, true, 0, -120, {8.0}}, // 8.9 reported as 8
        {"integer truncates down", 7.9, 0, 100, true, 0, 120, {6.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SliderReports reports;
        LabelSlider slider(reports.options(c.value, c.min, c.max, c.integer));
        slider.scrollBy(c.dx, c.dy);
        EXPECT_EQ(reports.changed, c.changed);
    }
    SliderReports reports;
    // An integer slider cuts the fraction off for display too, even before anything was scrolled.
    LabelSlider integer(reports.options(7.9, 0, 100, true));
    EXPECT_EQ(integer.precisionValue(), 7);
    EXPECT_EQ(integer.valueLabel(), "7");
}

TEST(LabelSliderTest, EndIsReportedOnLeavingAfterWheelUntilADragOrTheBoxTakesOver)
{
    QWidget window;
    SliderReports reports;
    auto *slider = new LabelSlider(reports.options(10, 0, 100, false), &window);
    slider->setGeometry(0, 0, 300, 40);
    window.show();
    // A turn upwards is +120 in a Qt wheel event, but scrollBy raises on a negative dy, so the
    // track has to reverse the sign on the way.
    QWheelEvent up(QPointF(20, 20), slider->track()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, {}, Qt::NoScrollPhase, false);
    for (int i = 0; i < 3; ++i)
        QApplication::sendEvent(slider->track(), &up);
    // Each turn adds to the value the one before left, although the caller never sets the new
    // value back.
    EXPECT_EQ(reports.changed, (QList<double>{11.0, 12.0, 13.0}));
    // A wheel has no release that could end the change, so the pointer leaving the track does it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(slider->track(), &leave);
    EXPECT_EQ(reports.ended, QList<double>{13.0});
    QApplication::sendEvent(slider->track(), &leave);
    // Leaving does not clear the wheel flag, so a second leave reports the same end again.
    EXPECT_EQ(reports.ended, (QList<double>{13.0, 13.0}));

    // A drag clears the flag: it reports its own end, and leaving reports nothing more.
    const int x = int(slider->thumbX());
    // Pressed where the thumb is, so that a drag starts at the current value.
    QTest::mousePress(slider->track(), Qt::LeftButton, {}, QPoint(x, 20));
    EXPECT_TRUE(slider->isDragging());
    QTest::mouseRelease(slider->track(), Qt::LeftButton, {}, QPoint(x, 20));
    // The third end comes from the release. The count stays at 3 after the next leave, because the
    // drag has cleared the wheel flag.
    EXPECT_EQ(reports.ended.size(), 3);
    QApplication::sendEvent(slider->track(), &leave);
    EXPECT_EQ(reports.ended.size(), 3);

    // The caller's value replaces the shown one; the box follows.
    slider->setValue(42.25);
    // A value set from outside keeps its two decimals; the rounding to one belongs to the reports
    // of the wheel.
    EXPECT_EQ(slider->currentValue(), 42.25);
    EXPECT_EQ(slider->numberBox()->options().value, 42.25);
}

TEST(LabelSliderTest, BoxValuesAreKeptInRangeAndFocusLossEndsTheChange)
{
    QWidget window;
    SliderReports reports;
    auto *slider = new LabelSlider(reports.options(10, 0, 50, false), &window);
    slider->setGeometry(0, 0, 300, 40);
    // A second widget is needed to take the focus away from the slider's box.
    auto *other = new QLineEdit(&window);
    other->setGeometry(0, 50, 100, 30);
    window.show();
    // Focus changes reach the widgets only in the active window.
    QApplication::setActiveWindow(&window);

    other->setFocus(); // the window gave the box the focus as it showed; leaving it ended a change
    QApplication::processEvents();
    EXPECT_EQ(reports.ended, QList<double>{10.0});
    // Drops the end caused by the first focus change, so that the list below holds only the one
    // from typing.
    reports.ended.clear();
    // Sets the wheel flag, which the box must clear when it takes the focus.
    slider->scrollBy(0, -1);
    QLineEdit *edit = slider->numberBox()->lineEdit();
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(slider->wheelChanged());
    edit->selectAll();
    QTest::keyClicks(edit, "75");
    other->setFocus();
    QApplication::processEvents();
    // 75 lies above the maximum of 50, so the change, the single end and the slider itself all
    // carry 50.
    EXPECT_EQ(reports.changed.last(), 50.0);
    EXPECT_EQ(reports.ended, QList<double>{50.0});
    EXPECT_EQ(slider->currentValue(), 50.0);
}

struct PickerReports {
    // Keeps the colour and the hex text of one report together, so both can be compared for the
    // same change.
    QList<QPair<QRgb, QString>> changes;
    LabelColorPickerOptions options(QRgb color)
    {
        LabelColorPickerOptions o;
        o.color = QColor::fromRgba(color);
        o.onChanged = [this](QColor c, const QString &hex) { changes.append({c.rgba(), hex}); };
        return o;
    }
};

namespace editor_kit_test {

// Fields 0 to 3 are red, green, blue and opacity in percent. An empty box gives -1, which no
// component can be, so it never passes as a 0.
QList<double> shownComponents(const LabelColorPicker &picker)
{
    QList<double> values;
    for (int i = 0; i < 4; ++i)
        values << picker.field(i)->box()->options().value.value_or(-1);
    return values;
}

// Types into a field the way a user does, then leaves it.
void typeInto(FluentNumberBox *box, const QString &text)
{
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

} // namespace editor_kit_test

TEST(LabelColorPickerTest, FieldsShowTheColourAndEditsReportEightDigitHex)
{
    using namespace editor_kit_test;
    EXPECT_EQ(LabelColorPicker::hexOf(QColor::fromRgba(0xFF3370FF)), "FF3370FF");
    // Alpha comes first, and small values keep their leading zero: 5 is written "05".
    EXPECT_EQ(LabelColorPicker::hexOf(QColor::fromRgba(0x05000A0B)), "05000A0B");
    struct Case {
        QRgb color;
        QList<double> shown;
    };
    // The three colour fields run to 255 and the last to 100. Full transparency does not wipe the
    // colour: white with alpha 0 still shows 255 three times.
    const Case cases[] = {
        {0xFFFF0000, {255, 0, 0, 100}},
        {0x80123456, {0x12, 0x34, 0x56, 50}}, // 128 / 255 = 0.502
        {0x00FFFFFF, {255, 255, 255, 0}},
    };
    for (const Case &c : cases) {
        PickerReports reports;
        LabelColorPicker picker(reports.options(c.color));
        EXPECT_EQ(shownComponents(picker), c.shown) << QString::number(c.color, 16).toStdString();
        EXPECT_EQ(picker.hexField()->text(), LabelColorPicker::hexOf(QColor::fromRgba(c.color)));
    }

    struct Edit {
        const char *name;
        QRgb start;
        int field;
        const char *typed;
        const char *reported;
    };
    // Half opacity is 127.5 of 255 and becomes 128, or 80 in hex. Red 255 replaces the 33 and
    // leaves the other digits alone. Blue 999 is limited to 255, so 00 turns into FF.
    const Edit edits[] = {
        {"A% 50 on green", 0xFF00FF00, 3, "50", "8000FF00"},
        {"R on accent", 0xFF3370FF, 0, "255", "FFFF70FF"},
        {"B kept within range", 0xFF337000, 2, "999", "FF3370FF"},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.name);
        QWidget window;
        PickerReports reports;
        auto *picker = new LabelColorPicker(reports.options(e.start), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        typeInto(picker->field(e.field)->box(), e.typed);
        ASSERT_FALSE(reports.changes.isEmpty());
        // Only the last report counts, so earlier ones during the entry are allowed. The picker's
        // colour and its hex field have to agree with it.
        EXPECT_EQ(reports.changes.last().second, e.reported);
        EXPECT_EQ(LabelColorPicker::hexOf(picker->currentColor()), e.reported);
        EXPECT_EQ(picker->hexField()->text(), e.reported);
    }
}

TEST(LabelColorPickerTest, HexFieldAndAreaPickWithoutRepeatingTheCurrentColour)
{
    QWidget window;
    PickerReports reports;
    auto *picker = new LabelColorPicker(reports.options(0xFF3370FF), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    QLineEdit *hex = picker->hexField();
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, "#12ab");
    // A leading # is accepted and small letters are turned into capitals while typing.
    EXPECT_EQ(hex->text(), "#12AB");
    EXPECT_TRUE(reports.changes.isEmpty()); // four digits are no colour yet
    hex->selectAll();
    QTest::keyClicks(hex, "80FF0000");
    QTest::keyClicks(hex, "1"); // a ninth character is refused
    EXPECT_EQ(hex->text(), "80FF0000");
    ASSERT_FALSE(reports.changes.isEmpty());
    EXPECT_EQ(reports.changes.last().second, "80FF0000");
    // The opacity field follows the hex entry: 80 in hex is 128 of 255, shown as 50 percent.
    EXPECT_EQ(picker->field(3)->box()->options().value, 50);

    // Picking in the area: a new colour reports once, the same colour again reports nothing.
    const QPoint corner = picker->area()->svRect().topRight() + QPoint(-1, 0);
    // Counted from here because typing may have reported more than once: six digits are already a
    // valid colour on the way to eight.
    const qsizetype before = reports.changes.size();
    QTest::mouseClick(picker->area(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(reports.changes.size(), before + 1);
    QTest::mouseClick(picker->area(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(reports.changes.size(), before + 1);
    // Six digits mean full opacity; four give no colour at all, which is why the entry above
    // stayed silent.
    EXPECT_EQ(HsvColorArea::parseHex("3370FF"), QColor::fromRgba(0xFF3370FF));
    EXPECT_FALSE(HsvColorArea::parseHex("12AB"));
}

TEST(LabelColorPickerTest, ThumbsAreWholeAtTheEndsOfTheirTracksAndTheFieldsCloseTheBox)
{
    // Each colour puts thumbs at the ends of their tracks: full value at the top edge, no saturation at the
    // left, black at the bottom, hue 0 and full or no opacity at either end of the bars.
    for (const QRgb colour : {0xFF3370FFu, 0x00FFFFFFu, 0xFFFF0000u, 0xFF000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(QString::number(colour, 16).toStdString());
        QWidget window;
        PickerReports reports;
        auto *picker = new LabelColorPicker(reports.options(colour), &window);
        window.show();
        HsvColorArea *area = picker->area();
        const QRectF inside(area->rect());
        // Painting is cut off at the widget's edge, so a thumb reaching past it would look sliced.
        for (const QRectF &thumb : {area->svThumbRect(), area->hueThumbRect(), area->alphaThumbRect()})
            EXPECT_TRUE(inside.contains(thumb)) << "thumb at " << thumb.x() << "," << thumb.y();
        // From top to bottom come the colour square, the hue bar and the alpha bar; their thumbs
        // must not touch even where each stands at an end.
        EXPECT_LT(area->hueThumbRect().bottom(), area->alphaThumbRect().top()) << "the bar thumbs stay apart";
        EXPECT_LT(area->svThumbRect().bottom(), area->hueThumbRect().top());
        QWidget *panel = picker->field(0)->parentWidget();
        EXPECT_EQ(panel->size(), QSize(LabelColorPicker::kWidth, LabelColorPicker::kHeight));
        // QRect::bottom() is the last row inside, one less than the real edge: top 10 and height
        // 20 give 29. Hence the + 1 before the room below the fields is measured.
        EXPECT_EQ(panel->height() - (picker->field(0)->geometry().bottom() + 1), HsvColorArea::kThumbRoom + 1)
            << "no empty band under the fields";
    }
}

TEST(LabelExpandableTest, FoldsInItsDurationAndTurnsBackFromWhereItIs)
{
    // Created before the section, so that the animation runs on this clock from its start.
    ScopedFakeClock clock;
    QWidget window;
    auto *content = new QWidget;
    // A fixed height makes the open height known, so the end of an animation can be checked
    // exactly.
    content->setFixedHeight(120);
    LabelExpandableOptions o;
    o.title = "Position";
    o.child = content;
    auto *section = new LabelExpandable(o, &window);
    window.show();
    EXPECT_TRUE(section->isExpanded());
    EXPECT_EQ(section->arrowTurn(), 180);
    EXPECT_EQ(section->contentArea()->height(), 120);
    EXPECT_EQ(section->header()->height(), 40);

    QTest::mouseClick(section->header(), Qt::LeftButton, {}, QPoint(20, 20));
    // The state flips at the click, while the height is still on its way.
    EXPECT_FALSE(section->isExpanded());
    // Half of the folding time; the tolerance leaves room for easing and frame steps.
    clock->advance(100);
    EXPECT_NEAR(section->progress(), 0.5, 0.1);
    EXPECT_GT(section->contentArea()->height(), 0);
    // Turned round halfway: back to open in the time it took to get there.
    section->toggleExpanded();
    // Read right after turning round and compared one frame later: progress must grow from this
    // point and not jump back first.
    const double turnedAt = section->progress();
    clock->advance(16);
    EXPECT_GT(section->progress(), turnedAt);
    clock->advance(200);
    EXPECT_EQ(section->progress(), 1.0);
    EXPECT_EQ(section->contentArea()->height(), 120);

    section->toggleExpanded();
    clock->advance(200);
    // 200 milliseconds are enough for the whole way, so the end values are compared exactly.
    EXPECT_EQ(section->progress(), 0.0);
    EXPECT_EQ(section->arrowTurn(), 0);
    EXPECT_EQ(section->opacity(), 0.0);
    // The closed content is really hidden, not merely flat and transparent.
    EXPECT_FALSE(section->contentArea()->isVisible());
}

TEST(LabelDividerTest, UprightLineInTheDefaultGrey)
{
    LabelDividerOptions o;
    o.length = 20;
    // The line is 1 wide, so the widget measures 4 + 1 + 4 = 9 by 2 + 20 + 2 = 24.
    o.margin = QMargins(4, 2, 4, 2);
    LabelDivider divider(o);
    // No layout sizes the divider here, so it is given its own hint before the line is measured.
    divider.resize(divider.sizeHint());
    EXPECT_EQ(divider.options().color.rgba(), 0xFFD8D8D8);
    EXPECT_EQ(divider.size(), QSize(9, 24));
    // The line runs through the middle of its pixel column, 4 + 0.5, and from the top margin at 2
    // over its length to 22.
    EXPECT_EQ(divider.line(), QLineF(4.5, 2, 4.5, 22));
}
