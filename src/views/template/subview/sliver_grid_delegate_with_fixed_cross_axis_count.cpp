#include "views/template/subview/sliver_grid_delegate_with_fixed_cross_axis_count.h"

#include <algorithm>

SliverGridRegularTileLayout
SliverGridDelegateWithFixedCrossAxisCount::getLayout(const SliverGridConstraints &constraints) const
{
    const double usable = std::max(0.0, constraints.crossAxisExtent - crossAxisSpacing_ * (crossAxisCount_ - 1));
    const double width = usable / crossAxisCount_;
    const double height = childAspectRatio_ > 0 ? width / childAspectRatio_ : width;
    SliverGridRegularTileLayout layout;
    layout.crossAxisCount = crossAxisCount_;
    // At least one pixel, since the view divides by it before it has a width.
    layout.mainAxisStride = std::max(1.0, height + mainAxisSpacing_);
    layout.crossAxisStride = width + crossAxisSpacing_;
    layout.childMainAxisExtent = height;
    layout.childCrossAxisExtent = width;
    layout.reverseCrossAxis = constraints.crossAxisReversed;
    return layout;
}
