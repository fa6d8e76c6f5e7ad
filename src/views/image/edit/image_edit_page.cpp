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

ImageEditPage::ImageEditPage(OverlayManager &overlay, const ImageEditBean &bean, QWidget *parent)
    : QWidget(parent)
    , util_(new ImageEditUtil(this))
    , cropper_(new ImageCropper)
{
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
            [&overlay] { overlay.showToast(DesignTranslation::tr(QStringLiteral("failure_image_deal"))); });

    menuBar_ = new ImageEditMenuBar({[this] { cropper_->reset(); }, [this] { cropper_->rotateRight(); },
                                      [this] { cropper_->rotateLeft(); }, [this] { util_->cropImage(); }});
    QVBoxLayout *column = buildFrame(this, kSize, DesignTranslation::tr("mine_image_edit"),
                                     [] { dismissImageEditDialog(); }, menuBar_);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    body->addWidget(cropper_, 1);
    column->addLayout(body, 1);
}

QVBoxLayout *ImageEditPage::buildFrame(QWidget *dialog, QSize size, const QString &title,
                                       std::function<void()> onClose, QWidget *toolRow)
{
    dialog->setFixedSize(size);
    dialog->setAutoFillBackground(true);
    dialog->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(title, std::move(onClose)));
    column->addWidget(toolRow);
    return column;
}

void ImageEditPage::installPage(OverlayManager &overlay)
{
    dialogPages().imageEdit = [&overlay](const QVariant &record) -> QWidget * {
        return new ImageEditPage(overlay, record.value<ImageEditBean>());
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
