// Where a flyout goes relative to its target, and where a sub-menu goes beside its row.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

enum class FlyoutPlacementMode {
    topLeft,
    topCenter,
    topRight,
    bottomLeft,
    bottomCenter,
    bottomRight,
    left,
    right,
    automatic,
};

// The side the automatic mode tries first.
struct FlyoutAutoConfiguration {
    FlyoutPlacementMode preferredMode = FlyoutPlacementMode::bottomLeft;
};

struct FlyoutPlacementRequest {
    QRectF target;  // in the root's coordinates; a point is an empty rectangle
    QSizeF content; // the flyout's natural size
    QSizeF root;    // the area the flyout lives in (the window)
    FlyoutPlacementMode mode = FlyoutPlacementMode::bottomLeft;
    qreal additionalOffset = 8; // gap between target and flyout
    qreal margin = 8;           // least distance from the root's edges
    bool forceAvailableSpace = false;
    bool shouldConstrainToRootBounds = true;
    std::optional<FlyoutAutoConfiguration> autoModeConfiguration;
};

struct FlyoutPlacementResult {
    QRectF box;
    FlyoutPlacementMode resolved = FlyoutPlacementMode::bottomLeft;
};

class FlyoutPlacement {
public:
    // The automatic mode takes the preferred side, then below, above, right and left: the first on
    // which the flyout fits, else the side with the most room. forceAvailableSpace shrinks the flyout
    // to the room on its side; constraining keeps the box inside the root less the margin.
    static FlyoutPlacementResult place(const FlyoutPlacementRequest &request);

    // Top-left corner of a sub-menu of size sub beside the row rectangle row, in a layer of size
    // layer; menuPadding is the parent menu's left plus right padding.
    static QPointF subMenu(const QSizeF &layer, const QSizeF &sub, const QRectF &row, qreal menuPadding,
                           qreal margin);
};
