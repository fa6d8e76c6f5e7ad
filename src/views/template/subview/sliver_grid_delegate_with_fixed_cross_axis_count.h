// A tile grid with a fixed number of columns that share the width, each tile of one width-to-height ratio.
#pragma once

#include "views/template/subview/sliver_grid_delegate_with_fixed_size.h"

class SliverGridDelegateWithFixedCrossAxisCount {
public:
    SliverGridDelegateWithFixedCrossAxisCount(int crossAxisCount, double mainAxisSpacing, double crossAxisSpacing,
                                              double childAspectRatio)
        : m_crossAxisCount(crossAxisCount < 1 ? 1 : crossAxisCount), m_mainAxisSpacing(mainAxisSpacing),
          m_crossAxisSpacing(crossAxisSpacing), m_childAspectRatio(childAspectRatio)
    {
    }

    int crossAxisCount() const { return m_crossAxisCount; }
    double childAspectRatio() const { return m_childAspectRatio; }
    SliverGridRegularTileLayout getLayout(const SliverGridConstraints &constraints) const;

private:
    int m_crossAxisCount;
    double m_mainAxisSpacing;
    double m_crossAxisSpacing;
    double m_childAspectRatio; // width / height
};
