#include "vevuzevido/views/tabs/vevuzevido_layout.h"

#include <algorithm>
#include <cmath>

int VevuzeVidoLayout::dataRowInset(bool hasDataRows, bool showVariableStorages)
{
    return hasDataRows && showVariableStorages ? kDataRowBarHeight : 0;
}

VevuzeVidoLayout VevuzeVidoLayout::compute(QSize frame, bool hasDataRows, bool showVariableStorages, QSize zoomBarSize,
                                           int newNodeBarWidth)
{
    const int bar = std::max(newNodeBarWidth, int(kNewNodeBarWidth));
    const int w = frame.width();
    const int h = frame.height();
    const int d = dataRowInset(hasDataRows, showVariableStorages);
    const int underBars = kTopBarHeight + kToolBarHeight;
    // Rectangles from distances to the frame's edges; sizes never go negative on a tiny frame.
    const auto box = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QSize(std::max(0, right - left), std::max(0, bottom - top)));
    };

    VevuzeVidoLayout layout;
    layout.topBar = box(0, 0, w, kTopBarHeight);
    layout.toolBar = box(bar, kTopBarHeight, w, underBars);
    layout.newNodeBar = box(0, kTopBarHeight, bar, h - kBottomBarHeight);
    layout.rightPanel = box(w - kRightPanelWidth, underBars, w, h - kBottomBarHeight);
    layout.canvas = box(bar, underBars, w - kRightPanelWidth, h - std::max(d, kBottomBarHeight));
    if (hasDataRows) {
        const int bottom = showVariableStorages ? kBottomBarHeight : -kDataRowBarHeight;
        layout.dataRowBar = QRect(bar, h - bottom - kDataRowBarHeight, std::max(0, w - kRightPanelWidth - bar),
                                  kDataRowBarHeight);
    }
    const int zoomRight = w - kRightPanelWidth - kZoomBarGap;
    const int zoomBottom = h - (d + kBottomBarHeight + kZoomBarGap);
    layout.zoomBar = QRect(QPoint(zoomRight - zoomBarSize.width(), zoomBottom - zoomBarSize.height()), zoomBarSize);
    layout.bottomBar = box(0, h - kBottomBarHeight, w, h);
    return layout;
}

VevuzeVidoLayout VevuzeVidoLayout::interpolate(const VevuzeVidoLayout &from, const VevuzeVidoLayout &to, double t)
{
    const auto mix = [t](const QRect &a, const QRect &b) {
        const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        return QRect(QPoint(lerp(a.left(), b.left()), lerp(a.top(), b.top())),
                     QSize(lerp(a.width(), b.width()), lerp(a.height(), b.height())));
    };
    VevuzeVidoLayout layout = to;
    layout.canvas = mix(from.canvas, to.canvas);
    layout.zoomBar = mix(from.zoomBar, to.zoomBar);
    if (from.dataRowBar && to.dataRowBar)
        layout.dataRowBar = mix(*from.dataRowBar, *to.dataRowBar);
    return layout;
}
