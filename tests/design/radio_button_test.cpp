/*
 * Covers the radio buttons and the text label with a hint. A button never changes its own checked
 * value: a press reports the opposite one to the callback, and the owner answers with
 * setCheckedValue. Two decorations are compared throughout: targetDecoration is what the current
 * state asks for, and markDecoration is what the running animation has reached. The animation is
 * stepped by hand, so no test waits for real time.
 */
#include "design/custom_radio_button.h"
#include "design/custom_text_hint.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QVariantAnimation>

namespace radio_test {

// Runs the mark's change animation to ms.
void stepMark(FluentRadioButton &button, int ms)
{
    // Paused first, since a running animation would move on by itself and the value read
    // afterwards would depend on timing.
    button.markAnimation()->pause();
    button.markAnimation()->setCurrentTime(ms);
}

void hover(QWidget &widget)
{
    // Sending the event directly puts the button into its hovered state without moving a real
    // pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &enter);
}

} // namespace radio_test

using namespace radio_test;

TEST(RadioButton, PressReportsTheOppositeAndTheOwnerDecides)
{
    QList<bool> reports;
    for (bool checked : {false, true}) {
        LabelRadioButton button(checked, [&](bool next) { reports.append(next); }, QStringLiteral("Landscape"));
        // The button is never shown or laid out, so it gets its size here. The second click, 2
        // pixels from the right end, has to land on the caption.
        button.resize(button.sizeHint());
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, button.height() / 2));
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.sizeHint().width() - 2, button.height() / 2));
        EXPECT_EQ(button.isChecked(), checked) << "the mark waits for the owner";
        EXPECT_EQ(button.targetDecoration().borderWidth, checked ? 5 : 1);
    }
    // Two clicks for each starting value: the unchecked button reports true twice and the checked
    // one false twice. The repeats show that a report alone leaves the value as it was.
    EXPECT_EQ(reports, (QList<bool>{true, true, false, false})) << "the caption is part of the pressable area";
}

TEST(RadioButton, CustomThemeTable)
{
    const FluentRadioButtonTheme theme = CustomRadioButton::defStyle();
    const QColor blue = QColor::fromRgba(CustomRadioButton::kCheckedColor);
    const QColor grey = QColor::fromRgba(CustomRadioButton::kUncheckedColor);
    struct Case {
        bool checked;
        FluentRadioStates states; // hovered, pressed, focused, disabled
        QColor border;
        qreal width;
    };
    // The rows fix which state wins. For a checked button pressed beats hovered (5, not 3.4) and
    // disabled beats hovered (4). An unchecked one changes only while pressed, and hover with
    // focus leaves it grey.
    const Case cases[] = {
        {true, {false, false, false, false}, blue, 5},
        {true, {true, false, false, false}, blue, 3.4},
        {true, {true, true, false, false}, blue, 5},
        {true, {false, false, false, true}, blue, 4},
        {true, {true, false, false, true}, blue, 4},
        {false, {false, false, false, false}, grey, 1},
        {false, {true, false, true, false}, grey, 1},
        {false, {false, true, false, false}, blue, 4.5},
    };
    for (const Case &c : cases) {
        const auto decoration = (c.checked ? theme.checkedDecoration : theme.uncheckedDecoration)(c.states);
        // The theme returns an optional decoration, so this has to hold before the checks below
        // read through it.
        ASSERT_TRUE(decoration);
        EXPECT_EQ(decoration->borderColor, c.border);
        EXPECT_EQ(decoration->borderWidth, c.width);
        EXPECT_EQ(decoration->fill, QColor(Qt::transparent));
    }
    EXPECT_FALSE(theme.foregroundColor);
}

TEST(RadioButton, MarkAnimatesBetweenStates)
{
    CustomRadioButton checked(true, [](bool) {}, QStringLiteral("On"));
    hover(checked);
    stepMark(checked, 0);
    EXPECT_EQ(checked.markDecoration().borderWidth, 5);
    stepMark(checked, FluentRadioButton::kChangeMs / 2);
    // Hovering takes the ring from 5 to 3.4, and half way is 5 - 1.6 / 2 = 4.2. The tolerance
    // covers rounding in the easing curve.
    EXPECT_NEAR(checked.markDecoration().borderWidth, 4.2, 0.01) << "ease-in-out is half way at half time";
    stepMark(checked, FluentRadioButton::kChangeMs);
    EXPECT_EQ(checked.markDecoration().borderWidth, 3.4);
    QTest::mousePress(&checked, Qt::LeftButton, {}, QPoint(8, 8));
    // Read from the target, as the animation started by the press has not been stepped. The button
    // is still hovered, so this is the pressed and hovered row of the table above.
    EXPECT_EQ(checked.targetDecoration().borderWidth, 5) << "pressing restores 5";
    QTest::mouseRelease(&checked, Qt::LeftButton, {}, QPoint(8, 8));

    CustomRadioButton unchecked(false, [](bool) {}, QStringLiteral("Off"));
    QTest::mousePress(&unchecked, Qt::LeftButton, {}, QPoint(8, 8));
    stepMark(unchecked, FluentRadioButton::kChangeMs);
    EXPECT_EQ(unchecked.markDecoration(),
              (RadioMarkDecoration{QColor::fromRgba(CustomRadioButton::kCheckedColor), 4.5, Qt::transparent}))
        << "a blue ring while the pointer is down";
    QTest::mouseRelease(&unchecked, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(unchecked.targetDecoration().borderWidth, 1);

    unchecked.setCheckedValue(true);
    EXPECT_EQ(unchecked.targetDecoration().borderWidth, 5) << "the owner's new value";
}

TEST(RadioButton, TextHintRuns)
{
    struct Case {
        QString text;
        QString hint;
        int runs;
    };
    // The last case uses characters that mean something in HTML. Unescaped, the "<b>" would turn
    // into a tag and vanish from the caption.
    const Case cases[] = {{"Width", "", 1}, {"Width", "(mm)", 2}, {"<b>", "&", 2}};
    for (const Case &c : cases) {
        const QString html = CustomTextHint::richText(c.text, c.hint);
        // Each run is one span, so an empty hint must add none, not an empty one.
        EXPECT_EQ(html.count(QStringLiteral("<span")), c.runs);
        EXPECT_TRUE(html.contains(QStringLiteral("color:#333333; font-size:14px")));
        EXPECT_EQ(html.contains(QStringLiteral("color:#bbbbbb; font-size:12px")), c.runs == 2);
        EXPECT_TRUE(html.contains(c.text.toHtmlEscaped()));
        CustomTextHint label(c.text, c.hint);
        EXPECT_EQ(label.textInteractionFlags(), Qt::NoTextInteraction);
    }
}
