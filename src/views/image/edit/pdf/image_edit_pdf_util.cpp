/*
 * Holds the inputs of the PDF crop dialog and leaves the cutting to crop_. The dialog's edits
 * change useAll and the two text controllers, and cropImage writes those values into the finished
 * cut before onFinish receives it.
 */
#include "views/image/edit/pdf/image_edit_pdf_util.h"

#include "app/net/net_string_null_extension.h"
#include "design/bn_text_controller.h"

ImageEditPdfUtil::ImageEditPdfUtil(QObject *parent)
    : QObject(parent)
    , horizontalController(new BNTextController(QStringLiteral("0"), this))
    , verticalController(new BNTextController(QStringLiteral("0"), this))
{
    connect(&crop_, &ImageEditUtil::cropFailed, this, &ImageEditPdfUtil::cropFailed);
}

void ImageEditPdfUtil::loadConfig(const ImageEditBean &bean)
{
    data = bean.data;
    crop_.loadConfig(bean);
}

void ImageEditPdfUtil::onUseAll()
{
    useAll = !useAll;
    updateUI();
}

void ImageEditPdfUtil::updateUI()
{
    if (rebuild)
        rebuild();
}

int ImageEditPdfUtil::horizontalLines() const
{
    return int(NetStringNullExtension::toInt(horizontalController->text()));
}

int ImageEditPdfUtil::verticalLines() const
{
    return int(NetStringNullExtension::toInt(verticalController->text()));
}

void ImageEditPdfUtil::cropImage()
{
    if (crop_.isBusy())
        return;
    crop_.cropperState = editorKey;
    // The counts and useAll are captured by value when the cut starts, so edits made while it runs
    // don't reach this answer.
    crop_.onFinish = [this, horizontal = horizontalLines(), vertical = verticalLines(),
                      all = useAll](ImageEditInfo info) {
        info.horizontalLines = horizontal;
        info.verticalLines = vertical;
        info.applyToAll = all;
        if (onFinish)
            onFinish(info);
    };
    crop_.cropImage();
}
