#include "vevuzevido/views/tabs/vevuzevido.h"

#include "fluent_controls/custom_flyout_target_builder.h"
#include "ostrel/lv_image.h"
#include "ostrel_view/label_canvas.h"
#include "ostrel_view/label_canvas_frame_builders.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/label_canvas_mous_right_items.h"
#include "vevuzevido/views/label_mouse_cursors.h"
#include "vevuzevido/views/mivora_inherited_widget.h"
#include "vevuzevido/views/tabs/bottom_info_bar.h"
#include "vevuzevido/views/tabs/canvas_zoom_bar.h"
#include "vevuzevido/views/tabs/edit_tool_bar.h"
#include "vevuzevido/views/tabs/new_node_bar.h"
#include "vevuzevido/views/tabs/right_edit_view.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "vevuzevido/views/variable/variable_storages_bar.h"

#include <QVariantAnimation>

namespace vevuzevido_detail {
constexpr qreal kCanvasMenuMinWidth = 150;
} // namespace vevuzevido_detail

// The editor body inside the scope: places the pieces whenever its size changes.
class VevuzeVido::Body : public QWidget {
public:
    Body(VevuzeVido *frame, QWidget *parent) : QWidget(parent), frame_(frame) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        frame_->finishSlide();
        frame_->place(frame_->target());
    }

private:
    VevuzeVido *frame_;
};

VevuzeVido::VevuzeVido(std::shared_ptr<MivoraHost> host, MivoraController *controller, bool isLinkDataSource,
                       bool showUploadTemplate, QWidget *parent)
    : QWidget(parent),
      config_(std::make_shared<MivoraConfig>(std::move(host))),
      controller_(controller),
      isLinkDataSource_(isLinkDataSource),
      showUploadTemplate_(showUploadTemplate),
      slide_(new QVariantAnimation(this))
{
    controller->config = config_;
    // The pointer's pictures are drawn for the editor that shows them, not for every controller (a print
    // or an import makes one without a canvas).
    LabelMouseCursors::instance();
    slide_->setDuration(VevuzeVidoLayout::kSlideMs);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        place(VevuzeVidoLayout::interpolate(slideFrom_, target(), t.toDouble()));
    });
    connect(slide_, &QVariantAnimation::finished, this, [this] { place(target()); });

    editor_ = new MivoraInheritedWidget(
        [this, controller](QWidget *scope) {
            body_ = new Body(this, scope);
            controller->bodyContext = body_;
            topBar_ = new TopTabsView(body_, isLinkDataSource_);
            toolBar_ = new EditToolBar(body_);
            newNodeBar_ = new NewNodeBar(body_);
            rightPanel_ = new RightEditView(body_);
            canvas_ = new LabelCanvas(
                controller, LabelCanvasFrameBuilders::backgroundBuilder([this] { return backgroundPicture(); }),
                LabelCanvasFrameBuilders::nodeDecoration(), [controller](Qt::Orientation, int n) {
                    return LabelCanvasFrameBuilders::rulerLabel(n, controller->unit.type == MvUnitType::inch);
                });
            canvasArea_ = LabelCanvasMousRightItems::createFlyoutTarget(*controller, canvas_, body_);
            BoxConstraints menu;
            menu.minWidth = vevuzevido_detail::kCanvasMenuMinWidth;
            canvasArea_->setMenuConstraints(menu);
            zoomBar_ = new CanvasZoomBar(controller, showVariableStorages_, showUploadTemplate_,
                                         [this](bool show) { setShowVariableStorages(show); }, body_);
            // A chip or button that comes or goes changes the zoom bar's width, and so its place.
            connect(zoomBar_, &CanvasZoomBar::rebuilt, this, [this] {
                if (slide_->state() != QAbstractAnimation::Running)
                    place(target());
            });
            // Captions of another language may widen the new-element bar, and so move what stands beside it.
            connect(newNodeBar_, &NewNodeBar::captionsChanged, this, [this] {
                if (slide_->state() != QAbstractAnimation::Running)
                    place(target());
            });
            bottomBar_ = new BottomInfoBar(body_);
            // A click on a bar's button would otherwise hand the keyboard to the tab view around the editor,
            // and the canvas's shortcuts (Ctrl+Z right after Rotate) would reach nothing. The bars pass the
            // keyboard on to the canvas instead; their own boxes and lists still take it when clicked.
            for (QWidget *bar : {static_cast<QWidget *>(topBar_), static_cast<QWidget *>(toolBar_),
                                 static_cast<QWidget *>(newNodeBar_), static_cast<QWidget *>(zoomBar_)}) {
                bar->setFocusPolicy(Qt::ClickFocus);
                bar->setFocusProxy(canvas_);
            }
            return body_;
        },
        config_, controller, this);
    connect(controller, &MivoraController::changed, this, &VevuzeVido::controllerChanged);
    hadDataRows_ = hasDataRows();
    relayout();
}

VevuzeVido::~VevuzeVido()
{
    slide_->stop();
}

VariableStoragesBar *VevuzeVido::dataRowBar() const
{
    return dataRowBar_;
}

bool VevuzeVido::hasDataRows() const
{
    return controller_ && !controller_->variableStorages.isEmpty();
}

VevuzeVidoLayout VevuzeVido::target() const
{
    return VevuzeVidoLayout::compute(body_->size(), hasDataRows(), showVariableStorages_, zoomBar_->sizeHint(),
                                     newNodeBar_->barWidth());
}

void VevuzeVido::place(const VevuzeVidoLayout &layout)
{
    current_ = layout;
    topBar_->setGeometry(layout.topBar);
    toolBar_->setGeometry(layout.toolBar);
    newNodeBar_->setGeometry(layout.newNodeBar);
    rightPanel_->setGeometry(layout.rightPanel);
    canvasArea_->setGeometry(layout.canvas);
    if (dataRowBar_ && layout.dataRowBar)
        dataRowBar_->setGeometry(*layout.dataRowBar);
    zoomBar_->setGeometry(layout.zoomBar);
    bottomBar_->setGeometry(layout.bottomBar);
}

void VevuzeVido::relayout()
{
    finishSlide();
    hadDataRows_ = hasDataRows();
    if (hadDataRows_ && !dataRowBar_) {
        dataRowBar_ = new VariableStoragesBar(controller_, body_);
        dataRowBar_->stackUnder(zoomBar_);
        dataRowBar_->show();
    } else if (!hadDataRows_ && dataRowBar_) {
        dataRowBar_->hide();
        dataRowBar_->deleteLater();
        dataRowBar_ = nullptr;
    }
    zoomBar_->rebuild();
    place(target());
}

void VevuzeVido::controllerChanged()
{
    // Data rows imported or removed change the frame itself, not only what the bars show.
    if (hasDataRows() != hadDataRows_)
        relayout();
}

void VevuzeVido::setShowVariableStorages(bool show)
{
    if (show == showVariableStorages_)
        return;
    finishSlide();
    slideFrom_ = current_;
    showVariableStorages_ = show;
    zoomBar_->setShowVariableStorages(show);
    slide_->start();
}

void VevuzeVido::finishSlide()
{
    if (slide_->state() == QAbstractAnimation::Running) {
        slide_->stop();
        place(target());
    }
}

double VevuzeVido::sheetRadius() const
{
    return LabelCanvasFrameBuilders::kCornerRadiusPixels / controller_->getScale();
}

QImage VevuzeVido::backgroundPicture()
{
    const std::shared_ptr<LvImage> image = controller_ ? controller_->backgroundImage : nullptr;
    if (!image) {
        pictureSource_.reset();
        picture_ = QImage();
        return picture_;
    }
    if (pictureSource_.lock() != image) {
        pictureSource_ = image;
        picture_ = QImage();
        const std::weak_ptr<LvImage> wanted = image;
        LvImageExtension::toUIImage(image).then(this, [this, wanted](const QImage &picture) {
            // A picture replaced while it loaded is not shown.
            if (pictureSource_.lock() != wanted.lock())
                return;
            picture_ = picture;
            if (canvas_)
                canvas_->update();
        });
    }
    return picture_;
}

void VevuzeVido::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    editor_->setGeometry(rect());
}
