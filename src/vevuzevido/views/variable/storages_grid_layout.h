// The paged layout of the data-row thumbnails: how many fit on a page, the space between them, where each lies.
#pragma once

#include <QRectF>

#include <functional>

class StoragesGridLayout {
public:
    // Thumbnails closer than this lose one place on the page so they don't touch.
    static constexpr double kMinSpacing = 5.0;

    StoragesGridLayout(double viewportWidth, double itemSize, int childCount);

    double viewportWidth() const { return viewportWidth_; }
    double itemSize() const { return itemSize_; }
    int childCount() const { return childCount_; }
    int itemsPerPage() const { return itemsPerPage_; }
    double spacing() const { return spacing_; }
    int pageCount() const { return pageCount_; }

    // The square of item `index` along the whole scroll extent: page x width + spacing / 2 + slot x (side +
    // spacing), at the top.
    QRectF getGeometryForChildIndex(int index) const;

private:
    double viewportWidth_;
    double itemSize_;
    int childCount_;
    int itemsPerPage_;
    double spacing_;
    int pageCount_;
};

// Lays the thumbnails out for a viewport and hands every layout it makes to `onLayout`.
struct VariableStoragesGridDelegate {
    int childCount = 0;
    double itemSize = 0;
    std::function<void(const StoragesGridLayout &)> onLayout = nullptr;

    StoragesGridLayout getLayout(double viewportWidth) const;
};
