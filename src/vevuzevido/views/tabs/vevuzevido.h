// The frame of one open label: top bar, tool bar, new-element bar, right-hand panel, canvas, data-row
// bar, floating zoom bar and bottom bar around the tab's controller.
#pragma once

#include "vevuzevido/views/tabs/vevuzevido_layout.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class BottomInfoBar;
class CanvasZoomBar;
class CustomFlyoutTargetBuilder;
class EditToolBar;
class LabelCanvas;
class LvImage;
class MivoraConfig;
class MivoraController;
class MivoraHost;
class MivoraInheritedWidget;
class NewNodeBar;
class QVariantAnimation;
class RightEditView;
class TopTabsView;
class VariableStoragesBar;

class VevuzeVido : public QWidget {
    Q_OBJECT
public:
    // Installs the frame's configuration (made around the host; none is the do-nothing default) into the
    // controller, once.
    VevuzeVido(std::shared_ptr<MivoraHost> host, MivoraController *controller, bool isLinkDataSource,
               bool showUploadTemplate, QWidget *parent = nullptr);
    ~VevuzeVido() override;

    const std::shared_ptr<MivoraConfig> &config() const { return config_; }
    MivoraController *controller() const { return controller_; }
    bool isLinkDataSource() const { return isLinkDataSource_; }
    bool showUploadTemplate() const { return showUploadTemplate_; }

    // Whether the data-row bar is shown while the label has data rows; changing it slides the canvas's
    // bottom edge, the bar and the zoom bar.
    bool showVariableStorages() const { return showVariableStorages_; }
    void setShowVariableStorages(bool show);
    // Ends a running slide at once.
    void finishSlide();

    // Lays the frame out again, as the host does after data rows were imported or removed.
    void relayout();
    // What the pieces are placed by now (part way while sliding).
    const VevuzeVidoLayout &currentLayout() const { return current_; }

    TopTabsView *topBar() const { return topBar_; }
    EditToolBar *toolBar() const { return toolBar_; }
    NewNodeBar *newNodeBar() const { return newNodeBar_; }
    RightEditView *rightPanel() const { return rightPanel_; }
    CustomFlyoutTargetBuilder *canvasArea() const { return canvasArea_; }
    LabelCanvas *canvas() const { return canvas_; }
    VariableStoragesBar *dataRowBar() const;
    CanvasZoomBar *zoomBar() const { return zoomBar_; }
    BottomInfoBar *bottomBar() const { return bottomBar_; }

    // The corner radius of the sheet in canvas points at the canvas's current zoom.
    double sheetRadius() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Body;

    bool hasDataRows() const;
    VevuzeVidoLayout target() const;
    void place(const VevuzeVidoLayout &layout);
    void controllerChanged();
    // The decoded background picture of the controller; loads it when the picture changed.
    QImage backgroundPicture();

    std::shared_ptr<MivoraConfig> config_;
    QPointer<MivoraController> controller_;
    bool isLinkDataSource_;
    bool showUploadTemplate_;
    bool showVariableStorages_ = true;
    bool hadDataRows_ = false;

    MivoraInheritedWidget *editor_ = nullptr;
    QWidget *body_ = nullptr;
    TopTabsView *topBar_ = nullptr;
    EditToolBar *toolBar_ = nullptr;
    NewNodeBar *newNodeBar_ = nullptr;
    RightEditView *rightPanel_ = nullptr;
    CustomFlyoutTargetBuilder *canvasArea_ = nullptr;
    LabelCanvas *canvas_ = nullptr;
    QPointer<VariableStoragesBar> dataRowBar_;
    CanvasZoomBar *zoomBar_ = nullptr;
    BottomInfoBar *bottomBar_ = nullptr;

    VevuzeVidoLayout current_;
    VevuzeVidoLayout slideFrom_;
    QVariantAnimation *slide_ = nullptr;

    std::weak_ptr<LvImage> pictureSource_;
    QImage picture_;
    bool pictureLoading_ = false;
};
