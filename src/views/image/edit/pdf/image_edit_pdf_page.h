// The dialog in which the user crops and turns one PDF page and may ask for it, or every page, to be cut
// into a grid of equal pieces.
#pragma once

#include "views/image/edit/image_edit_bean.h"

#include <QWidget>

#include <memory>

class EditorCropLineLayerPainter;
class ImageCropper;
class ImageEditPdfMenuBar;
class ImageEditPdfUtil;

class OverlayManager;

class ImageEditPdfPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{900, 580};

    // A crop that fails is said as a toast on overlay.
    ImageEditPdfPage(OverlayManager &overlay, const ImageEditBean &bean, QWidget *parent = nullptr);

    // Makes the page the dialog registry's "ImageEditPdf" dialog, which answers an ImageEditInfo on Finish.
    static void installPage(OverlayManager &overlay);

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
