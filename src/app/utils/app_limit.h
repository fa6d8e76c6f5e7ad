// Resolution and corner radius of rendered label images (thumbnails, covers, previews, print images).
#pragma once

#include "app/bean/size_bean.h"

#include <QList>
#include <QSizeF>

class AppLimit {
public:
    // Pixels per millimetre by the label's longer side in millimetres: large labels render coarser.
    static int templateImageRatio(const QSizeF &sizeMm);
    // Corner radius of such an image: the shorter side / 50 * 8.
    static double templateImageRadius(const QSizeF &sizeMm);

    // The common label sizes the PDF page offers, in the order shown; the first is the fallback size.
    static const SizeBean size34;
    static const SizeBean size35;
    static const SizeBean size35_2;
    static const SizeBean size44;
    static const SizeBean size46;
    static QList<SizeBean> vipSizes();

    // The content's size fitted into the box keeping its aspect ratio; an empty content comes back as it is.
    static QSizeF fitMaxSize(const QSizeF &box, const QSizeF &content);
};
