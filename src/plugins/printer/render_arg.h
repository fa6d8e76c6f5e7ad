// What the page worker needs to build one printer page: prepared images, their place and the page size.
#pragma once

#include "app/bean/device_bean.h"
#include "app/bean/print_option_bean.h"

#include <QImage>
#include <QList>

#include <optional>

// One label on one printer page.
struct RenderArg {
    std::optional<QImage> image;  // none in two-colour mode
    std::optional<QImage> redImage;
    std::optional<QImage> blackImage;
    // Dots from the page's top-left corner.
    int x = 0;
    int y = 0;
    // Millimetres, after the quarter turns.
    double width = 0;
    double height = 0;
    DeviceBean device;
    PrintDPIBean dpi;
    int copies = 1;
    int threshold = 190;
    bool redBlack = false;
};

// A row of labels side by side on one printer page, left to right.
struct ColumnRenderArg {
    QList<QImage> images;  // empty in two-colour mode
    QList<QImage> redImages;
    QList<QImage> blackImages;
    int count = 0;
    // Millimetres.
    double gap = 0;
    double itemWidth = 0;
    // The whole row as wide as the job's column count, even when this row holds fewer labels.
    double width = 0;
    double height = 0;
    DeviceBean device;
    PrintDPIBean dpi;
    int threshold = 190;
    bool redBlack = false;
};
