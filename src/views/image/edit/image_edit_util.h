// Controller of the image crop dialog: what it was asked to edit and the one build of its answer at a time.
#pragma once

#include "views/image/edit/crop_editor_helper.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"

#include <QObject>

#include <functional>
#include <optional>

class ImageEditUtil : public QObject {
    Q_OBJECT
public:
    explicit ImageEditUtil(QObject *parent = nullptr);

    void loadConfig(const ImageEditBean &bean);
    // Builds the answer from the cropper off the UI thread and hands it to onFinish; ignored while a build runs.
    void cropImage();
    bool isBusy() const { return busy_; }

    // How the controller reaches the cropper's state; none while the cropper shows no image.
    std::function<std::optional<ImageCropperState>()> cropperState;
    // Closes the dialog with its answer.
    std::function<void(const ImageEditInfo &)> onFinish;

    int type = ImageEditBean::kRectangle;
    std::optional<double> aspectRatio;
    QByteArray data;

signals:
    // The image could not be cut; the dialog stays open and Finish can be pressed again.
    void cropFailed();

private:
    bool busy_ = false;
};
