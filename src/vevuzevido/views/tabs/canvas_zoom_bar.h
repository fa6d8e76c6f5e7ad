// The zoom bar floating over the canvas's lower right corner: upload button, data-row page chip and the
// zoom box (zoom out, percentage, zoom in, fit).
#pragma once

#include "canvas/change_notifier.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class LabelButton;
class MivoraController;
class QHBoxLayout;
class QLabel;

class CanvasZoomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 36;
    static constexpr int kBoxGap = 8;
    static constexpr int kZoomBoxWidth = 168;
    static constexpr double kZoomOutFactor = 0.9;
    static constexpr double kZoomInFactor = 1.1;

    CanvasZoomBar(MivoraController *controller, bool showVariableStorages, bool showUploadTemplate,
                  std::function<void(bool)> onShowVariableStorages, QWidget *parent = nullptr);
    ~CanvasZoomBar() override;

    // "110%": the view's scale against the scale at which the label fits.
    static QString scaleText(MivoraController &controller);

    void setShowVariableStorages(bool show);
    // Builds the content again from the controller.
    void rebuild();

    QString percentageText() const;
    LabelButton *zoomOutButton() const { return zoomOut_; }
    LabelButton *zoomInButton() const { return zoomIn_; }
    LabelButton *fitButton() const { return fit_; }
    // None while the label has no data rows or the bar's page is unknown.
    LabelButton *pageChip() const { return chip_; }
    LabelButton *uploadButton() const { return upload_; }

signals:
    // The content was built again and may have another size.
    void rebuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *zoomBox();
    LabelButton *zoomButton(const QString &image, const QString &tooltip, std::function<void()> press);

    QPointer<MivoraController> controller_;
    bool showVariableStorages_;
    bool showUploadTemplate_;
    std::function<void(bool)> onShowVariableStorages_;
    ChangeNotifier::ListenerId pageListener_ = 0;
    QPointer<QWidget> window_;
    bool rebuildQueued_ = false;

    QHBoxLayout *row_;
    QLabel *percentage_ = nullptr;
    LabelButton *zoomOut_ = nullptr;
    LabelButton *zoomIn_ = nullptr;
    LabelButton *fit_ = nullptr;
    LabelButton *chip_ = nullptr;
    LabelButton *upload_ = nullptr;
};
