// The frame's placement as rectangles, the right-hand panel for each kind of selection, the sheet's
// corners, and the frame's life with the controller.
#include "editor_frame_fixture.h"

#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/views/edit_views/text_view.h"
#include "vevuzevido/views/tabs/canvas_zoom_bar.h"
#include "vevuzevido/views/tabs/right_edit_view.h"
#include "vevuzevido/views/variable/variable_storages_bar.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "vevuzevido/state/mivora_keyed_widget.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "ostrel_view/label_canvas.h"

#include "../data_rows_label.h"

namespace {

// H is also compared with real frames resized to kFrameSize, so the height there has to stay equal
// to it.
constexpr int W = 1250;
constexpr int H = 700;
const QSize kZoom(168, 36);

TEST(VevuzeVidoLayout, BarsAndCanvasByDataRowState)
{
    struct Case {
        const char *name;
        bool rows;
        bool shown;
        int canvasBottom;                // distance of the canvas's bottom edge from the frame's bottom
        // Empty when there is no bar at all. A negative barBottom means that the bar's lower edge
        // lies below the frame.
        std::optional<int> barTop, barBottom; // distances from the frame's bottom
        int zoomBottom;
    };
    // With the bar shown, its top is at 700 - 226 = 474 and its lower edge at 700 - 36 = 664, so
    // it is 190 tall, and the canvas ends at 700 - 190 = 510. Hidden, the bar still has a
    // rectangle, from 700 to 890, just under the frame. The zoom bar moves by the same height: its
    // distance is 60 with no bar in view and 60 + 190 = 250 with one.
    const Case cases[] = {
        {"no data rows", false, true, 36, std::nullopt, std::nullopt, 60},
        {"data rows, bar shown", true, true, 190, 226, 36, 250},
        {"data rows, bar hidden", true, false, 36, 0, -190, 60},
        {"no data rows, flag off", false, false, 36, std::nullopt, std::nullopt, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VevuzeVidoLayout l = VevuzeVidoLayout::compute({W, H}, c.rows, c.shown, kZoom);
        EXPECT_EQ(l.topBar, QRect(0, 0, W, 75));
        EXPECT_EQ(l.toolBar, QRect(76, 75, W - 76, 35));
        EXPECT_EQ(l.newNodeBar, QRect(0, 75, 76, H - 75 - 36));
        EXPECT_EQ(l.rightPanel, QRect(W - 380, 110, 380, H - 110 - 36));
        EXPECT_EQ(l.bottomBar, QRect(0, H - 36, W, 36));
        EXPECT_EQ(l.canvas, QRect(76, 110, W - 380 - 76, H - c.canvasBottom - 110));
        // Both optionals have to agree before the bar's values are read, since dereferencing an
        // empty one is undefined.
        ASSERT_EQ(l.dataRowBar.has_value(), c.barTop.has_value());
        if (l.dataRowBar) {
            EXPECT_EQ(H - l.dataRowBar->top(), *c.barTop);
            // QRect::bottom() is top + height - 1, so the true lower edge is added up by hand.
            EXPECT_EQ(H - (l.dataRowBar->top() + l.dataRowBar->height()), *c.barBottom);
            EXPECT_EQ(l.dataRowBar->left(), 76);
            EXPECT_EQ(l.dataRowBar->width(), W - 380 - 76);
        }
        // 404 is the 380 of the right panel plus a gap of 24.
        EXPECT_EQ(W - (l.zoomBar.left() + l.zoomBar.width()), 404);
        EXPECT_EQ(H - (l.zoomBar.top() + l.zoomBar.height()), c.zoomBottom);
        EXPECT_EQ(l.zoomBar.size(), kZoom);
    }
}

TEST(VevuzeVidoLayout, SlideMovesOnlyCanvasBarAndZoomBar)
{
    const VevuzeVidoLayout shown = VevuzeVidoLayout::compute({W, H}, true, true, kZoom);
    const VevuzeVidoLayout hidden = VevuzeVidoLayout::compute({W, H}, true, false, kZoom);
    // Halfway, the zoom bar's top is at 509, between 414 and 604, the data row bar's at 587,
    // between 474 and 700, and the canvas height is 477, between 400 and 554. The sums are even,
    // so the integer halves lose nothing.
    const VevuzeVidoLayout half = VevuzeVidoLayout::interpolate(shown, hidden, 0.5);
    EXPECT_EQ(half.zoomBar.top(), (shown.zoomBar.top() + hidden.zoomBar.top()) / 2);
    EXPECT_EQ(half.dataRowBar->top(), (shown.dataRowBar->top() + hidden.dataRowBar->top()) / 2);
    EXPECT_EQ(half.canvas.height(), (shown.canvas.height() + hidden.canvas.height()) / 2);
    EXPECT_EQ(half.rightPanel, shown.rightPanel);
    EXPECT_EQ(VevuzeVidoLayout::interpolate(shown, hidden, 1).zoomBar, hidden.zoomBar);
}

class FrameTest : public EditorFrameFixture {};

TEST_F(FrameTest, InstallsItsConfigurationOnceAndPlacesThePieces)
{
    makeLabel({text(QStringLiteral("a"))});
    const auto before = controller->config;
    VevuzeVido &f = showFrame();
    EXPECT_NE(controller->config, before);
    EXPECT_EQ(controller->config, f.config());
    EXPECT_TRUE(controller->config->host()->isDefault());
    EXPECT_TRUE(controller->bodyContext);

    // The expected rectangles use the frame's real size and the zoom bar's own size hint, not W, H
    // and kZoom. No rows are loaded, so the shown flag makes no difference.
    const VevuzeVidoLayout expected =
        VevuzeVidoLayout::compute(f.size(), false, true, f.zoomBar()->sizeHint());
    EXPECT_EQ(f.canvasArea()->geometry(), expected.canvas);
    EXPECT_EQ(f.zoomBar()->geometry(), expected.zoomBar);
    EXPECT_EQ(f.rightPanel()->geometry(), expected.rightPanel);
    EXPECT_EQ(f.dataRowBar(), nullptr);
    // The canvas area is where the canvas's context menu opens from.
    EXPECT_EQ(MivoraKeyedWidget::find(controller->flyoutTargetKey), f.canvasArea());
    EXPECT_EQ(f.canvasArea()->options().menuConstraints->minWidth, 150);
}

TEST_F(FrameTest, DataRowsAddTheBarAndTheChipTogglesIt)
{
    // Declared before the frame and so destroyed after it, which keeps the controller alive as
    // long as the frame that uses it.
    DataRowsLabel label;
    label.load({{"A1", "Tea"}, {"A2", "Coffee"}});
    controller.reset();
    VevuzeVido f(nullptr, label.controller.get(), true, false);
    f.resize(kFrameSize);
    f.show();
    QApplication::processEvents();
    ASSERT_NE(f.dataRowBar(), nullptr);
    EXPECT_EQ(f.dataRowBar()->geometry(), *f.currentLayout().dataRowBar);
    EXPECT_EQ(H - f.canvasArea()->geometry().bottom() - 1, 190);
    const int zoomTop = f.zoomBar()->y();

    f.setShowVariableStorages(false);
    // Brings the slide to its end, so the positions below are the final ones and not a step on the
    // way.
    f.finishSlide();
    EXPECT_EQ(f.zoomBar()->y(), zoomTop + 190);
    // Hidden by the flag, the bar still exists and waits with its top on the frame's lower edge;
    // removing the rows, further down, makes it null.
    EXPECT_EQ(f.dataRowBar()->y(), H);
    EXPECT_EQ(H - f.canvasArea()->geometry().bottom() - 1, 36);

    // Removing the rows takes the bar away at the controller's next notification.
    label.controller->removeVariableStorages();
    label.controller->notifyListeners();
    QApplication::processEvents();
    EXPECT_EQ(f.dataRowBar(), nullptr);
}

TEST_F(FrameTest, RightPanelFollowsTheSelection)
{
    makeLabel({text(QStringLiteral("t1")), text(QStringLiteral("t2"), {10, 50}), barcode(QStringLiteral("b")),
               image(QStringLiteral("i1")), image(QStringLiteral("i2"))});
    VevuzeVido &f = showFrame();
    using Kind = RightEditView::Kind;
    struct Case {
        QStringList keys;
        Kind kind;
    };
    // Sharing a panel takes more than equal types: two texts get the adapter's panel, while two
    // images fall back to the label settings, although one image alone has a panel. A mix of text
    // and barcode falls back as well.
    const Case cases[] = {
        {{}, Kind::labelSettings},
        {{"t1", "t2"}, Kind::adapterPanel},
        {{"t1", "b"}, Kind::labelSettings},
        {{"i1", "i2"}, Kind::labelSettings},
        {{"i1"}, Kind::adapterPanel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.join(',').toStdString());
        select(c.keys);
        EXPECT_EQ(f.rightPanel()->kind(), c.kind);
    }
    select({QStringLiteral("t1"), QStringLiteral("t2")});
    EXPECT_NE(qobject_cast<TextView *>(f.rightPanel()->panel()), nullptr);
}

TEST_F(FrameTest, RightPanelShowsDataRowValuesWithNothingSelected)
{
    DataRowsLabel label;
    label.load({{"A1", "Tea"}});
    VevuzeVido f(nullptr, label.controller.get(), true, false);
    f.resize(kFrameSize);
    f.show();
    QApplication::processEvents();
    // The same empty selection gives labelSettings when the label has no data rows.
    EXPECT_EQ(f.rightPanel()->kind(), RightEditView::Kind::variableValues);
}

TEST_F(FrameTest, SheetCornerKeepsTenScreenPixels)
{
    makeLabel({});
    VevuzeVido &f = showFrame();
    for (const double factor : {1.0, 2.0, 0.5}) {
        controller->zoomReset();
        controller->zoom(factor);
        // The radius is held in label units, so it has to shrink as the scale grows: at a scale of
        // 2 it is 5, which is again 10 on screen.
        EXPECT_NEAR(f.sheetRadius() * controller->getScale(), 10.0, 1e-9);
    }
    controller->zoomReset();
    const double fitted = f.sheetRadius();
    controller->zoom(1.1);
    EXPECT_LT(f.sheetRadius(), fitted);
}

TEST_F(FrameTest, OddLabelsLayOutWithoutWarnings)
{
    struct Case {
        const char *name;
        QSizeF size;
        bool nodes;
    };
    const Case cases[] = {{"no nodes", {50, 30}, false}, {"999 mm label", {999, 999}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WarningCatcher catcher;
        // The list is reached by a static call and shared between catchers, so warnings from the
        // previous case would count here too.
        WarningCatcher::warnings().clear();
        // The previous case's frame goes first, so that no frame is left showing a label that is
        // being replaced.
        frame.reset();
        makeLabel(c.nodes ? QList<LabelNodePtr>{text(QStringLiteral("a"))} : QList<LabelNodePtr>{}, c.size);
        VevuzeVido &f = showFrame();
        controller->selectAll();
        controller->notifyListeners();
        QApplication::processEvents();
        EXPECT_TRUE(f.canvasArea()->isVisible());
        EXPECT_TRUE(WarningCatcher::warnings().isEmpty()) << WarningCatcher::warnings().join('\n').toStdString();
    }
}

TEST_F(FrameTest, DisposedFrameLeavesNoListener)
{
    makeLabel({text(QStringLiteral("a"))});
    const int before = counted().listeners();
    showFrame();
    EXPECT_GT(counted().listeners(), before);
    frame.reset();
    // Zero is stricter than a return to the earlier count: nothing at all may stay registered once
    // the frame is gone.
    EXPECT_EQ(counted().listeners(), 0);
}

} // namespace
