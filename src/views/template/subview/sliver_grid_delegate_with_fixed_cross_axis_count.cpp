#include "views/template/subview/sliver_grid_delegate_with_fixed_cross_axis_count.h"

#include <algorithm>

SliverGridRegularTileLayout
SliverGridDelegateWithFixedCrossAxisCount::getLayout(const SliverGridConstraints &constraints) const
{
    const double usable = std::max(0.0, constraints.crossAxisExtent - m_crossAxisSpacing * (m_crossAxisCount - 1));
    const double width = usable / m_crossAxisCount;
    const double height = m_childAspectRatio > 0 ? width / m_childAspectRatio : width;
    SliverGridRegularTileLayout layout;
    layout.crossAxisCount = m_crossAxisCount;
    // At least one pixel, since the view divides by it before it has a width.
    layout.mainAxisStride = std::max(1.0, height + m_mainAxisSpacing);
    layout.crossAxisStride = width + m_crossAxisSpacing;
    layout.childMainAxisExtent = height;
    layout.childCrossAxisExtent = width;
    layout.reverseCrossAxis = constraints.crossAxisReversed;
    return layout;
}
