#include "views/image/edit/image_edit_util.h"

#include <QtConcurrent/QtConcurrent>

ImageEditUtil::ImageEditUtil(QObject *parent)
    : QObject(parent)
{
}

void ImageEditUtil::loadConfig(const ImageEditBean &bean)
{
    type = bean.type;
    aspectRatio = bean.aspectRatio;
    data = bean.data;
}

void ImageEditUtil::cropImage()
{
    if (busy_)
        return;
    const auto state = cropperState ? cropperState() : std::nullopt;
    if (!state) {
        emit cropFailed();
        return;
    }
    busy_ = true;
    QtConcurrent::run([state = *state] { return CropEditorHelper::cropImageFromEditor(state); })
        .then(this, [this](std::optional<ImageEditInfo> info) {
            busy_ = false;
            if (!info) {
                emit cropFailed();
                return;
            }
            if (onFinish)
                onFinish(*info);
        });
}
