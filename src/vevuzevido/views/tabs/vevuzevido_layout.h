// Where the editor frame puts its bars, panel, canvas and floating zoom bar for a frame size: computed
// without widgets so that the placement can be checked as rectangles.
#pragma once

#include <QRect>
#include <QSize>

#include <optional>

struct VevuzeVidoLayout {
    static constexpr int kTopBarHeight = 75;
    static constexpr int kToolBarHeight = 35;
    static constexpr int kNewNodeBarWidth = 76;
    static constexpr int kRightPanelWidth = 380;
    static constexpr int kBottomBarHeight = 36;
    static constexpr int kDataRowBarHeight = 190;
    // The zoom bar floats this far from the right-hand panel and from the bar beneath it.
    static constexpr int kZoomBarGap = 24;
    static constexpr int kSlideMs = 200;

    QRect topBar;
    QRect toolBar;
    QRect newNodeBar;
    QRect rightPanel;
    QRect canvas;
    // Only while the label has data rows; a hidden bar lies below the frame's bottom edge.
    std::optional<QRect> dataRowBar;
    QRect zoomBar;
    QRect bottomBar;

    // hasDataRows: the controller holds at least one per-row document; zoomBarSize: the zoom bar's own size;
    // newNodeBarWidth: the new-element bar's width in the language in force (at least kNewNodeBarWidth).
    static VevuzeVidoLayout compute(QSize frame, bool hasDataRows, bool showVariableStorages, QSize zoomBarSize,
                                    int newNodeBarWidth = kNewNodeBarWidth);
    // The height the data-row bar takes from the canvas's bottom edge (0 while there is none or it is hidden).
    static int dataRowInset(bool hasDataRows, bool showVariableStorages);

    // The pieces that slide when the data-row bar is toggled, part way (t from 0 to 1) from one layout
    // to the other; the others are taken from `to`.
    static VevuzeVidoLayout interpolate(const VevuzeVidoLayout &from, const VevuzeVidoLayout &to, double t);
};
