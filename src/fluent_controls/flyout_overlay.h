// The full-window barrier a flyout lives in: places the content, holds its sub-menu layer and closes on
// a click outside or Esc.
#pragma once

#include "fluent_controls/flyout_placement.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

struct FlyoutOptions {
    FlyoutPlacementMode placementMode = FlyoutPlacementMode::bottomLeft;
    std::optional<QPoint> position; // a global point the flyout is anchored at instead of the target
    qreal additionalOffset = 8;
    qreal margin = 8;
    QColor barrierColor = Qt::transparent;
    bool forceAvailableSpace = false;
    bool shouldConstrainToRootBounds = true;
    std::optional<FlyoutAutoConfiguration> autoModeConfiguration;
    bool barrierDismissible = true;
    bool dismissWithEsc = true;
    bool dismissOnPointerMoveAway = false;
    // Runs once the content is placed, to animate its arrival.
    std::function<void(QWidget *content, FlyoutPlacementMode resolved)> transition;
};

class FlyoutOverlay : public QWidget {
    Q_OBJECT
public:
    FlyoutOverlay(QWidget *window, FlyoutOptions options);
    ~FlyoutOverlay() override;

    // The overlay a widget of a flyout lives in, or none.
    static FlyoutOverlay *of(const QWidget *widget);

    const FlyoutOptions &options() const { return m_options; }
    qreal margin() const { return m_options.margin; }

    // Places the content against the target rectangle (overlay coordinates) or the options' position.
    void setContent(QWidget *content, const QRectF &target);
    QWidget *content() const { return m_content; }
    FlyoutPlacementMode resolvedPlacement() const { return m_resolved; }
    // The content's size once it is laid out.
    QSize measuredSize() const;

    // The menu layer: widgets shown above the content (sub-menus), registered under a key.
    void addLayer(const void *key, QWidget *widget);
    void removeLayer(const void *key);
    QWidget *layer(const void *key) const;

    // Removes the flyout with everything in its layer; the first value given wins.
    void close(const QVariant &value = {});
    bool isClosing() const { return m_closing; }

signals:
    void closed(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onFlyout(const QPoint &pos) const;

    FlyoutOptions m_options;
    QPointer<QWidget> m_content;
    FlyoutPlacementMode m_resolved = FlyoutPlacementMode::bottomLeft;
    QMap<const void *, QPointer<QWidget>> m_layers;
    bool m_closing = false;
};
