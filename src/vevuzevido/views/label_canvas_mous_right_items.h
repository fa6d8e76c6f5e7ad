// The canvas right-click menu: general entries on an empty selection, selection entries otherwise,
// with the alignment and layer sub-menus.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"

#include <QPoint>

class CustomFlyoutTargetBuilder;
class MivoraController;
class QWidget;

class LabelCanvasMousRightItems {
public:
    static constexpr QRgb kTextColor = 0xFF202020;
    static constexpr QRgb kDisabledTextColor = 0xFFD4D4D4;
    static constexpr int kTextPixelSize = 12;
    static constexpr int kIconSize = 16;

    // Built when the menu opens: the enabled states and the lock text follow the selection and the
    // clipboard of that moment.
    static FluentMenuRows generalMenuItems(MivoraController &controller);
    static FluentMenuRows hasSelectionNodeItems(MivoraController &controller);
    static FluentMenuRows alignItems(MivoraController &controller);
    static FluentMenuRows layerItems(MivoraController &controller);

    // Opens the menu at a global point from the canvas's flyout target; nothing when the target is not
    // on screen.
    static void show(MivoraController &controller, QPoint globalPosition);

    // The canvas's flyout target: wraps the canvas view and carries the controller's flyout target key.
    static CustomFlyoutTargetBuilder *createFlyoutTarget(MivoraController &controller, QWidget *canvas,
                                                         QWidget *parent = nullptr);

    // A 16 by 16 menu icon by its asset name; our own drawing when the asset is not compiled in.
    static QIcon icon(const QString &name);
};
