// Controller of the PDF page crop and grid-split dialog: the image, the two line counts, the apply-to-all
// choice and the one build of its answer at a time.
#pragma once

#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"
#include "views/image/edit/image_edit_util.h"

#include <QObject>

#include <functional>
#include <optional>

class BNTextController;

class ImageEditPdfUtil : public QObject {
    Q_OBJECT
public:
    explicit ImageEditPdfUtil(QObject *parent = nullptr);

    void loadConfig(const ImageEditBean &bean);
    void onUseAll();
    void updateUI();
    // Builds the answer off the UI thread with the counts and choice as they are now; ignored while one runs.
    void cropImage();
    bool cropping() const { return crop_.isBusy(); }

    // The counts as whole numbers, the way the grid overlay and the answer read them.
    int horizontalLines() const;
    int verticalLines() const;

    // How the controller reaches the cropper's state; none while the cropper shows no image.
    std::function<std::optional<ImageCropperState>()> editorKey;
    // Closes the dialog with its answer.
    std::function<void(const ImageEditInfo &)> onFinish;
    std::function<void()> rebuild;

    BNTextController *horizontalController;
    BNTextController *verticalController;
    std::optional<QByteArray> data;
    bool useAll = false;

signals:
    // The image could not be cut; the dialog stays open and Finish can be pressed again.
    void cropFailed();

private:
    ImageEditUtil crop_;
};
