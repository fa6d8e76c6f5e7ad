/*
 * Puts the crop area, its grid lines and the tool row together around one controller. The row's
 * turn buttons act on the cropper directly, while counts, switch and Finish go to the controller.
 * The controller calls back through rebuild to refresh the display, and through editorKey to get
 * the crop state.
 */
#include "views/image/edit/pdf/image_edit_pdf_page.h"

#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/editor_crop_line_layer_painter.h"
#include "views/image/edit/image_cropper.h"
#include "views/image/edit/image_edit_page.h"
#include "views/image/edit/pdf/image_edit_pdf_menu_bar.h"
#include "views/image/edit/pdf/image_edit_pdf_util.h"

#include <QVBoxLayout>

ImageEditPdfPage::ImageEditPdfPage(OverlayManager &overlay, const ImageEditBean &bean, QWidget *parent)
    : QWidget(parent)
    , util_(new ImageEditPdfUtil(this))
    , gridLayer_(std::make_shared<EditorCropLineLayerPainter>(0, 0))
{
    // Set before loadConfig, so rebuild may run while the row and the cropper are still null,
    // which is why it checks both. The grid layer already exists by then.
    util_->rebuild = [this] { rebuild(); };
    util_->loadConfig(bean);

    // Wraps a cropper method as a click callback. cropper_ is looked up at the click, because the
    // row is built before the cropper and a page without an image never gets one.
    const auto onCropper = [this](void (ImageCropper::*action)()) {
        return [this, action] {
            if (cropper_)
                (cropper_->*action)();
        };
    };
    menuBar_ = new ImageEditPdfMenuBar(util_->horizontalController, util_->verticalController, util_->useAll,
                                       {onCropper(&ImageCropper::reset), onCropper(&ImageCropper::rotateRight),
                                        onCropper(&ImageCropper::rotateLeft), [this] { util_->updateUI(); },
                                        [this] { util_->onUseAll(); }, [this] { util_->cropImage(); }});
    QVBoxLayout *column = ImageEditPage::buildFrame(this, kSize, DesignTranslation::tr("generic_crop_split"),
                                                    [] { dismissImageEditPdfDialog(); }, menuBar_);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    if (util_->data && !util_->data->isEmpty()) {
        // The page is cut by any shape the user draws, so the area keeps no ratio.
        ImageCropperConfig config;
        // The page keeps a shared pointer to this layer, so rebuild can change the line counts on
        // it without a new config.
        config.cropLayerPainter = gridLayer_;
        cropper_ = new ImageCropper;
        cropper_->setConfig(config);
        cropper_->setImage(*util_->data);
        body->addWidget(cropper_, 1);
    } else {
        body->addStretch(1);
    }
    column->addLayout(body, 1);

    // Asks the cropper for its state at the time of the call; with no cropper the answer is none.
    util_->editorKey = [this]() -> std::optional<ImageCropperState> {
        return cropper_ ? cropper_->state() : std::nullopt;
    };
    util_->onFinish = [](const ImageEditInfo &info) { dismissImageEditPdfDialog(QVariant::fromValue(info)); };
    // The overlay is held by reference, so it must outlive this page.
    connect(util_, &ImageEditPdfUtil::cropFailed, this,
            [&overlay] { overlay.showToast(DesignTranslation::tr(QStringLiteral("failure_image_deal"))); });
}

void ImageEditPdfPage::rebuild()
{
    // The lines are updated before the cropper is asked to repaint, so the new grid shows at once.
    gridLayer_->horizontalLines = util_->horizontalLines();
    gridLayer_->verticalLines = util_->verticalLines();
    if (menuBar_)
        menuBar_->setUseAll(util_->useAll);
    if (cropper_)
        cropper_->update();
}

void ImageEditPdfPage::installPage(OverlayManager &overlay)
{
    // The registry keeps this reference for dialogs opened later, so the overlay must live as long
    // as the factory can be called.
    dialogPages().imageEditPdf = [&overlay](const QVariant &record) -> QWidget * {
        return new ImageEditPdfPage(overlay, record.value<ImageEditBean>());
    };
}
