// A read-only view of one label as its editor controller holds it: fitted and centred, current variable
// values shown, no handles, selection frames, panning or zooming.
#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class MivoraController;

class LabelVariableCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr double kDefaultBackgroundRadius = 8.0;

    // The controller belongs to the caller and must outlive the view's use of it.
    explicit LabelVariableCanvas(MivoraController *controller, double backgroundRadius = kDefaultBackgroundRadius,
                                 QMarginsF padding = {}, QWidget *parent = nullptr);
    ~LabelVariableCanvas() override;

    MivoraController *controller() const { return controller_; }
    // Maps the label's canvas points into the view.
    const QTransform &transform() const { return transform_; }

    // The label of `labelSize` points fitted whole and centred in `viewSize` less the padding.
    static QTransform canvasAlign(const QSizeF &viewSize, const QSizeF &labelSize, const QMarginsF &padding);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Aligns again when the view or the label changed size since the last alignment.
    void alignIfNeeded();

    QPointer<MivoraController> controller_;
    double backgroundRadius_;
    QMarginsF padding_;
    QTransform transform_;
    QSizeF alignedViewSize_;
    QSizeF alignedLabelSize_;
};
