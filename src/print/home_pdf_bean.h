// Records of a PDF print job: the open file, one page or cut label with every image variant and the flags
// saying which are out of date, the hand-over to the preview, and the arguments of the page operations.
#pragma once

#include "app/bean/home_pdf_setting_bean.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

class HomePdfBean {
public:
    HomePdfBean copyNew() const { return *this; }

    QString name;
    std::optional<QByteArray> fileData;
};

class HomePdfDetailBean {
public:
    HomePdfDetailBean() = default;
    // A fresh page shows its one image everywhere and has every variant out of date.
    explicit HomePdfDetailBean(const QByteArray &image);

    HomePdfDetailBean copyNew() const { return *this; }

    QByteArray editData;
    QByteArray dealData;
    std::optional<QByteArray> printData;
    bool needDeal = true;
    bool needPrint = true;
    QByteArray previewData;
    bool needPreview = true;
    QByteArray showData;
    bool needShow = true;
    std::optional<QByteArray> blackData;
    std::optional<QByteArray> grayData;
    std::optional<QByteArray> cropWhiteData;
    std::optional<QByteArray> waterMixData;
};

class HomePdfPreviewBean {
public:
    HomePdfBean file;
    HomePdfSettingBean setting;
    QList<HomePdfDetailBean> images;
};

struct PdfImageArg {
    QByteArray data;
    int horizontalLines = 0;
    int verticalLines = 0;
};

struct PdfImageCropArg {
    QByteArray data;
    QRectF cropRect;
    bool needCrop = false;
    bool needRotate = false;
    double rotateAngle = 0;
};

struct PdfImageAiSplitArg {
    std::optional<QByteArray> data;
    double spaceX = 0;
    double spaceY = 0;
    bool useAll = false;
};

// What the automatic split found: the image's size, the pieces' rectangles in its pixels, the image itself.
struct PdfImageUtilSquareArg {
    double width = 0;
    double height = 0;
    QList<QRect> rects;
    QImage image;
};

struct PdfImageUtilBean {
    QByteArray pageData;
    std::optional<QByteArray> markData;
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int markX = 0;
    int markY = 0;
    int markWidth = 0;
    int markHeight = 0;
};
