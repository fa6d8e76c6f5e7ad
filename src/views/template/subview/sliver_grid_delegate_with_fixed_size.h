// The fixed-size tile grid of the template lists: tiles 158 wide in as many columns as the width allows.
#pragma once

struct SliverGridConstraints {
    double crossAxisExtent = 0; // usable width after the grid's margins
    bool crossAxisReversed = false; // the cross axis runs toward the left (right-to-left reading)
};

struct SliverGridRegularTileLayout {
    int crossAxisCount = 1;
    double mainAxisStride = 0;
    double crossAxisStride = 0;
    double childMainAxisExtent = 0;
    double childCrossAxisExtent = 0;
    bool reverseCrossAxis = false;

    // The top-left corner of a tile, from the start of the grid's area of the given width.
    double xOf(int index, double width) const;
    double yOf(int index) const;
    int rowCount(int itemCount) const;
};

class SliverGridDelegateWithFixedSize {
public:
    static constexpr double kTileWidth = 158;
    static constexpr double kGap = 10;

    explicit SliverGridDelegateWithFixedSize(double tileHeight) : tileHeight_(tileHeight) {}

    double tileHeight() const { return tileHeight_; }
    SliverGridRegularTileLayout getLayout(const SliverGridConstraints &constraints) const;

private:
    double tileHeight_;
};
