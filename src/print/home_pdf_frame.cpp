#include "print/home_pdf_frame.h"

#include "app/utils/app_limit.h"

double HomePdfFrame::contentHeight(double windowHeight)
{
    return windowHeight / 1.7;
}

double HomePdfFrame::contentWidth(double homeCenterWidth)
{
    return homeCenterWidth - 280 - margin - 15;
}

double HomePdfFrame::contentHeaderWidth(double homeCenterWidth)
{
    return contentWidth(homeCenterWidth) - 20;
}

double HomePdfFrame::contentHeaderHeight(double windowHeight)
{
    return contentHeight(windowHeight) - 40 - 72;
}

QSizeF HomePdfFrame::maxSize(double windowHeight, double homeCenterWidth)
{
    return {contentHeaderWidth(homeCenterWidth), contentHeaderHeight(windowHeight)};
}

QSizeF HomePdfFrame::fitMaxSize(double windowHeight, double homeCenterWidth, double height, double width)
{
    return AppLimit::fitMaxSize(maxSize(windowHeight, homeCenterWidth), QSizeF(width, height));
}

QPointF HomePdfFrame::getWaterMaskOffset(double windowHeight, double homeCenterWidth, const QSizeF &markSize,
                                         double height, double width)
{
    const QSizeF frame = fitMaxSize(windowHeight, homeCenterWidth, height, width);
    return {(frame.width() - markSize.width()) / 2 + 10, (frame.height() - markSize.height()) / 2 + 10};
}
