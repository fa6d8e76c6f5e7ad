/*
 * Sends mouse and key events to the drop-down button and the dropdown widgets built on it, then
 * checks what opens, where it lands and what gets reported. A test places its widget in a Window,
 * clicks, and looks at the open menu through settled(), which ends the animations first. Picks
 * come back through callbacks that write to locals of the test. Row copying and the menu width
 * rules are checked through static functions, without clicks.
 */
#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/dropdown_arrow.h"
#include "fluent_controls/elided_label.h"
#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "fluent_controls/label_dropdown_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

namespace drop_down_test {

// Finishes the menu's slide-in so its final place can be read.
FluentMenuFlyout *settled(FluentMenuFlyout *menu)
{
    if (menu) {
        // Setting the time to the full duration applies the end value at once, so no test has to
        // wait.
        for (auto *animation : menu->findChildren<QVariantAnimation *>())
            animation->setCurrentTime(animation->duration());
    }
    return menu;
}

// Holds the top-level window for a test's widgets. Placed widgets become its children and are
// deleted with it, so a test must not delete them.
struct Window {
    Window() { window.resize(800, 600); }
    template <typename T> T *place(T *widget, QRect geometry)
    {
        // The parent is set before the geometry because setParent moves a widget to (0, 0) of its
        // new parent.
        widget->setParent(&window);
        widget->setGeometry(geometry);
        window.show();
        QApplication::processEvents();
        return widget;
    }
    QWidget window;
};

// Makes one row per name whose handler appends that name to the log. The name is captured by value
// because the row is pressed long after the loop has ended; the log is captured as a pointer and
// must still exist then.
FluentMenuRows texts(const QStringList &names, QStringList *log)
{
    FluentMenuRows rows;
    for (const QString &name : names)
        rows.append(FluentMenuFlyoutItem::create(name, [log, name] { log->append(name); }));
    return rows;
}

} // namespace drop_down_test

using namespace drop_down_test;

TEST(FluentDropDownButton, PressOpensTheMenuBelowAndHoldsThePressedOutlineWhileOpen)
{
    Window w;
    QStringList log;
    FluentDropDownButton::Options options;
    options.title = new QLabel(QStringLiteral("Solid"));
    options.items = texts({"Solid", "Dashed"}, &log);
    // Ties the radius to the pressed state, 2 when pressed and 4 otherwise, so the checks on
    // currentShape() reveal which state the button is in.
    options.style.shape = [](const ButtonStates &s) {
        return std::optional<ButtonShape>(ButtonShape{s.pressed ? 2.0 : 4.0, 1, Qt::gray});
    };
    auto *button = w.place(new FluentDropDownButton(options), QRect(100, 50, 160, 32));
    EXPECT_EQ(button->currentShape()->radius, 4);

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->isOpen());
    FluentMenuFlyout *menu = settled(button->menu());
    // The menu's left edge lines up with the button, and its top is 50 + 32 = 82 plus a gap of 8,
    // which gives 90.
    EXPECT_EQ(menu->geometry().topLeft(), QPoint(100, 90));
    EXPECT_EQ(menu->options().elevation, 5);
    EXPECT_EQ(menu->options().color, QColor(Qt::white));
    EXPECT_EQ(button->currentShape()->radius, 2);

    // A second press does not open a second menu.
    auto second = button->open();
    // The refused call still returns a future, already finished, so a caller waiting on it doesn't
    // hang.
    EXPECT_TRUE(second.isFinished());
    EXPECT_EQ(button->menu(), menu);

    QTest::mouseClick(menu->rowView(1), Qt::LeftButton);
    EXPECT_FALSE(button->isOpen());
    EXPECT_EQ(log, QStringList{"Dashed"});
    EXPECT_EQ(button->currentShape()->radius, 4);
}

TEST(FluentDropDownButton, EmptyOrDisabledButtonsOpenNothing)
{
    Window w;
    auto *empty = w.place(new FluentDropDownButton({}), QRect(10, 10, 100, 30));
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_FALSE(empty->isOpen());

    QStringList log;
    FluentDropDownButton::Options options;
    // One row is supplied so that the disabled flag alone keeps the menu shut; without rows it
    // would stay shut anyway, as above.
    options.items = texts({"a"}, &log);
    options.disabled = true;
    auto *disabled = w.place(new FluentDropDownButton(options), QRect(10, 50, 100, 30));
    QTest::mouseClick(disabled, Qt::LeftButton);
    EXPECT_FALSE(disabled->isOpen());
    EXPECT_TRUE(disabled->states().disabled);
}

TEST(FluentDropDownButton, OpenHonoursItsDismissalOptions)
{
    Window w;
    QStringList log;
    FluentDropDownButton::Options options;
    options.items = texts({"a", "b"}, &log);
    auto *button = w.place(new FluentDropDownButton(options), QRect(10, 10, 100, 30));

    // With all three flags false, neither Escape nor a click on the overlay far from the menu
    // closes it. It takes the explicit close() below, which also finishes the future.
    auto future = button->open(false, false, false);
    QTest::keyClick(button->controller()->overlay(), Qt::Key_Escape);
    QTest::mouseClick(button->controller()->overlay(), Qt::LeftButton, {}, QPoint(700, 500));
    EXPECT_TRUE(button->isOpen());
    button->controller()->close();
    EXPECT_TRUE(future.isFinished());

    button->open(true, true, true);
    // With the flags on, moving the pointer away from the button and menu is enough to close it;
    // no click is sent.
    QTest::mouseMove(button->controller()->overlay(), QPoint(700, 500));
    QApplication::processEvents();
    EXPECT_FALSE(button->isOpen());
}

TEST(FluentDropDownButton, TransformedRowsCopyTheRowsAndRunTheOriginalHandlers)
{
    QStringList log;
    auto item = FluentMenuFlyoutItem::create(QStringLiteral("Copy"), [&log] { log.append("copy"); });
    item->trailingText = QStringLiteral("Ctrl+C");
    item->selected = true;
    item->clickDismiss = false;
    item->padding = QMargins(4, 4, 4, 4);
    auto separator = FluentMenuFlyoutSeparator::create();
    auto sub = FluentMenuFlyoutSubItem::create(QStringLiteral("Align"), [&log] {
        return FluentMenuRows{FluentMenuFlyoutItem::create(QStringLiteral("Left"), [&log] { log.append("left"); })};
    });

    // The pressable item comes back as a new object with the same fields, while the separator
    // comes back as the very same pointer.
    const FluentMenuRows copies = FluentDropDownButton::transformItems({item, separator, sub});
    ASSERT_EQ(copies.size(), 3);
    auto itemCopy = std::dynamic_pointer_cast<FluentMenuFlyoutItem>(copies[0]);
    ASSERT_TRUE(itemCopy);
    EXPECT_NE(itemCopy, item);
    EXPECT_EQ(itemCopy->text, "Copy");
    EXPECT_EQ(itemCopy->trailingText, "Ctrl+C");
    EXPECT_TRUE(itemCopy->selected);
    EXPECT_FALSE(itemCopy->clickDismiss);
    EXPECT_EQ(itemCopy->padding, QMargins(4, 4, 4, 4));
    itemCopy->onPressed();
    EXPECT_EQ(copies[1], separator);

    auto subCopy = std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(copies[2]);
    ASSERT_TRUE(subCopy);
    // The sub-item holds a function rather than finished rows, so its rows are built when items()
    // is called. The nested handler must still reach the original log.
    const FluentMenuRows nested = subCopy->items();
    ASSERT_EQ(nested.size(), 1);
    std::static_pointer_cast<FluentMenuFlyoutItem>(nested[0])->onPressed();
    EXPECT_EQ(log, (QStringList{"copy", "left"}));
}

// One row of the width table. An empty limits or width means none was given, and an empty expected
// means the result carries no constraints at all.
struct ConstraintsCase {
    const char *name;
    std::optional<BoxConstraints> limits;
    std::optional<qreal> width;
    std::optional<BoxConstraints> expected;
};

TEST(CustomDropdownButton, MenuConstraintsWidenToTheButton)
{
    constexpr qreal inf = BoxConstraints::unbounded;
    const ConstraintsCase cases[] = {
        {"no width, not painted", BoxConstraints{0, inf, 0, 350}, std::nullopt, BoxConstraints{0, inf, 0, 350}},
        {"no width, no limits", std::nullopt, std::nullopt, std::nullopt},
        {"width, no limits", std::nullopt, 120.0, BoxConstraints{120, 120, 0, inf}},
        {"open widths take the width", BoxConstraints{0, inf, 0, 350}, 120.0, BoxConstraints{120, 120, 0, 350}},
        {"finite widths stay", BoxConstraints{80, 200, 10, 350}, 120.0, BoxConstraints{80, 200, 10, 350}},
        {"zero width counts as none", std::nullopt, 0.0, std::nullopt},
        {"infinite width counts as none", std::nullopt, inf, std::nullopt},
    };
    // No widget is passed here, so the result depends on the limits and the given width alone. A
    // width of 120 turns an open range of 0 to infinity into exactly 120, but leaves a finite
    // range of 80 to 200 as it is.
    for (const auto &c : cases)
        EXPECT_EQ(CustomDropdownButton::mConstraints(c.limits, nullptr, c.width), c.expected) << c.name;

    QWidget painted;
    painted.resize(140, 32);
    // Having a size isn't enough: a widget that hasn't been shown gives no width. After show() its
    // 140 becomes both the minimum and the maximum.
    EXPECT_EQ(CustomDropdownButton::mConstraints(std::nullopt, &painted, std::nullopt), std::nullopt);
    painted.show();
    EXPECT_EQ(CustomDropdownButton::mConstraints(std::nullopt, &painted, std::nullopt),
              BoxConstraints::tightWidth(140));
}

TEST(CustomDropdownButton, PickingATextRowClosesTheMenuThenReportsItsIndex)
{
    Window w;
    std::vector<std::pair<int, bool>> picks;
    CustomDropdownButton *dropdown = nullptr;
    CustomDropdownButton::Options options;
    options.items = QStringList{"Solid", "Dashed", "Dotted"};
    options.menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, 350};
    // Records whether the menu is still open at the moment of the call, which proves the order of
    // closing and reporting. dropdown is captured by reference because it is assigned only after
    // the options are built.
    options.onChanged = [&](int index) { picks.emplace_back(index, dropdown->button()->isOpen()); };
    dropdown = w.place(new CustomDropdownButton(options), QRect(100, 100, 180, 32));
    EXPECT_EQ(dropdown->titleLabel()->text(), "Solid"); // no title: the first item

    QTest::mouseClick(dropdown->button(), Qt::LeftButton);
    FluentMenuFlyout *menu = settled(dropdown->button()->menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), 180); // as wide as the painted button
    EXPECT_LE(menu->height(), 350);
    EXPECT_EQ(menu->options().theme.hoveredRow, CustomDropdownButton::rowHighlight);
    EXPECT_EQ(menu->options().theme.selectedRow, CustomDropdownButton::rowHighlight);
    // The button shows the first item's text for lack of a title, but that fallback doesn't mark a
    // row as selected.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(qobject_cast<FluentFlyoutListTitle *>(menu->rowView(i))->isSelected());

    QTest::mouseClick(menu->rowView(2), Qt::LeftButton);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], std::make_pair(2, false));
}

TEST(CustomDropdownButton, EmptyItemsShowNoTitleAndOpenNothing)
{
    Window w;
    CustomDropdownButton::Options options;
    options.items = QStringList{};
    auto *dropdown = w.place(new CustomDropdownButton(options), QRect(10, 10, 120, 32));
    EXPECT_EQ(dropdown->titleLabel()->text(), QString());
    QTest::mouseClick(dropdown->button(), Qt::LeftButton);
    EXPECT_FALSE(dropdown->button()->isOpen());
}

TEST(CustomDropdownButton, DisabledButtonTakesTheDisabledLookAndIgnoresPresses)
{
    Window w;
    CustomDropdownButton::Options options;
    options.items = QStringList{"A", "B"};
    options.title = QStringLiteral("Pick");
    options.style.color = Qt::black;
    options.disabledStyle = BNTextStyle{};
    options.disabledStyle->color = QColor::fromRgba(0xFFAAAAAA);
    options.disabled = true;
    auto *dropdown = w.place(new CustomDropdownButton(options), QRect(10, 10, 120, 32));
    EXPECT_EQ(dropdown->titleLabel()->text(), "Pick");
    EXPECT_EQ(dropdown->titleLabel()->style().color, QColor::fromRgba(0xFFAAAAAA));
    // While disabled, the arrow takes the disabled text colour too. Once enabled again below, the
    // title returns to its black style colour but the arrow returns to its own fixed colour.
    EXPECT_EQ(dropdown->arrow()->color(), QColor::fromRgba(0xFFAAAAAA));
    EXPECT_EQ(dropdown->button()->currentBackground(), QColor::fromRgba(0xFFEEEEEE));
    QTest::mouseClick(dropdown->button(), Qt::LeftButton);
    EXPECT_FALSE(dropdown->button()->isOpen());

    dropdown->setDisabled(false);
    EXPECT_EQ(dropdown->titleLabel()->style().color, QColor(Qt::black));
    EXPECT_EQ(dropdown->arrow()->color(), DropdownArrow::ownColor);
    EXPECT_EQ(dropdown->button()->currentBackground(), QColor::fromRgba(0xFFF7F7F9));
    EXPECT_EQ(dropdown->button()->currentShape(), (ButtonShape{4, 1, QColor::fromRgba(0xFFEFEEEE)}));
}

TEST(LabelDropdownButton, UsesThePanelsFixedLook)
{
    Window w;
    int picked = -1;
    auto *dropdown = w.place(new LabelDropdownButton(QStringLiteral("Variable"), BNTextStyle{}, {"x", "y"},
                                                     std::nullopt, [&](int i) { picked = i; }),
                             QRect(10, 10, 200, 32));
    EXPECT_EQ(dropdown->height(), 32);
    EXPECT_EQ(dropdown->options().buttonInsets, QMargins(10, 0, 6, 0));
    EXPECT_TRUE(dropdown->options().menuSelectedAlways);
    EXPECT_EQ(dropdown->titleLabel()->text(), "Variable");
    QTest::mouseClick(dropdown->button(), Qt::LeftButton);
    FluentMenuFlyout *menu = settled(dropdown->button()->menu());
    EXPECT_EQ(menu->padding(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(menu->width(), 200);
    // The handler gets the row's index, counted from 0, so the row for y reports 1.
    QTest::mouseClick(menu->rowView(1), Qt::LeftButton);
    EXPECT_EQ(picked, 1);
}
