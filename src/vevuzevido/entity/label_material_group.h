// One tab of the material or symbol picker and its cells.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/entity/mv_view_builder.h"

#include <QList>
#include <QString>

#include <functional>

struct LabelMaterialGroupChild {
    MvViewBuilder preview = {};
    // The picture's URL or path.
    QString content = {};
    // networkSvg or network.
    NodeImageType nodeImageType = NodeImageType::network;
    // When set, a tap runs this with the cell's widget instead of choosing the cell.
    std::function<void(QWidget *context)> onTap;
};

struct LabelMaterialGroup {
    MvViewBuilder title = {};
    // Empty until the picker asks the delegate for the tab's children.
    QList<LabelMaterialGroupChild> children = {};
};
