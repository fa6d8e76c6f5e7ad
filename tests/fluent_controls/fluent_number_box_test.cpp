/*
 * Checks how the number box turns typed text, steps, keys, the wheel and focus changes into a
 * committed value, and which callbacks fire in which order. Typing changes only the text; a commit
 * parses it, applies the bounds, rewrites the text and reports a value that differs from the last
 * one. BoxWindow wires the callbacks into one log, which tests compare with the expected sequence
 * and clear between stages.
 */
#include "fluent_controls/fluent_number_box.h"
#include "fluent_controls/precision_limit_formatter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace number_box_test {

using Value = FluentNumberBox::Value;

// A shown, active window holding one number box and a second focusable widget to move focus to.
struct BoxWindow {
    // Replaces the onChanged, onFocusLost and onSubmitted that the caller passed with logging
    // ones; the other options reach the box untouched. The callbacks capture this, so a BoxWindow
    // must stay where it was built.
    explicit BoxWindow(FluentNumberBox::Options options)
    {
        window.resize(400, 200);
        options.onChanged = [this](Value v) { log.append(QStringLiteral("changed %1").arg(show(v))); };
        options.onFocusLost = [this](Value v) -> Value {
            log.append(QStringLiteral("focusLost %1").arg(show(v)));
            return focusLostAnswer;
        };
        options.onSubmitted = [this](Value v) { log.append(QStringLiteral("submitted %1").arg(show(v))); };
        box = new FluentNumberBox(std::move(options), &window);
        box->setGeometry(20, 20, 200, 32);
        other = new QLineEdit(&window);
        other->setGeometry(20, 100, 200, 32);
        window.show();
        // Only a widget in the active window can hold focus, so the focus tests depend on this
        // call.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        // The window hands focus to the box when it activates; start with it elsewhere.
        other->setFocus();
        log.clear();
    }
    // Prints six significant digits, so a value such as 0.30000000000000004 is logged as 0.3.
    static QString show(Value v) { return v ? QString::number(*v) : QStringLiteral("none"); }
    void focusBox() { box->lineEdit()->setFocus(); }
    void type(const QString &text)
    {
        focusBox();
        // Selecting everything lets the typed characters replace the old text. An empty string
        // types nothing and leaves the old text in place, selected.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    // Declared before the window, so they outlive the widgets that report into them.
    QStringList log;
    Value focusLostAnswer;
    QWidget window;
    FluentNumberBox *box = nullptr;
    QLineEdit *other = nullptr;
};

struct FormatCase {
    Value value;
    bool integer;
    int precision;
    const char *text;
};

struct CommitCase {
    const char *name;
    bool integer;
    std::optional<double> min, max;
    Value previous;
    const char *typed;
    const char *textAfter;
    Value committed;
};

} // namespace number_box_test

using namespace number_box_test;

TEST(FluentNumberBox, FormatsValuesToThePrecision)
{
    // Outside integer mode the value is rounded, halves away from zero: 2.25 * 10 = 22.5 becomes
    // 23, shown as 2.3, and -2.25 gives -2.3. Integer mode cuts the fraction off instead, so -12.7
    // gives -12 even with precision 2. A zero result carries no minus sign.
    const FormatCase cases[] = {
        {std::nullopt, false, 1, ""},
        {2.0, false, 1, "2.0"},
        {2.25, false, 1, "2.3"},
        {1.005, false, 2, "1.0"}, // 1.005 * 100 lies just below 100.5
        {-2.25, false, 1, "-2.3"},
        {2.6, false, 0, "3"},
        {-0.4, false, 0, "0"},
        {12.7, true, 0, "12"},
        {-12.7, true, 2, "-12"},
        {0.30000000000000004, false, 1, "0.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FluentNumberBox::format(c.value, c.integer, c.precision), QString::fromLatin1(c.text))
            << (c.value ? *c.value : -999) << " p" << c.precision;
    // The first text keeps digits beyond the precision, so 12.345 isn't cut to two places, but a
    // precision of 0 still rounds.
    EXPECT_EQ(FluentNumberBox::initialText(12.345, false, 2), "12.345");
    EXPECT_EQ(FluentNumberBox::initialText(5.0, false, 2), "5.0");
    EXPECT_EQ(FluentNumberBox::initialText(2.6, false, 0), "3");
    EXPECT_EQ(FluentNumberBox::initialText(std::nullopt, false, 2), "");
}

TEST(FluentNumberBox, CommitParsesClampsConvertsAndRewritesTheText)
{
    // With crossed bounds, the typed number itself is compared with both, and max wins: 3 is above
    // 1 and gives 1, while 0 is only below 5 and gives 5. Applying the bounds in turn would take 0
    // to 5 and then to 1.
    const CommitCase cases[] = {
        {"integer truncates", true, {}, {}, 1.0, "12.7", "12", 12.0},
        {"integer toward zero", true, {}, {}, 1.0, "-0.5", "0", 0.0},
        {"above max", false, {}, 100.0, 1.0, "250", "100.0", 100.0},
        {"min above max, above max", false, 5.0, 1.0, 2.0, "3", "1.0", 1.0},
        {"min above max, below min", false, 5.0, 1.0, 2.0, "0", "5.0", 5.0},
        {"unparsable keeps the last value", false, {}, {}, 4.0, "abc", "4.0", 4.0},
        {"unparsable without a value empties", false, {}, {}, {}, "abc", "", std::nullopt},
        {"empty commits none", false, {}, {}, 4.0, "", "", std::nullopt},
        {"trailing zeros go", false, {}, {}, 1.0, "1.50", "1.5", 1.5},
    };
    for (const auto &c : cases) {
        FluentNumberBox::Options options;
        options.integer = c.integer;
        options.precision = 2;
        options.min = c.min;
        options.max = c.max;
        options.value = c.previous;
        QList<Value> reported;
        options.onChanged = [&reported](Value v) { reported.append(v); };
        FluentNumberBox box(options);
        box.lineEdit()->setText(QString::fromLatin1(c.typed));
        box.updateValue();
        EXPECT_EQ(box.text(), QString::fromLatin1(c.textAfter)) << c.name;
        EXPECT_EQ(box.previousValidValue(), c.committed) << c.name;
        // A commit that ends on the previous value must stay silent. None counts as a value here,
        // so going from 4 to none is reported once.
        const bool changed = c.committed != c.previous;
        EXPECT_EQ(reported, changed ? QList<Value>{c.committed} : QList<Value>{}) << c.name;
    }
}

TEST(FluentNumberBox, ReportsARoundedValueOnlyOnceTheRewrittenTextIsCommitted)
{
    FluentNumberBox::Options options;
    options.precision = 1;
    options.value = 2.25;
    QList<Value> reported;
    options.onChanged = [&reported](Value v) { reported.append(v); };
    FluentNumberBox box(options);
    EXPECT_EQ(box.text(), "2.25");
    // The first commit parses 2.25, which equals the stored value, so nothing is reported although
    // the text becomes 2.3. The second parses that 2.3, finds it different and reports it.
    box.updateValue();
    EXPECT_EQ(box.text(), "2.3");
    EXPECT_TRUE(reported.isEmpty());
    box.updateValue();
    EXPECT_EQ(reported, QList<Value>{2.3});
}

TEST(FluentNumberBox, StepsStayInBoundsAndCarryNoFloatingPointTails)
{
    // In doubles, 0.2 + 0.1 gives 0.30000000000000004, so the second step would show a long tail
    // if the text weren't rounded.
    BoxWindow w({.value = 0.1, .smallChange = 0.1, .largeChange = 1, .precision = 1, .max = 0.5});
    QStringList texts;
    w.box->incrementSmall();
    texts << w.box->text();
    w.box->incrementSmall();
    texts << w.box->text();
    w.box->incrementSmall();
    texts << w.box->text();
    EXPECT_EQ(texts, (QStringList{"0.2", "0.3", "0.4"}));
    EXPECT_EQ(w.log, (QStringList{"changed 0.2", "changed 0.3", "changed 0.4"}));
    EXPECT_TRUE(w.box->lineEdit()->hasFocus());

    w.log.clear();
    // 0.4 + 1 is held at the maximum 0.5. The small step after it changes nothing, so the log has
    // a single entry for both.
    w.box->incrementLarge();
    EXPECT_EQ(w.box->text(), "0.5");
    w.box->incrementSmall();
    EXPECT_EQ(w.box->text(), "0.5");
    EXPECT_EQ(w.log, QStringList{"changed 0.5"});

    BoxWindow empty({.smallChange = 2, .largeChange = 10});
    empty.box->decrementSmall();
    EXPECT_EQ(empty.box->text(), "-2");
}

TEST(FluentNumberBox, KeysStepAndEnterCommitsWhileKeepingFocus)
{
    BoxWindow w({.value = 5.0, .smallChange = 1, .largeChange = 10});
    w.focusBox();
    QTest::keyClick(w.box->lineEdit(), Qt::Key_Up);
    QTest::keyClick(w.box->lineEdit(), Qt::Key_PageDown);
    EXPECT_EQ(w.box->text(), "-4");

    w.log.clear();
    w.type(QStringLiteral("7"));
    EXPECT_TRUE(w.log.isEmpty()); // typing alone reports nothing
    QTest::keyClick(w.box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.log, (QStringList{"changed 7", "submitted 7"}));
    EXPECT_TRUE(w.box->lineEdit()->hasFocus());
}

TEST(FluentNumberBox, LeavingCommitsThenAsksTheFocusLostHook)
{
    BoxWindow w({.value = 5.0, .smallChange = 1, .largeChange = 10});
    w.type(QStringLiteral("7"));
    w.other->setFocus();
    EXPECT_EQ(w.log, (QStringList{"changed 7", "focusLost 7"}));

    // Cleared and left: none is reported, and the hook's answer is shown, committed and reported.
    w.log.clear();
    w.focusLostAnswer = 3.0;
    w.type(QString());
    // type() has only selected the old text here; this key is what deletes it.
    QTest::keyClick(w.box->lineEdit(), Qt::Key_Backspace);
    w.other->setFocus();
    EXPECT_EQ(w.log, (QStringList{"changed none", "focusLost none", "changed 3"}));
    EXPECT_EQ(w.box->text(), "3");

    // A click outside the box gives up focus too.
    w.log.clear();
    w.focusLostAnswer.reset();
    w.type(QStringLiteral("9"));
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, QPoint(350, 180));
    EXPECT_FALSE(w.box->lineEdit()->hasFocus());
    EXPECT_EQ(w.log, (QStringList{"changed 9", "focusLost 9"}));
}

TEST(FluentNumberBox, OwnerThatKeepsItsValueWinsOnceFocusHasLeft)
{
    FluentNumberBox::Options options{.value = 10.0, .smallChange = 1, .largeChange = 10};
    BoxWindow w(options);
    w.type(QStringLiteral("12"));
    w.other->setFocus();
    w.log.clear();
    // BoxWindow put its callbacks in its own copy of the options, so this one has none. Without a
    // logging callback the empty-log checks below would prove nothing.
    options.onChanged = [&w](Value v) { w.log.append(QStringLiteral("changed %1").arg(BoxWindow::show(v))); };
    w.box->setOptions(options);
    EXPECT_EQ(w.box->text(), "10");
    EXPECT_TRUE(w.log.isEmpty());

    // A new bound re-clamps without reporting.
    options.max = 8.0;
    w.box->setOptions(options);
    EXPECT_EQ(w.box->text(), "8");
    EXPECT_TRUE(w.log.isEmpty());
}

TEST(FluentNumberBox, WheelStepsOnlyWhileFocused)
{
    BoxWindow w({.value = 5.0, .smallChange = 1, .largeChange = 10});
    const QPointF at(50, 16);
    // An angle delta of 120 is one notch of a common wheel, and it counts as one small step.
    QWheelEvent up(at, w.box->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(w.box, &up);
    EXPECT_FALSE(up.isAccepted()); // left for the panel around to scroll
    EXPECT_EQ(w.box->text(), "5");

    w.focusBox();
    QWheelEvent again(at, w.box->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.box, &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_EQ(w.box->text(), "6");
}

TEST(FluentNumberBox, InputFiltersSeeEveryTypedCharacter)
{
    BoxWindow w({.smallChange = 1, .largeChange = 10, .precision = 1,
                 .inputFormatters = {std::make_shared<PrecisionLimitFormatter>(1, false)}});
    w.focusBox();
    // The keys arrive one at a time. The minus is refused, 12.3 gets through, and 4 and 5 are
    // refused because one decimal is already there.
    QTest::keyClicks(w.box->lineEdit(), QStringLiteral("-12.345"));
    EXPECT_EQ(w.box->text(), "12.3");
}

TEST(FluentNumberBox, CompactModeShowsFloatingStepButtonsWhileFocused)
{
    BoxWindow w({.value = 1.0, .mode = StepButtonMode::compact, .smallChange = 1, .largeChange = 10});
    EXPECT_EQ(w.box->compactOverlay(), nullptr);
    w.focusBox();
    QWidget *overlay = w.box->compactOverlay();
    ASSERT_NE(overlay, nullptr);
    // Works out to x = 170 and y = -14. The box's middle is at y = 36 and the 100 high overlay is
    // centred on it, so it starts above y = 0.
    EXPECT_EQ(overlay->geometry(), QRect(20 + 200 - 60 + 10, 20 + 16 - 50, 50, 100));
    QTest::mouseClick(overlay->findChild<QWidget *>(QStringLiteral("up")), Qt::LeftButton);
    EXPECT_EQ(w.box->text(), "2");
    EXPECT_TRUE(w.box->lineEdit()->hasFocus()); // a press on the overlay counts as inside
    w.other->setFocus();
    EXPECT_EQ(w.box->compactOverlay(), nullptr);
}
