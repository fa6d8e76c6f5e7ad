// A tile grid with a fixed number of columns that share the width, each tile of one width-to-height ratio.
#pragma once

#include "views/template/subview/sliver_grid_delegate_with_fixed_size.h"

class SliverGridDelegateWithFixedCrossAxisCount {
public:
    SliverGridDelegateWithFixedCrossAxisCount(int crossAxisCount, double mainAxisSpacing, double crossAxisSpacing,
                                              double childAspectRatio)
        : crossAxisCount_(crossAxisCount < 1 ? 1 : crossAxisCount), mainAxisSpacing_(mainAxisSpacing),
          crossAxisSpacing_(crossAxisSpacing), childAspectRatio_(childAspectRatio)
    {
    }

    int crossAxisCount() const { return crossAxisCount_; }
    double childAspectRatio() const { return childAspectRatio_; }
    SliverGridRegularTileLayout getLayout(const SliverGridConstraints &constraints) const;

private:
    int crossAxisCount_;
    double mainAxisSpacing_;
    double crossAxisSpacing_;
    double childAspectRatio_; // width / height
};
