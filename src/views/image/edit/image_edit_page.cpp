#include "views/image/edit/image_edit_page.h"

#include "design/bn_dialog_title_bar.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_cropper.h"
#include "views/image/edit/image_edit_circle_crop_layer_painter.h"
#include "views/image/edit/image_edit_menu_bar.h"
#include "views/image/edit/image_edit_util.h"

#include <QVBoxLayout>

ImageEditPage::ImageEditPage(const ImageEditBean &bean, QWidget *parent)
    : QWidget(parent)
    , util_(new ImageEditUtil(this))
    , cropper_(new ImageCropper)
{
    setFixedSize(kSize);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    util_->loadConfig(bean);

    ImageCropperConfig config;
    config.cropAspectRatio = util_->aspectRatio;
    if (util_->type == ImageEditBean::kCircle)
        config.cropLayerPainter = std::make_shared<ImageEditCircleCropLayerPainter>();
    cropper_->setConfig(config);
    cropper_->setImage(util_->data);

    util_->cropperState = [this] { return cropper_->state(); };
    util_->onFinish = [this](const ImageEditInfo &info) {
        dismissImageEditDialog(QVariant::fromValue(info));
    };
    connect(util_, &ImageEditUtil::cropFailed, this,
            [] { OverlayManager::instance().showToast(DesignTranslation::tr(QStringLiteral("failure_image_deal"))); });

    auto *title = new BNDialogTitleBar(DesignTranslation::tr(QStringLiteral("mine_image_edit")),
                                       [] { dismissImageEditDialog(); });
    menuBar_ = new ImageEditMenuBar({[this] { cropper_->reset(); }, [this] { cropper_->rotateRight(); },
                                      [this] { cropper_->rotateLeft(); }, [this] { util_->cropImage(); }});
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(menuBar_);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    body->addWidget(cropper_, 1);
    column->addLayout(body, 1);
}

void ImageEditPage::installPage()
{
    dialogPages().imageEdit = [](const QVariant &record) -> QWidget * {
        return new ImageEditPage(record.value<ImageEditBean>());
    };
}

QFuture<std::optional<ImageEditInfo>> ImageEditPage::show(const ImageEditBean &bean)
{
    return showImageEditDialog(QVariant::fromValue(bean))
        .then([](const QVariant &answer) -> std::optional<ImageEditInfo> {
            if (!answer.canConvert<ImageEditInfo>())
                return std::nullopt;
            return answer.value<ImageEditInfo>();
        });
}
