/*
 * Checks the thumbnail strip in two steps: first the arithmetic that fits square thumbnails into
 * pages, then a live bar over fourteen loaded rows. The bar, its grid items and the label canvas
 * meet in one controller, which holds the current row, the page and the stored layouts. Clicks and
 * drags on the grid change that controller, and edits to the canvas flow back to the thumbnails
 * after a delay. A fake clock stands in for real time, so a test must advance it before it looks
 * for a delayed update.
 */
#include "../design/fake_design_clock.h"
#include "data_rows_label.h"
#include "vevuzevido/views/variable/label_variable_canvas.h"
#include "vevuzevido/views/variable/storages_grid_layout.h"
#include "vevuzevido/views/variable/variable_storages_bar.h"
#include "vevuzevido/views/variable/variable_storages_item.h"

#include <QLabel>
#include <QTest>

TEST(StoragesGridLayout, FitsWholeThumbnailsWithRoomBetweenThem)
{
    struct Case {
        double width, side;
        int count;
        int perPage;
        double spacing;
        int pages;
    };
    // Spacing is the width left over divided by the thumbnails on a page. For 1000 and 145, six
    // take 870 and leave 130, so each gets 130 / 6; fourteen items then need three pages. At 590,
    // three take 435 and leave 155.
    for (const Case &c : {Case{1000, 145, 14, 6, 130.0 / 6, 3},
                          // Four would leave 2.5 pixels between them.
                          Case{590, 145, 14, 3, 155.0 / 3, 5},
                          // Narrower than one thumbnail: still one per page.
                          Case{100, 145, 2, 1, -45, 2},
                          Case{1000, 145, 0, 6, 130.0 / 6, 0}}) {
        const StoragesGridLayout layout(c.width, c.side, c.count);
        EXPECT_EQ(layout.itemsPerPage(), c.perPage) << c.width;
        EXPECT_NEAR(layout.spacing(), c.spacing, 1e-9) << c.width;
        EXPECT_EQ(layout.pageCount(), c.pages) << c.width;
    }
    const StoragesGridLayout layout(1000, 145, 14);
    const double s = 130.0 / 6;
    // Half a spacing stands before the first thumbnail of a page, and whole ones between
    // neighbours.
    EXPECT_EQ(layout.getGeometryForChildIndex(0), QRectF(s / 2, 0, 145, 145));
    // Item 7: page 1, second place.
    EXPECT_NEAR(layout.getGeometryForChildIndex(7).x(), 1000 + s / 2 + 145 + s, 1e-9);

    // The delegate hands each layout it works out to its callback; that is how the page count for
    // the real width gets out. At 590 wide, fourteen items at three a page give five.
    std::optional<int> reported;
    const VariableStoragesGridDelegate delegate{14, 145, [&](const StoragesGridLayout &l) { reported = l.pageCount(); }};
    delegate.getLayout(590);
    EXPECT_EQ(reported, 5);
}

// A bar whose grid is 1000 wide (130 high: seven thumbnails a page) over fourteen rows.
struct ShownBar {
    // Members are destroyed in reverse order: the bar goes first, while the controller it was
    // given as a raw pointer still lives in the label, and the clock goes last.
    ScopedFakeClock clock;
    DataRowsLabel label;
    std::unique_ptr<VariableStoragesBar> bar;

    ShownBar()
    {
        QList<QStringList> rows;
        for (int i = 0; i < 14; ++i)
            rows.append({QString::number(i), QStringLiteral("Item %1").arg(i)});
        label.load(rows);
        makeBar();
    }
    void makeBar()
    {
        // The old bar must be gone before the new one is built on the same controller; assigning
        // alone would leave both alive for a moment.
        bar.reset();
        bar = std::make_unique<VariableStoragesBar>(label.controller.get());
        bar->resize(1000 + 2 * VariableStoragesBar::kButtonWidth, VariableStoragesBar::kHeight);
        bar->show();
    }
    // Gives null for an index whose thumbnail has not been built, so callers check it before use;
    // click() needs one that exists.
    VariableStoragesItem *item(int index) const { return bar->items().value(index); }
    void click(int index) const
    {
        QTest::mouseClick(bar->grid(), Qt::LeftButton, {}, item(index)->geometry().center());
    }
    static std::optional<QString> shownValue(VariableStoragesItem *item, const QString &key)
    {
        for (const NodePtr &node : item->itemController()->nodes) {
            if (node->key == key)
                return std::dynamic_pointer_cast<LabelCanvasNode>(node)->varValue();
        }
        return std::nullopt;
    }
};

TEST(VariableStoragesBar, ShowsPagedThumbnailsOfTheRows)
{
    ShownBar shown;
    VariableStoragesBar &bar = *shown.bar;
    EXPECT_EQ(bar.height(), 190);
    EXPECT_EQ(bar.grid()->size(), QSize(1000, 130));
    // Seven squares of 130 take 910 of the 1000, an eighth would not fit, and fourteen rows fill
    // two pages.
    EXPECT_EQ(shown.label.controller->variableStoragesPageCount, 2);
    EXPECT_EQ(bar.pageText(), QStringLiteral("Page 1/2"));
    // The first page and what lies within the cache margin; not the far end.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(shown.item(i)) << i;
    EXPECT_FALSE(shown.item(13));
    // Badges count from one while rows count from zero.
    EXPECT_EQ(shown.item(2)->badge()->text(), QStringLiteral("3"));
    EXPECT_EQ(ShownBar::shownValue(shown.item(2), QStringLiteral("name")), QStringLiteral("Item 2"));

    // The row on the canvas has the blue frame, the others the grey one.
    const QImage current = shown.item(0)->grab().toImage();
    const QImage other = shown.item(1)->grab().toImage();
    // Columns 0 and 1 tell the frames apart: the current one covers both, the grey one just the
    // outermost.
    EXPECT_EQ(current.pixel(0, 40), VariableStoragesItem::kCurrentBorderColor);
    EXPECT_EQ(current.pixel(1, 40), VariableStoragesItem::kCurrentBorderColor);
    EXPECT_EQ(other.pixel(0, 40), VariableStoragesItem::kBorderColor);
    EXPECT_NE(other.pixel(1, 40), VariableStoragesItem::kBorderColor);

    // The page is the controller's: it survives a new bar.
    shown.label.controller->variableStoragesPageController.jumpToPage(1);
    EXPECT_EQ(bar.pageText(), QStringLiteral("Page 2/2"));
    EXPECT_TRUE(shown.item(13));
    shown.makeBar();
    EXPECT_EQ(shown.bar->pageText(), QStringLiteral("Page 2/2"));
}

TEST(VariableStoragesBar, ClickingAThumbnailShowsItsRowButTheCurrentOneIsLeftAlone)
{
    ShownBar shown;
    MivoraController &editor = *shown.label.controller;
    const auto nodesBefore = editor.nodes;
    shown.click(0);
    // The lists hold shared pointers, so nodes rebuilt with the same contents would still compare
    // unequal.
    EXPECT_EQ(editor.nodes, nodesBefore); // not reloaded

    shown.click(3);
    EXPECT_EQ(editor.variableStoragesIndex, 3);
    EXPECT_EQ(shown.label.canvasNode(QStringLiteral("name"))->varValue(), QStringLiteral("Item 3"));
    EXPECT_TRUE(shown.item(3)->isCurrent());
    EXPECT_EQ(shown.item(3)->grab().toImage().pixel(1, 40), VariableStoragesItem::kCurrentBorderColor);
}

TEST(VariableStoragesBar, AnEditReachesTheThumbnailsInViewAfterTheDelay)
{
    ShownBar shown;
    MivoraController &editor = *shown.label.controller;
    auto name = shown.label.canvasNode(QStringLiteral("name"));
    name->setOffset(QPointF(40, 30));
    editor.addChangeStack(true);
    // Straight after the edit the thumbnails still have the loaded offset; they change once the
    // clock has moved on.
    EXPECT_EQ(shown.item(4)->itemController()->getNode(QStringLiteral("name"))->offset(), QPointF(10, 10));
    shown.clock->advance(100);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(shown.item(i)->itemController()->getNode(QStringLiteral("name"))->offset(), QPointF(40, 30)) << i;
        // Only the layout is shared out: each thumbnail takes the new offset but keeps its own
        // row's value.
        EXPECT_EQ(ShownBar::shownValue(shown.item(i), QStringLiteral("name")), QStringLiteral("Item %1").arg(i)) << i;
    }
    // Rows out of view are rebuilt when they come into view.
    EXPECT_EQ(editor.variableStorages[13]->labelNodes().front()->offset(), QPointF(10, 10));
    editor.variableStoragesPageController.jumpToPage(1);
    EXPECT_EQ(shown.item(13)->itemController()->getNode(QStringLiteral("name"))->offset(), QPointF(40, 30));
    EXPECT_EQ(ShownBar::shownValue(shown.item(13), QStringLiteral("name")), QStringLiteral("Item 13"));
}

TEST(VariableStoragesBar, PagingFollowsDragsAndTheButtonsTakeTimeByWidth)
{
    EXPECT_EQ(VariableStoragesBar::movePageDurationMs(std::nullopt), 300);
    EXPECT_EQ(VariableStoragesBar::movePageDurationMs(1000.9), 700);

    ShownBar shown;
    VariableStoragesPageController &pages = shown.label.controller->variableStoragesPageController;
    QWidget *grid = shown.bar->grid();
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(800, 60));
    QTest::mouseMove(grid, QPoint(500, 60));
    // Dragging 300 pixels to the left over a 1000 pixel grid is 0.3 of a page.
    EXPECT_NEAR(pages.page(), 0.3, 1e-9);
    // Never beyond the last page.
    QTest::mouseMove(grid, QPoint(-900, 60));
    // From 800 to -900 would be 1.7 pages, but the second page, index 1, is the end.
    EXPECT_EQ(pages.page(), 1);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(-900, 60));
    EXPECT_EQ(shown.label.controller->variableStoragesIndex, 0); // a drag is no click
}
