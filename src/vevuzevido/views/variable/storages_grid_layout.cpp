/*
 * Splits a row of square items into pages as wide as the viewport, fixing the page figures on
 * construction and deriving each square from them.
 */
#include "vevuzevido/views/variable/storages_grid_layout.h"

#include <algorithm>
#include <cmath>

StoragesGridLayout::StoragesGridLayout(double viewportWidth, double itemSize, int childCount)
    : viewportWidth_(viewportWidth), itemSize_(itemSize), childCount_(std::max(0, childCount))
{
    // Width 500 and side 60 fit 8 with a spacing of 2.5; that is under the minimum, so 7 remain,
    // about 11.4 apart.
    itemsPerPage_ = itemSize_ > 0 ? std::max(1, int(std::floor(viewportWidth_ / itemSize_))) : 1;
    spacing_ = (viewportWidth_ - itemsPerPage_ * itemSize_) / itemsPerPage_;
    if (spacing_ < kMinSpacing && itemsPerPage_ > 1) {
        --itemsPerPage_;
        spacing_ = (viewportWidth_ - itemsPerPage_ * itemSize_) / itemsPerPage_;
    }
    // Rounds up: 15 items at 7 per page make 3 pages.
    pageCount_ = (childCount_ + itemsPerPage_ - 1) / itemsPerPage_;
}

QRectF StoragesGridLayout::getGeometryForChildIndex(int index) const
{
    const int page = index / itemsPerPage_;
    const int slot = index % itemsPerPage_;
    const double x = page * viewportWidth_ + spacing_ / 2 + slot * (itemSize_ + spacing_);
    return {x, 0, itemSize_, itemSize_};
}

StoragesGridLayout VariableStoragesGridDelegate::getLayout(double viewportWidth) const
{
    StoragesGridLayout layout(viewportWidth, itemSize, childCount);
    if (onLayout)
        onLayout(layout);
    return layout;
}
