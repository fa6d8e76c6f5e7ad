/*
 * Drives a number box that has a drop-down of whole-number presets, and checks what it shows,
 * reports and refuses. FontSizeWindow hosts the control beside a plain line edit and writes both
 * callbacks into one log, so the tests can check their order as well as their content. Moving
 * focus to the line edit is how the tests commit typed text. The log is emptied at the end of
 * set-up, so it holds only what a test causes.
 */
#include "fluent_controls/dropdown_arrow.h"
#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/label_dropdown_number_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace dropdown_number_test {

using Value = FluentNumberBox::Value;

// The callbacks capture this, so an instance must stay where it was built. They replace any
// onChanged or onTextChanged in the options passed in.
struct FontSizeWindow {
    explicit FontSizeWindow(LabelDropdownNumberBox::Options options = {})
    {
        window.resize(600, 700);
        // An empty value is logged as -1. QString::arg() writes 12.0 as "12", which is why the log
        // says "changed 12" next to "text 12.0".
        options.onChanged = [this](Value v) { log.append(QStringLiteral("changed %1").arg(v ? *v : -1)); };
        options.onTextChanged = [this](const QString &t) { log.append(QStringLiteral("text %1").arg(t)); };
        options.menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, 350};
        control = new LabelDropdownNumberBox(options, &window);
        control->setGeometry(20, 20, 120, 32);
        other = new QLineEdit(&window);
        other->setGeometry(20, 600, 100, 30);
        window.show();
        // Widgets gain keyboard focus only in the active window, and the tests rely on focus
        // moving between the two fields.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        other->setFocus();
        log.clear();
    }
    FluentMenuFlyout *menu() const
    {
        auto *overlay = control->target()->controller()->overlay();
        return overlay ? qobject_cast<FluentMenuFlyout *>(overlay->content()) : nullptr;
    }

    // Declared before the window so that it is destroyed after it; a callback during teardown
    // still finds a live log.
    QStringList log;
    QWidget window;
    LabelDropdownNumberBox *control = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace dropdown_number_test

using namespace dropdown_number_test;

TEST(LabelDropdownNumberBox, PresetRowsMarkTheTruncatedValue)
{
    FontSizeWindow w({.value = 12.5});
    FluentMenuRows rows = w.control->presetRows();
    // One row for each whole number from 3 to 72, which makes 72 - 3 + 1 = 70. The casts below are
    // unchecked and rely on there being no separators among them.
    ASSERT_EQ(rows.size(), 70);
    int selected = 0;
    for (const auto &row : rows) {
        auto item = std::static_pointer_cast<FluentMenuFlyoutItem>(row);
        if (item->selected) {
            ++selected;
            EXPECT_EQ(item->text, "12");
        }
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(std::static_pointer_cast<FluentMenuFlyoutItem>(rows.front())->text, "3");
    EXPECT_EQ(std::static_pointer_cast<FluentMenuFlyoutItem>(rows.back())->text, "72");

    // 2 lies below the first preset, so no row is marked, not even the nearest.
    w.control->setOptions({.value = 2.0});
    for (const auto &row : w.control->presetRows())
        EXPECT_FALSE(std::static_pointer_cast<FluentMenuFlyoutItem>(row)->selected);
}

TEST(LabelDropdownNumberBox, PickingAPresetReportsItAsARealAndShowsIt)
{
    FontSizeWindow w({.value = 10.0});
    QTest::mouseClick(w.control->arrowButton(), Qt::LeftButton);
    FluentMenuFlyout *menu = w.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), 120); // as wide as the control
    EXPECT_LE(menu->height(), 350);
    EXPECT_EQ(menu->padding(), QMargins(8, 8, 12, 8));
    EXPECT_EQ(menu->rowView(0)->height(), 32);

    // Presets start at 3, so the row for 12 has index 9.
    QTest::mouseClick(menu->rowView(12 - 3), Qt::LeftButton);
    EXPECT_FALSE(w.control->target()->isOpen());
    EXPECT_EQ(w.log, (QStringList{"changed 12", "text 12.0"}));
    EXPECT_EQ(w.control->box()->text(), "12.0");
    EXPECT_EQ(w.control->currentValue(), 12.0);
}

TEST(LabelDropdownNumberBox, TypedValuesAreClampedAndFiltered)
{
    FontSizeWindow w({.value = 10.0});
    QLineEdit *edit = w.control->box()->lineEdit();
    const struct {
        const char *typed;
        // 400 is brought down to 300 and 2 is raised to 3. 10.25 ends as 10.2, so the second
        // decimal is dropped and not rounded up.
        const char *committed;
    } cases[] = {{"400", "300.0"}, {"2", "3.0"}, {"10.25", "10.2"}};
    for (const auto &c : cases) {
        edit->setFocus();
        // Selecting everything makes the typed keys replace the text left by the previous case.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        w.other->setFocus();
        EXPECT_EQ(w.control->box()->text(), QString::fromLatin1(c.committed)) << c.typed;
    }
}

TEST(LabelDropdownNumberBox, StateBorderFollowsFocus)
{
    FontSizeWindow w({.value = 10.0});
    EXPECT_EQ(w.control->box()->options().foregroundDecoration.border->width, 0);
    w.control->box()->lineEdit()->setFocus();
    // A copy, so both checks below read the border as it was while the field had focus.
    const BNBorderSide focused = *w.control->box()->options().foregroundDecoration.border;
    EXPECT_EQ(focused.width, 1);
    EXPECT_EQ(focused.color, LabelDropdownNumberBox::primaryColor);
    w.other->setFocus();
    EXPECT_EQ(w.control->box()->options().foregroundDecoration.border->width, 0);
}

TEST(LabelDropdownNumberBox, DisabledControlIsTintedAndInert)
{
    LabelDropdownNumberBox::Options options{.value = 10.0, .enabled = false};
    options.disabledStyle.color = QColor::fromRgba(0xFFBBBBBB);
    FontSizeWindow w(options);
    EXPECT_EQ(w.control->arrow()->color(), QColor::fromRgba(0xFFBBBBBB));
    EXPECT_FALSE(w.control->box()->lineEdit()->isEnabled());
    QTest::mouseClick(w.control->arrowButton(), Qt::LeftButton);
    EXPECT_FALSE(w.control->target()->isOpen());
    EXPECT_TRUE(w.log.isEmpty());
}
