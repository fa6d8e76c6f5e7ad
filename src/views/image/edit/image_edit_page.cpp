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
    , m_util(new ImageEditUtil(this))
    , m_cropper(new ImageCropper)
{
    setFixedSize(kSize);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    m_util->loadConfig(bean);

    ImageCropperConfig config;
    config.cropAspectRatio = m_util->aspectRatio;
    if (m_util->type == ImageEditBean::kCircle)
        config.cropLayerPainter = std::make_shared<ImageEditCircleCropLayerPainter>();
    m_cropper->setConfig(config);
    m_cropper->setImage(m_util->data);

    m_util->cropperState = [this] { return m_cropper->state(); };
    m_util->onFinish = [this](const ImageEditInfo &info) {
        dismissImageEditDialog(QVariant::fromValue(info));
    };
    connect(m_util, &ImageEditUtil::cropFailed, this,
            [] { OverlayManager::instance().showToast(DesignTranslation::tr(QStringLiteral("failure_image_deal"))); });

    auto *title = new BNDialogTitleBar(DesignTranslation::tr(QStringLiteral("mine_image_edit")),
                                       [] { dismissImageEditDialog(); });
    m_menuBar = new ImageEditMenuBar({[this] { m_cropper->reset(); }, [this] { m_cropper->rotateRight(); },
                                      [this] { m_cropper->rotateLeft(); }, [this] { m_util->cropImage(); }});
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(m_menuBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    body->addWidget(m_cropper, 1);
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
