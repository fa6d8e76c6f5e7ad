// The dialog in which the user crops and turns one PDF page and may ask for it, or every page, to be cut
// into a grid of equal pieces.
#pragma once

#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"

#include <QFuture>
#include <QWidget>

#include <memory>
#include <optional>

class EditorCropLineLayerPainter;
class ImageCropper;
class ImageEditPdfMenuBar;
class ImageEditPdfUtil;

class ImageEditPdfPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{900, 580};

    explicit ImageEditPdfPage(const ImageEditBean &bean, QWidget *parent = nullptr);

    // Makes the page the dialog registry's "ImageEditPdf" dialog.
    static void installPage();
    // Opens it through the registry; completes with the answer, or none when the user closes it or clicks
    // beside it.
    static QFuture<std::optional<ImageEditInfo>> show(const ImageEditBean &bean);

    ImageEditPdfUtil *util() const { return util_; }
    ImageEditPdfMenuBar *menuBar() const { return menuBar_; }
    // None while no image is loaded.
    ImageCropper *cropper() const { return cropper_; }
    const EditorCropLineLayerPainter &gridLayer() const { return *gridLayer_; }

private:
    void rebuild();

    ImageEditPdfUtil *util_;
    std::shared_ptr<EditorCropLineLayerPainter> gridLayer_;
    ImageEditPdfMenuBar *menuBar_ = nullptr;
    ImageCropper *cropper_ = nullptr;
};
