// What the page worker needs to build one printer page: prepared PNG images, their place and the page size.
#pragma once

#include "app/bean/device_bean.h"
#include "app/bean/print_option_bean.h"

#include <QByteArray>
#include <QList>

#include <optional>

// One label on one printer page.
struct RenderArg {
    std::optional<QByteArray> image;  // none in two-colour mode
    std::optional<QByteArray> redImage;
    std::optional<QByteArray> blackImage;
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
    QList<QByteArray> images;  // empty in two-colour mode
    QList<QByteArray> redImages;
    QList<QByteArray> blackImages;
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
