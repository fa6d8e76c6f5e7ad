// The text and arrange tool bar: which controls a selection enables, what they show (the attribute node
// decides), and what the size box, rotation and lock do.
#include "editor_frame_fixture.h"

#include "fluent_controls/label_dropdown_number_box.h"
#include "vevuzevido/views/tabs/edit_tool_bar.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

#include <QTest>

namespace {

// Buttons are looked up by image name on each call and none is kept, so a test may rebuild the
// frame in mid-run. Each helper goes through the frame, so showFrame() must have run first.
class EditToolBarTest : public EditorFrameFixture {
protected:
    EditToolBar &bar() { return *frame->toolBar(); }
    LabelButton *button(const char *image) { return bar().button(QString::fromLatin1(image)); }
    bool enabled(const char *image) { return !button(image)->options().disabled; }
    bool selected(const char *image) { return button(image)->options().selected; }
    // Clicks the middle of the button and runs the pending events before returning, so the next
    // expectation reads the state after the click.
    void press(const char *image)
    {
        LabelButton *b = button(image);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
    }
    // True only when family and size are both usable; false needs just one of them to be off.
    bool fontsEnabled() { return !bar().familyDropdown()->options().disabled && bar().sizeDropdown()->isEnabled(); }

    static std::shared_ptr<MvTextNode> boldText(const QString &key)
    {
        MvTextNodeArgs args;
        args.bold = true;
        return text(key, {10, 10}, args);
    }
};

// One label holds all four kinds of node and only the selection changes, so each row of the table
// is checked on the same frame.
TEST_F(EditToolBarTest, EnabledControlsFollowTheKindOfSelection)
{
    makeLabel({text(QStringLiteral("t")), barcode(QStringLiteral("b")), barcode(QStringLiteral("q"), NodeCode::qrcode),
               table(QStringLiteral("tab"))});
    showFrame();
    // Each flag stands for a group: fonts for both dropdowns, style for two buttons, and align for
    // one aligning button plus rotation and lock.
    struct Case {
        QStringList keys;
        bool fonts, style, highlight, align;
    };
    // A QR code gets only the align group, a linear barcode adds the fonts, and text alone has the
    // highlight button as well.
    const Case cases[] = {
        {{}, false, false, false, false},
        {{"q"}, false, false, false, true},
        {{"b"}, true, false, false, true},
        {{"t"}, true, true, true, true},
        {{"tab"}, true, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.join(',').toStdString());
        select(c.keys);
        EXPECT_EQ(fontsEnabled(), c.fonts);
        EXPECT_EQ(enabled("ic_style_bold"), c.style);
        EXPECT_EQ(enabled("ic_style_del"), c.style);
        EXPECT_EQ(enabled("ic_style_revert"), c.highlight);
        for (const char *image : {"ic_aligning_left", "ic_rotate_clockwise_90", "ic_layer_lock"})
            EXPECT_EQ(enabled(image), c.align) << image;
    }
    // A linear barcode alone shows its own text height.
    select({QStringLiteral("b")});
    // 12 is the size that the barcode() helper gives its node.
    EXPECT_EQ(bar().textFontSize(), 12);
}

// The same two keys are selected in both cases, so only the order in the label decides. A later
// node lies higher: with the table first, the text wins and the bar shows bold and 12.
TEST_F(EditToolBarTest, TheHighestOfTextTableAndBarcodeShowsItsStyle)
{
    // Differs from the bold 12 text in both weight and size, so each expectation tells which node
    // was shown.
    LvTableNodeArgs plain;
    plain.textBold = false;
    plain.textSize = 20;
    struct Case {
        const char *name;
        bool textOnTop;
        bool bold;
        double size;
    };
    for (const Case &c : {Case{"text above table", true, true, 12}, Case{"table above text", false, false, 20}}) {
        SCOPED_TRACE(c.name);
        // The frame holds a plain pointer to the controller that makeLabel() replaces, so the
        // frame of the previous pass has to go first.
        frame.reset();
        if (c.textOnTop)
            makeLabel({table(QStringLiteral("tab"), plain), boldText(QStringLiteral("t"))});
        else
            makeLabel({boldText(QStringLiteral("t")), table(QStringLiteral("tab"), plain)});
        showFrame();
        select({QStringLiteral("t"), QStringLiteral("tab")});
        EXPECT_EQ(selected("ic_style_bold"), c.bold);
        EXPECT_EQ(bar().textFontSize(), c.size);
    }
}

// Only cell (0, 0) is set bold. With no cells picked the table's own weight shows; with the range
// (0, 0) to (1, 1) picked, its first cell decides.
TEST_F(EditToolBarTest, FirstSelectedCellSpeaksForTheTable)
{
    makeLabel({table(QStringLiteral("tab"))});
    auto tab = node<MvTableNode>(QStringLiteral("tab"));
    tab->rowDataSource[0].children[0].textBold = true;
    showFrame();
    select({QStringLiteral("tab")});
    EXPECT_FALSE(selected("ic_style_bold"));
    tab->selection = LvTableSelection(0, 0, 1, 1);
    // The selection was written straight into the node, so the listeners are notified by hand
    // before the button is read again.
    controller->notifyListeners();
    EXPECT_TRUE(selected("ic_style_bold"));
}

TEST_F(EditToolBarTest, DistributionNeedsThreeAndLayerMovesOneNode)
{
    // List order is stacking order: a is at the bottom and c on top, which is why c cannot go
    // forward nor a backward below.
    makeLabel({text(QStringLiteral("a")), text(QStringLiteral("b")), barcode(QStringLiteral("c"))});
    showFrame();
    select({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(enabled("ic_aligning_distribute_horizontally"));
    EXPECT_FALSE(enabled("ic_layer_forward"));
    EXPECT_FALSE(enabled("ic_layer_backward"));
    select({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_TRUE(enabled("ic_aligning_distribute_horizontally"));
    EXPECT_TRUE(enabled("ic_aligning_distribute_vertically"));

    struct Case {
        const char *key;
        bool forward, backward;
    };
    for (const Case &c : {Case{"c", false, true}, Case{"a", true, false}, Case{"b", true, true}}) {
        SCOPED_TRACE(c.key);
        select({QString::fromLatin1(c.key)});
        EXPECT_EQ(enabled("ic_layer_forward"), c.forward);
        EXPECT_EQ(enabled("ic_layer_front"), c.forward);
        EXPECT_EQ(enabled("ic_layer_backward"), c.backward);
        EXPECT_EQ(enabled("ic_layer_back"), c.backward);
    }
    // Acts on b, which the last pass of the loop left selected. The order goes from a, b, c to a,
    // c, b, so changing the order of the cases would change this result.
    press("ic_layer_front");
    EXPECT_EQ(controller->nodes.last()->key, QStringLiteral("b"));
}

// The size is held between 3 and 300: 500 becomes 300 and 1 becomes 3.
TEST_F(EditToolBarTest, TypedSizesAreClampedAndLeavingRecordsOneStep)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    // The entry gets real keyboard focus only in an active window, and the end of the test depends
    // on its losing that focus.
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    select({QStringLiteral("t")});
    QLineEdit *entry = bar().sizeDropdown()->box()->lineEdit();
    struct Case {
        const char *typed;
        double applied;
    };
    for (const Case &c : {Case{"500", 300}, Case{"1", 3}}) {
        entry->setFocus();
        // Typing has to replace the shown number; otherwise the 1 of the second case would join
        // the digits already there.
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromLatin1(c.typed));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, c.applied) << c.typed;
    }
    // Return has applied two sizes by now, yet leaving the box gives a single undo step for both.
    entry->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(undoSteps(), 1);
}

// A quarter turn from 300 gives 390, which wraps to 30.
TEST_F(EditToolBarTest, RotationWrapsAndLockFollowsTheTopMostNode)
{
    auto turned = text(QStringLiteral("a"));
    turned->angle = 300;
    // Comes second in the label, so it is the top-most node and its lock is the one the button
    // shows for the pair.
    auto locked = text(QStringLiteral("b"), {10, 50});
    locked->lock = true;
    makeLabel({turned, locked});
    showFrame();
    select({QStringLiteral("a")});
    press("ic_rotate_clockwise_90");
    EXPECT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("a"))->angle, 30);

    select({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(selected("ic_layer_lock"));
    EXPECT_EQ(button("ic_layer_lock")->options().tooltip, QStringLiteral("Unlock"));
    // The button showed the pair as locked, so the press unlocks both nodes and the tooltip turns
    // to the opposite action.
    press("ic_layer_lock");
    EXPECT_FALSE(node<MvTextNode>(QStringLiteral("a"))->lock);
    EXPECT_FALSE(node<MvTextNode>(QStringLiteral("b"))->lock);
    EXPECT_EQ(button("ic_layer_lock")->options().tooltip, QStringLiteral("Lock"));
}

// Before any selection the bar shows size 3 and no family. Once the text has brought in 12,
// clearing the selection keeps that number and only disables the dropdowns.
TEST_F(EditToolBarTest, NothingSelectedKeepsTheLastShownSizeAndFamily)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    EXPECT_EQ(bar().textFontSize(), 3);
    EXPECT_FALSE(bar().textFontFamily());
    select({QStringLiteral("t")});
    select({});
    EXPECT_EQ(bar().textFontSize(), 12);
    EXPECT_FALSE(fontsEnabled());
}

} // namespace
