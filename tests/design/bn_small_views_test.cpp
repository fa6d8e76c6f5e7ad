/*
 * Checks the design kit's small widgets and its text painter at three levels: static functions
 * that hold the rules, simulated taps and keys with the callbacks they cause, and single pixels of
 * a rendered widget. Several widgets only report what the user asked for and leave it to their
 * owner to pass the new value back, so the tests play the owner's part. The fixture supplies the
 * tap and render helpers and a fake clock, which lets a test set the time between taps itself.
 * Pixel checks use fixed coordinates and exact colours, so a change in a widget's geometry moves
 * the points to be sampled.
 */
#include "design/bn_button.h"
#include "design/bn_checkbox.h"
#include "design/bn_click.h"
#include "design/bn_empty_page.h"
#include "design/bn_link_text.h"
#include "design/bn_number_pagination.h"
#include "design/bn_segmented_control.h"
#include "design/bn_style.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "fake_design_clock.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariantAnimation>

class BNSmallViewsTest : public ::testing::Test {
protected:
    // Taps the middle of the widget, so the target needs its final size before the call.
    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // The image starts transparent and the window background is left out of the render, so a pixel
    // the widget did not paint keeps alpha 0. The halo check on the check box depends on this.
    static QImage paint(QWidget *widget)
    {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    ScopedFakeClock clock;
};

TEST_F(BNSmallViewsTest, PageBarItemTable)
{
    using P = BNNumberPagination;
    // The gap marker sits in the same list as the page indexes, so it must be a value that no page
    // can have.
    constexpr int E = P::kEllipsis;
    struct Case {
        int pages;
        int current;
        int room;
        QList<int> expected;
    };
    // Pages count from 0. With 4 slots, page 5 of 10 gets two neighbours on each side, 3 to 7,
    // plus the first and last page behind a gap each. At an end the four pages run inward, 0 to 3
    // or 6 to 9. With no slots, only the first, current and last page remain, without repeats and
    // with no gap between neighbours such as 0 and 1. One page or none gives an empty list.
    const Case cases[] = {
        {10, 0, 4, {0, 1, 2, 3, E, 9}},
        {10, 5, 4, {0, E, 3, 4, 5, 6, 7, E, 9}},
        {10, 9, 4, {0, E, 6, 7, 8, 9}},
        {5, 2, 5, {0, 1, 2, 3, 4}},
        {5, 4, 9, {0, 1, 2, 3, 4}},
        {10, 5, 0, {0, E, 5, E, 9}},
        {10, 0, 0, {0, E, 9}},
        {10, 1, 0, {0, 1, E, 9}},
        {10, 9, 0, {0, E, 9}},
        {1, 0, 4, {}},
        {0, 0, 4, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 pages at %2, %3 slots").arg(c.pages).arg(c.current).arg(c.room).toStdString());
        EXPECT_EQ(P::pageItems(c.pages, c.current, c.room), c.expected);
    }
    // Another 47 points beyond 480 do not yet add a slot, and a narrow bar stops at 0 instead of
    // going negative.
    EXPECT_EQ(P::slotsFor(480), 4);
    EXPECT_EQ(P::slotsFor(527), 4);
    EXPECT_EQ(P::slotsFor(200), 0) << "never fewer than no slots, so the current page still shows";
}

TEST_F(BNSmallViewsTest, PageBarAtWidth480ShowsThePartsExample)
{
    // Starts at -1, which is no page, so a callback that never ran cannot pass for page 0.
    int asked = -1;
    BNNumberPagination bar(10, 5, [&](int page) { asked = page; });
    bar.resize(480, 40);
    bar.show();
    // Labels count from 1 while pages count from 0, so the current page 5 is shown as "6". The
    // four slots come from the width of 480.
    EXPECT_EQ(bar.shownLabels(), (QStringList{"1", "...", "4", "5", "6", "7", "8", "...", "10"}));
    click(bar.pageButton(5));
    EXPECT_EQ(asked, 5) << "the current page reports itself too";
    // The bar reports the wish and stays at page 5 until its owner changes it. That is why the
    // next button afterwards asks for 6, not 5.
    click(bar.previousButton());
    EXPECT_EQ(asked, 4);
    click(bar.nextButton());
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(bar.pageButton(5)->currentFill(), QColor::fromRgba(0xFF3370FF));
    EXPECT_EQ(bar.pageButton(3)->currentFill(), QColor(Qt::white));
}

TEST_F(BNSmallViewsTest, PageBarKeepsArrowSpacesAtTheEnds)
{
    // At either end the arrow is missing but its place is kept empty, 48 wide before the pages and
    // 40 after them. A bar with a single page keeps neither pages nor space.
    BNNumberPagination first(10, 0, {});
    first.resize(480, 40);
    first.show();
    EXPECT_EQ(first.previousButton(), nullptr);
    EXPECT_EQ(first.previousSpaceWidth(), 48);
    ASSERT_NE(first.nextButton(), nullptr);
    EXPECT_EQ(first.shownLabels(), (QStringList{"1", "2", "3", "4", "...", "10"}));

    BNNumberPagination last(10, 9, {});
    last.resize(480, 40);
    last.show();
    EXPECT_EQ(last.nextButton(), nullptr);
    EXPECT_EQ(last.nextSpaceWidth(), 40);
    EXPECT_EQ(last.shownLabels(), (QStringList{"1", "...", "7", "8", "9", "10"}));

    BNNumberPagination single(1, 0, {});
    single.resize(480, 40);
    single.show();
    EXPECT_TRUE(single.shownLabels().isEmpty());
    EXPECT_EQ(single.previousSpaceWidth(), 0);
}

TEST_F(BNSmallViewsTest, SegmentedControlReportsEveryTapAndMarksOnlyAKnownItem)
{
    QVariantList tapped;
    const QVariantList items{0, 90, 180};
    BNSegmentedControl control(items, [](const QVariant &v) { return v.toString() + "°"; }, 90,
                               [&](const QVariant &v) { tapped << v; });
    control.resize(300, 32);
    EXPECT_FALSE(control.isCellSelected(0));
    EXPECT_TRUE(control.isCellSelected(1));
    // This cell is already selected, and its tap still has to be reported.
    click(control.cells().at(1));
    click(control.cells().at(2));
    // The same cell is tapped a second time below, so the fake clock is moved on first to set the
    // two taps well apart.
    clock->advance(1000);
    click(control.cells().at(1));
    EXPECT_EQ(tapped, (QVariantList{90, 180, 90}));
    // Cells share the width evenly, although "180°" is a longer label than "0°".
    EXPECT_EQ(control.cells().at(0)->width(), control.cells().at(2)->width());

    // 45 is not among the items, so no cell may be marked. The missing label function and callback
    // must be accepted too.
    BNSegmentedControl none(items, {}, 45, {});
    none.resize(300, 32);
    for (int i = 0; i < items.size(); ++i)
        EXPECT_FALSE(none.isCellSelected(i));
    // Samples every 20 points along the middle row. A cell is about 100 wide, so a white one could
    // not slip between the samples.
    const QImage image = paint(&none);
    for (int x = 10; x < 300; x += 20)
        EXPECT_NE(image.pixel(x, 16), 0xFFFFFFFFu) << "no white cell at " << x;
}

TEST_F(BNSmallViewsTest, ThreeStateBoxCyclesTwoStateBoxFlips)
{
    using V = BNCheckbox::Value;
    // An empty value is the mixed state. With three states the order is false, true, mixed, false;
    // with two the value just flips.
    EXPECT_EQ(BNCheckbox::nextValue(false, true), V(true));
    EXPECT_EQ(BNCheckbox::nextValue(true, true), V());
    EXPECT_EQ(BNCheckbox::nextValue(V(), true), V(false));
    EXPECT_EQ(BNCheckbox::nextValue(true, false), V(false));
    EXPECT_EQ(BNCheckbox::nextValue(false, false), V(true));

    // The owner keeps the value: each tap reports the next one and the owner passes it back.
    QList<V> reported;
    // The callback needs the box, which does not exist until general() returns. The pointer is
    // filled in afterwards, so the callback may only run from a tap and not during construction.
    BNCheckbox *box = nullptr;
    std::unique_ptr<BNCheckbox> owner(BNCheckbox::general(
        [&](V v) {
            reported << v;
            box->setValue(v);
        },
        false, false, std::nullopt, true));
    box = owner.get();
    // Each tap starts from the value the callback passed back. Without setValue() all three taps
    // would report true.
    for (int i = 0; i < 3; ++i)
        click(box);
    EXPECT_EQ(reported, (QList<V>{true, V(), false}));
}

TEST_F(BNSmallViewsTest, CheckBoxPaintsTheKitColoursExactly)
{
    std::unique_ptr<BNCheckbox> checked(BNCheckbox::general([](BNCheckbox::Value) {}, true));
    EXPECT_EQ(checked->size(), QSize(48, 48));
    // The 16 point box is centred in the 48 point tap target: (48 - 16) / 2 = 16.
    const QPointF o = checked->boxOrigin();
    EXPECT_EQ(o, QPointF(16, 16));
    QImage image = paint(checked.get());
    EXPECT_EQ(image.pixel(int(o.x()) + 3, int(o.y()) + 12), 0xFF3370FFu) << "fill away from the mark";
    // The mark's corner at o + (0.4e, 0.7e) = (22.4, 27.2) is stroked white.
    EXPECT_EQ(image.pixel(22, 26), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0) << "no halo around the box";

    // Any report from the disabled box fails the test at once. The two points sampled are the ones
    // used above, now in the disabled fill and mark colours.
    std::unique_ptr<BNCheckbox> disabled(BNCheckbox::general([](BNCheckbox::Value) { FAIL(); }, true, true));
    image = paint(disabled.get());
    EXPECT_EQ(image.pixel(19, 28), 0xFFF5F5F5u);
    EXPECT_EQ(image.pixel(22, 26), 0xFFB7B7B7u);
    click(disabled.get());
    EXPECT_EQ(disabled->value(), BNCheckbox::Value(true));

    std::unique_ptr<BNCheckbox> unchecked(BNCheckbox::general([](BNCheckbox::Value) {}, false));
    image = paint(unchecked.get());
    EXPECT_EQ(image.pixel(24, 24), 0xFFFFFFFFu);
    // Column 16 is the first one of the box, so the border lies within the 16 points and does not
    // straddle the edge.
    EXPECT_EQ(image.pixel(16, 24), 0xFFBBBBBBu) << "a 1-wide grey border inside the box";

    // The dash is thin: the centre is white, and 4 points above it the fill shows again.
    std::unique_ptr<BNCheckbox> mixed(BNCheckbox::general([](BNCheckbox::Value) {}, std::nullopt, false, {}, true));
    image = paint(mixed.get());
    EXPECT_EQ(image.pixel(24, 24), 0xFFFFFFFFu) << "the dash crosses the centre";
    EXPECT_EQ(image.pixel(24, 20), 0xFF3370FFu);
}

TEST_F(BNSmallViewsTest, CheckBoxAnimatesFromItsPreviousValue)
{
    std::unique_ptr<BNCheckbox> box(BNCheckbox::general([](BNCheckbox::Value) {}, false));
    box->setValue(true);
    // Paused first, so that real time cannot move the animation between setting its position and
    // painting it.
    box->animation()->pause();
    box->animation()->setCurrentTime(BNCheckbox::kToggleMs / 4); // s = 0.25: box fully filled, inset 0.5, no mark
    QImage image = paint(box.get());
    EXPECT_EQ(image.pixel(22, 26), 0xFF3370FFu) << "no mark before half way";
    // The same pixel as before now turns white, because the mark is complete at the end of the
    // animation.
    box->animation()->setCurrentTime(BNCheckbox::kToggleMs);
    image = paint(box.get());
    EXPECT_EQ(image.pixel(22, 26), 0xFFFFFFFFu);
}

TEST_F(BNSmallViewsTest, SmallTapTargetKeepsTheSixteenPixelBox)
{
    // The box is not shrunk to fit. It stays centred, (12 - 16) / 2 = -2, and reaches 2 points
    // past the target on each side.
    std::unique_ptr<BNCheckbox> box(BNCheckbox::general([](BNCheckbox::Value) {}, true, false, QSize(12, 12)));
    EXPECT_EQ(box->size(), QSize(12, 12));
    EXPECT_EQ(box->boxOrigin(), QPointF(-2, -2));
    EXPECT_EQ(BNCheckbox::kEdgeSize, 16);
}

TEST_F(BNSmallViewsTest, TextFieldChoosesItsEditorAndKeepsTheController)
{
    BNTextField::Options multi;
    // More than one line selects the multi-line editor, so textEdit() is set here, while the field
    // below has lineEdit().
    multi.maxLines = 3;
    multi.maxLength = 5;
    BNTextField notes(multi);
    EXPECT_TRUE(notes.isMultiline());
    ASSERT_NE(notes.textEdit(), nullptr);
    // Eight letters are typed against a limit of 5: the first five stay and the rest are dropped.
    QTest::keyClicks(notes.textEdit(), "abcdefgh");
    EXPECT_EQ(notes.controller()->text(), "abcde");
    EXPECT_EQ(notes.findChildren<QLabel *>().size(), 0) << "no counter";

    QStringList changes;
    QString submitted;
    BNTextField::Options single;
    single.hint = "Name";
    single.onChanged = [&](const QString &t) { changes << t; };
    single.onSubmitted = [&](const QString &t) { submitted = t; };
    BNTextField name(single);
    ASSERT_NE(name.lineEdit(), nullptr);
    EXPECT_EQ(name.lineEdit()->placeholderText(), "Name");
    // Each key reports the whole text so far. Return submits it and adds no further change.
    QTest::keyClicks(name.lineEdit(), "ab");
    QTest::keyClick(name.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changes, (QStringList{"a", "ab"}));
    EXPECT_EQ(submitted, "ab");
    // The controller works in both directions: typed text reaches it, and text set on it appears
    // in the editor.
    name.controller()->setText("xyz");
    EXPECT_EQ(name.lineEdit()->text(), "xyz");

    single.keyboardType = BNTextField::KeyboardType::number;
    single.maxLines = 4;
    EXPECT_FALSE(BNTextField(single).isMultiline()) << "a given keyboard type wins over the line limit";
}

TEST_F(BNSmallViewsTest, EmptyPageShowsImageOnlyForAPath)
{
    // An empty path creates no image label at all. With a path the label takes the size asked for,
    // or 180 by 180 when none is given.
    BNEmptyPage textOnly("", "Nothing here");
    EXPECT_EQ(textOnly.imageLabel(), nullptr);
    EXPECT_EQ(textOnly.textLabel()->text(), "Nothing here");
    BNEmptyPage withImage("assets/images/empty/empty_data.png", "Nothing", {new QLabel("retry")}, QSize(80, 80));
    ASSERT_NE(withImage.imageLabel(), nullptr);
    EXPECT_EQ(withImage.imageLabel()->size(), QSize(80, 80));
    EXPECT_EQ(BNEmptyPage("x.png", "t").imageLabel()->size(), QSize(180, 180));
}

TEST_F(BNSmallViewsTest, LinkTextFindsAddressesAndHandsThemOut)
{
    struct Case {
        QString text;
        QStringList links;
    };
    // The full stop that ends a sentence is not part of the address, and a phone number keeps its
    // plus sign and spaces. Version numbers and prices must not become links.
    const Case cases[] = {
        {"see https://help.example.com/a?b=1.", {"https://help.example.com/a?b=1"}},
        {"mail support@tagwell.io or call +86 138 0013 8000", {"support@tagwell.io", "+86 138 0013 8000"}},
        {"www.example.org and example.com/path", {"www.example.org", "example.com/path"}},
        {"version 1.2.3 costs 12 yuan", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList found;
        for (const auto &link : BNLinkText::findLinks(c.text)) {
            // Start and length refer to the original message, so cutting them out has to give the
            // address unchanged.
            EXPECT_EQ(c.text.mid(link.start, link.length), link.address);
            found << link.address;
        }
        EXPECT_EQ(found, c.links);
    }

    QString followed;
    BNLinkText text("a <b> https://x.example.com b", {}, [&](const QString &a) { followed = a; });
    EXPECT_TRUE(text.text().contains("&lt;b&gt;")) << "the message is text, never markup";
    // The label's markup names a link by its index among those found, not by its address, and the
    // widget looks the address up before handing it out.
    emit text.linkActivated("link:0");
    EXPECT_EQ(followed, "https://x.example.com");
    std::unique_ptr<QMenu> menu(text.makeContextMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), "shortcut_copy");
    // The second action selects the whole text. The selection holds the joiner characters added
    // for display, so they are removed before the comparison.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(text.selectedText().remove(BNLinkText::kWordJoiner), "a <b> https://x.example.com b");
    // A new menu is made now that there is a selection. Nothing is stripped from the clipboard
    // text here, so the copy action itself has to leave the joiners out.
    std::unique_ptr<QMenu> withSelection(text.makeContextMenu());
    withSelection->actions().at(0)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "a <b> https://x.example.com b") << "copied as seen";
}

TEST_F(BNSmallViewsTest, LinkTextShowsAddressesInTheAccentAndNeverBreaksThemAfterTheScheme)
{
    const QString message = "Write to support@tagwell.io or see https://help.example.com/labels";
    BNLinkText text(message, BNTextStyle{QColor::fromRgba(0xFF484A4D), 14, 400, std::nullopt}, {});
    EXPECT_TRUE(text.text().contains(QColor::fromRgba(BNLinkText::kLinkColor).name()));
    // Lay the label's text out at widths where the line would end right after the scheme.
    for (int width = 200; width <= 340; width += 4) {
        // Rebuilds the label's layout from its own font and markup, so every width is tried
        // without resizing a widget.
        QTextDocument document;
        document.setDefaultFont(text.font());
        document.setHtml(text.text());
        document.setTextWidth(width);
        // Asking for the size forces the layout to run; before that the block may have no lines to
        // read.
        document.documentLayout()->documentSize();
        const QTextLayout *layout = document.firstBlock().layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A joiner standing after the scheme would hide a line that ends in "://", so it is
            // removed before the check.
            QString shown = document.firstBlock().text().mid(line.textStart(), line.textLength());
            EXPECT_FALSE(shown.remove(BNLinkText::kWordJoiner).trimmed().endsWith("://"))
                << width << " wide: " << shown.toStdString();
        }
    }
}

// The translation tables break long texts with "\n" ("Change\ntemplate"); the kit's text shows each part
// on a line of its own, and only the last allowed line elides what is left.
TEST_F(BNSmallViewsTest, TextPainterStartsANewLineAtEachLineBreak)
{
    // With a line height factor of 1.0, a line is exactly the font size of 13, so the expected
    // heights are plain multiples of it.
    const BNTextStyle style{Qt::black, 13, 400, 1.0};
    const QFontMetricsF metrics(style.font());
    // Wide enough that no text wraps by itself, which leaves the line breaks as the only cause of
    // a new line.
    const qreal wide = 1000;
    const qreal line = style.size;
    struct Case {
        const char *text;
        int maxLines;
        qreal height;
        qreal width;
    };
    // The width is that of the widest line, here "template". A limit of 0 means no limit. With one
    // line allowed, the break is measured as a space, and an empty line between two breaks still
    // takes its full height, so three lines give 39.
    const Case cases[] = {
        {"Change\ntemplate", 2, 2 * line, metrics.horizontalAdvance(QStringLiteral("template"))},
        {"Change template", 2, line, metrics.horizontalAdvance(QStringLiteral("Change template"))},
        {"Change\ntemplate", 0, 2 * line, metrics.horizontalAdvance(QStringLiteral("template"))},
        {"Change\ntemplate", 1, line, metrics.horizontalAdvance(QStringLiteral("Change template"))},
        {"a\n\nb", 0, 3 * line, metrics.horizontalAdvance(QStringLiteral("a"))},
    };
    for (const Case &c : cases) {
        // Measured sizes are rounded up to whole points, so the expected values are rounded the
        // same way.
        const QSizeF size = BNTextPainter::measure(QString::fromUtf8(c.text), style, wide, c.maxLines);
        EXPECT_EQ(size.height(), std::ceil(c.height)) << c.text << " in " << c.maxLines;
        EXPECT_EQ(size.width(), std::ceil(c.width)) << c.text << " in " << c.maxLines;
    }

    // Drawn: the two words stand one above the other, not side by side.
    QImage image(200, 2 * int(line) + 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    BNTextPainter::draw(painter, QRectF(image.rect()), QStringLiteral("Change\ntemplate"), style, 2, Qt::AlignLeft | Qt::AlignTop);
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    // Takes the rows from top up to but not including bottom. Only pixels darker than mid grey
    // count, so faint smoothed edges are ignored.
    auto inkInRows = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    // Rows 0 to 12 hold the first word and rows 13 to 25 the second. Words drawn side by side
    // would fill only the first band.
    EXPECT_TRUE(inkInRows(0, int(line)));
    EXPECT_TRUE(inkInRows(int(line), 2 * int(line)));
}
