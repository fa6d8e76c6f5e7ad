#include "views/template/subview/sliver_grid_delegate_with_fixed_size.h"

#include <cmath>

SliverGridRegularTileLayout SliverGridDelegateWithFixedSize::getLayout(const SliverGridConstraints &constraints) const
{
    const double stride = kTileWidth + kGap;
    // Truncated toward zero, so every width below two tiles and a gap keeps one column.
    const int columns = int(std::trunc((constraints.crossAxisExtent - kTileWidth) / stride)) + 1;
    SliverGridRegularTileLayout layout;
    layout.crossAxisCount = columns < 1 ? 1 : columns;
    layout.mainAxisStride = tileHeight_ + kGap;
    layout.crossAxisStride = stride;
    layout.childMainAxisExtent = tileHeight_;
    layout.childCrossAxisExtent = kTileWidth;
    layout.reverseCrossAxis = constraints.crossAxisReversed;
    return layout;
}

double SliverGridRegularTileLayout::xOf(int index, double width) const
{
    const double x = (index % crossAxisCount) * crossAxisStride;
    return reverseCrossAxis ? width - x - childCrossAxisExtent : x;
}

double SliverGridRegularTileLayout::yOf(int index) const
{
    return (index / crossAxisCount) * mainAxisStride;
}

int SliverGridRegularTileLayout::rowCount(int itemCount) const
{
    return (itemCount + crossAxisCount - 1) / crossAxisCount;
}
