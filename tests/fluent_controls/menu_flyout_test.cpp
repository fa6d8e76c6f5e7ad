/*
 * Checks menus built from rows, first alone for layout and then inside a flyout window for
 * hovering and sub-menus. A fake clock stands in for real waiting, so the hover delay is stepped
 * to the exact millisecond. Hovering a sub-menu row opens it after that delay, pressing it opens
 * it at once, and moving to another row of the parent closes it along with its children. Rows are
 * shared objects that menus write to, which some tests use to read state back.
 */
#include "flyout_test_window.h"
#include "design/fake_design_clock.h"

#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "fluent_controls/menu_flyout_sub_item_view.h"

#include <gtest/gtest.h>

namespace menu_flyout_test {

std::shared_ptr<FluentMenuFlyoutItem> row(const QString &text)
{
    return FluentMenuFlyoutItem::create(text, [] {});
}

// Gives null when the view at that index is of another kind.
FluentFlyoutListTitle *title(FluentMenuFlyout *menu, int index)
{
    return qobject_cast<FluentFlyoutListTitle *>(menu->rowView(index));
}

// Exactly 16 pixels wide, which the label positions in the indent test count on.
QIcon squareIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Align (sub-menu: Left, Right) | Layer (sub-menu: Up, Down (sub-menu: Bottom)) | Delete
FluentMenuRows nestedRows()
{
    // A sub-menu's rows come from a function that creates new row objects on each call, so no
    // state carries over between openings.
    auto align = FluentMenuFlyoutSubItem::create(QStringLiteral("Align"), [] {
        return FluentMenuRows{row(QStringLiteral("Left")), row(QStringLiteral("Right"))};
    });
    auto layer = FluentMenuFlyoutSubItem::create(QStringLiteral("Layer"), [] {
        auto down = FluentMenuFlyoutSubItem::create(QStringLiteral("Down"),
                                                    [] { return FluentMenuRows{row(QStringLiteral("Bottom"))}; });
        return FluentMenuRows{row(QStringLiteral("Up")), down};
    });
    return {align, layer, row(QStringLiteral("Delete"))};
}

} // namespace menu_flyout_test

using namespace menu_flyout_test;

// The clock is a fixture member, so it is in place before a test body creates its widgets and is
// released after they are gone.
class MenuFlyoutTest : public ::testing::Test {
protected:
    ScopedFakeClock clock;
};

TEST_F(MenuFlyoutTest, OnlyMenusWithASubMenuRowTrackTheHover)
{
    FluentMenuFlyout plain({row("a"), FluentMenuFlyoutSeparator::create(), row("b")});
    EXPECT_FALSE(plain.tracksHover());
    FluentMenuFlyout nested(nestedRows());
    EXPECT_TRUE(nested.tracksHover());
}

TEST_F(MenuFlyoutTest, OneLeadingIconIndentsEveryPlainRow)
{
    auto withIcon = row("Copy");
    withIcon->leading = squareIcon();
    auto plain = row("Paste");
    FluentMenuFlyout indented({withIcon, plain});
    // Building the menu sets this flag on the row object itself, so it can be read from the
    // caller's pointer.
    EXPECT_TRUE(plain->useIconPlaceholder);
    // The label starts after the inset of 8, the icon of 16 and a gap of 10. The second row has no
    // icon but lines up with the first, whereas without any icon the label starts at 8.
    EXPECT_EQ(title(&indented, 0)->labelX(), 8 + 16 + 10);
    EXPECT_EQ(title(&indented, 1)->labelX(), 8 + 16 + 10);

    FluentMenuFlyout flat({row("Copy"), row("Paste")});
    EXPECT_EQ(title(&flat, 1)->labelX(), 8);
}

TEST_F(MenuFlyoutTest, RowsTakeTheMenuWidthUnlessConstrainedAndSeparatorsSpanIt)
{
    auto narrow = row("x");
    // Equal minimum and maximum widths fix this row at 40, overriding the menu width that the
    // other rows take.
    narrow->constraints = BoxConstraints{40, 40, 0, BoxConstraints::unbounded};
    FluentMenuFlyoutOptions options;
    options.padding = QMargins(8, 8, 8, 8);
    options.constraints = BoxConstraints{300, 300, 0, 120};
    FluentMenuFlyout menu({row("short"), FluentMenuFlyoutSeparator::create(), narrow, row("a"), row("b"), row("c")},
                          options);
    menu.resize(menu.sizeHint());
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.size(), QSize(300, 120)); // limited height: the rows scroll
    EXPECT_EQ(menu.rowView(0)->width(), menu.rowView(3)->width());
    // Padding leaves at most 300 - 16 = 284 for a row, so the bound shows that rows fill the menu
    // without pinning an exact width.
    EXPECT_GT(menu.rowView(0)->width(), 250);
    EXPECT_EQ(menu.rowView(1)->width(), menu.rowView(0)->width());
    EXPECT_EQ(menu.rowView(1)->height(), 5);
    EXPECT_EQ(menu.rowView(2)->width(), 40);
}

TEST_F(MenuFlyoutTest, WithSelectedAlwaysTheHighlightStaysOnTheLastRowEntered)
{
    // The same row objects go into the menu, so their selected flags can be checked here beside
    // those of the views.
    FluentMenuRows rows{row("1"), row("2"), row("3"), row("4")};
    CustomFlyoutTargetBuilder::Options options;
    options.items = rows;
    options.menuSelectedAlways = true;
    FlyoutTestWindow w(options);
    w.target->showFlyout();
    FluentMenuFlyout *menu = w.menu();

    FlyoutTestWindow::hover(menu->rowView(1));
    FlyoutTestWindow::hover(menu->rowView(3));
    // Leaves the rows for the bare overlay, which must not clear the highlight.
    FlyoutTestWindow::hover(w.overlay(), QPoint(700, 500));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(title(menu, i)->isSelected(), i == 3) << i;
        EXPECT_EQ(std::static_pointer_cast<FluentMenuFlyoutItem>(rows[i])->selected, i == 3) << i;
    }

    // The flags live in the rows, so the next menu from them opens with row 4 highlighted.
    w.target->controller()->close();
    w.target->showFlyout();
    EXPECT_TRUE(title(w.menu(), 3)->isSelected());
    EXPECT_FALSE(title(w.menu(), 1)->isSelected());
}

TEST_F(MenuFlyoutTest, SubMenuOpensAfterTheHoverDelayOrAtOnceOnAPress)
{
    FlyoutTestWindow w;
    w.target->showFlyout({.items = nestedRows()});
    auto *align = qobject_cast<MenuFlyoutSubItemView *>(w.menu()->rowView(0));
    ASSERT_NE(align, nullptr);

    FlyoutTestWindow::hover(align);
    clock->advance(449);
    FlyoutTestWindow::hover(w.menu()->rowView(2));
    // Leaving one millisecond early has to cancel the delay. If it still ran, this advance would
    // carry it past 450 and open the sub-menu.
    clock->advance(1000);
    EXPECT_FALSE(align->isShowing());

    FlyoutTestWindow::hover(align);
    clock->advance(449);
    EXPECT_FALSE(align->isShowing());
    // 449 + 1 = 450 is the full delay, counted afresh from the second hover; the 449 spent earlier
    // do not count.
    clock->advance(1);
    ASSERT_TRUE(align->isShowing());
    EXPECT_TRUE(align->isSelected());
    FluentMenuFlyout *sub = align->subMenu();
    EXPECT_EQ(sub->rowCount(), 2);
    EXPECT_FALSE(sub->options().selectedAlways);
    EXPECT_EQ(sub->options().padding, w.menu()->options().padding);
    // Beside the parent menu's outer edge, level with the row.
    const QRect row(align->mapTo(w.overlay(), QPoint()), align->size());
    EXPECT_EQ(sub->geometry().topLeft(), QPoint(row.x() + row.width() + 8, row.y()));

    auto *layer = qobject_cast<MenuFlyoutSubItemView *>(w.menu()->rowView(1));
    // The clock is not advanced after the press, so the sub-menu cannot be opening through the
    // hover delay.
    QTest::mouseClick(layer, Qt::LeftButton);
    EXPECT_TRUE(layer->isShowing());
}

TEST_F(MenuFlyoutTest, HoveringAnotherRowClosesTheSubMenuAndItsChildrenButEnteringItDoesNot)
{
    FlyoutTestWindow w;
    w.target->showFlyout({.items = nestedRows()});
    auto *layer = qobject_cast<MenuFlyoutSubItemView *>(w.menu()->rowView(1));
    QTest::mouseClick(layer, Qt::LeftButton);
    FluentMenuFlyout *sub = layer->subMenu();
    ASSERT_NE(sub, nullptr);

    // Into the sub-menu and onto its own sub-menu row: both stay open.
    auto *down = qobject_cast<MenuFlyoutSubItemView *>(sub->rowView(1));
    FlyoutTestWindow::hover(sub->rowView(0));
    FlyoutTestWindow::hover(down);
    clock->advance(450);
    EXPECT_TRUE(layer->isShowing());
    ASSERT_TRUE(down->isShowing());
    // Clears itself when the nested menu is destroyed, so the last check can tell that it was
    // deleted and not just hidden.
    QPointer<FluentMenuFlyout> nested = down->subMenu();

    // The parent menu's padding beside the open row still counts as the row.
    FlyoutTestWindow::hover(w.menu(), QPoint(2, layer->geometry().center().y()));
    EXPECT_TRUE(layer->isShowing());

    FlyoutTestWindow::hover(w.menu()->rowView(2));
    EXPECT_FALSE(layer->isShowing());
    EXPECT_FALSE(layer->isSelected());
    // The row reports its sub-menu closed at once, but the nested menu is checked only after
    // pending events have run.
    QApplication::processEvents();
    EXPECT_TRUE(nested.isNull());
}

TEST_F(MenuFlyoutTest, SubMenuFlipsLeftAtTheRightEdgeAndGrowsUpAtTheBottom)
{
    // The target starts at x 720 in a window 800 wide and ends at y 512 of 600, which leaves too
    // little room to the right and below.
    FlyoutTestWindow w({}, QPoint(720, 480));
    w.target->showFlyout({.items = nestedRows()});
    // Row 1 of nestedRows() is "Layer", whose sub-menu has the two rows "Up" and "Down".
    auto *align = qobject_cast<MenuFlyoutSubItemView *>(w.menu()->rowView(1));
    QTest::mouseClick(align, Qt::LeftButton);
    FluentMenuFlyout *sub = align->subMenu();
    ASSERT_NE(sub, nullptr);
    const QRect row(align->mapTo(w.overlay(), QPoint()), align->size());
    // Mirrors the right-hand placement: the sub-menu ends 8 pixels left of the row. The + 1 turns
    // QRect's inclusive right() into the actual edge.
    EXPECT_EQ(sub->geometry().right() + 1, row.x() - 8);
    // Both sides use the inclusive bottom(), so no correction is needed; the bottoms line up and
    // the menu extends upwards.
    EXPECT_EQ(sub->geometry().bottom(), row.bottom());
}
