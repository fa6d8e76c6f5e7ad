#include "views/image/edit/image_edit_util.h"

#include "async/handed_back.h"

#include <QFutureWatcher>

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
    // A crop that is done before its answer is hooked up would answer inside this call and clear the busy
    // mark before a second press could see it; the watcher always answers from the event loop.
    auto *watcher = new QFutureWatcher<std::optional<ImageEditInfo>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        busy_ = false;
        const std::optional<ImageEditInfo> info = watcher->result();
        if (!info) {
            emit cropFailed();
            return;
        }
        if (onFinish)
            onFinish(*info);
    });
    watcher->setFuture(runHandedBack([state = *state] { return CropEditorHelper::cropImageFromEditor(state); }));
}
