// Undo steps as a user makes them in the editor frame: each edit through a bar or panel is one step of its
// own, never folded into the next one.
#include "editor_frame_fixture.h"

#include "fluent_controls/fluent_menu_flyout.h"
#include "vevuzevido/views/tabs/edit_tool_bar.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

#include <QTest>

namespace {

class UndoStepsTest : public EditorFrameFixture {
protected:
    static void click(QWidget *widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }
    void pressTool(const char *image) { click(frame->toolBar()->button(QString::fromLatin1(image))); }
    void pressTop(const char *key) { click(frame->topBar()->button(QString::fromLatin1(key))); }
    bool topEnabled(const char *key) { return !frame->topBar()->button(QString::fromLatin1(key))->options().disabled; }

    // Opens the tool bar's size list with its arrow and clicks the row of `size`.
    void pickToolBarSize(int size)
    {
        LabelFontSizeDropdown *sizes = frame->toolBar()->sizeDropdown();
        click(sizes->arrowButton());
        FlyoutOverlay *overlay = sizes->target()->controller()->overlay();
        ASSERT_TRUE(overlay);
        auto *menu = qobject_cast<FluentMenuFlyout *>(overlay->content());
        ASSERT_TRUE(menu);
        click(menu->rowView(size - LabelFontSizeDropdown::kPresetFirst));
    }
};

TEST_F(UndoStepsTest, ASizePickedFromTheListAfterARotationIsUndoneAlone)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    select({QStringLiteral("t")});
    const double size = node<MvTextNode>(QStringLiteral("t"))->fontSize;
    ASSERT_NE(size, 5);

    pressTool("ic_rotate_clockwise_90");
    pickToolBarSize(5);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 5);

    pressTop("tbar_undo");
    EXPECT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 90);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, size);
    ASSERT_TRUE(topEnabled("tbar_redo"));
    pressTop("tbar_redo");
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 5);
    EXPECT_DOUBLE_EQ(node<MvTextNode>(QStringLiteral("t"))->angle, 90);
}

TEST_F(UndoStepsTest, ASizePickedFromTheListIsNotFoldedIntoTheNextBoldStep)
{
    makeLabel({text(QStringLiteral("t"))});
    showFrame();
    select({QStringLiteral("t")});
    const double size = node<MvTextNode>(QStringLiteral("t"))->fontSize;

    pickToolBarSize(5);
    pickToolBarSize(8); // a second pick is a step of its own
    pressTool("ic_style_bold");
    pressTop("tbar_undo");
    EXPECT_FALSE(node<MvTextNode>(QStringLiteral("t"))->bold);
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 8);
    pressTop("tbar_undo");
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, 5);
    pressTop("tbar_undo");
    EXPECT_EQ(node<MvTextNode>(QStringLiteral("t"))->fontSize, size);
    EXPECT_FALSE(topEnabled("tbar_undo"));
}

} // namespace
