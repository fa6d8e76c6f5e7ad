// The adapter of table nodes: a new 3 x 3 table where the user clicks, and the limits the table panel offers.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvTableNode;

class MvTableAdapter : public MvNodeAdapter<MvTableNode> {
public:
    explicit MvTableAdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // Rows and columns.
    static constexpr int maxCount = 10;
    static constexpr int minCount = 1;
    // A column's width or a row's height, canvas points.
    static constexpr double maxCellWH = 200;
    static constexpr double minCellWH = 0;
    static constexpr double maxWordSpacing = 100;
    static constexpr double minWordSpacing = 0;
    static constexpr double maxLineSpacing = 100;
    static constexpr double minLineSpacing = 0;
    static constexpr double minBorderWidth = 0.1;
    static constexpr double maxBorderWidth = 5;

    // The 2:1 box of a new table: the largest that fits half the label's width and half its height.
    static QSizeF defaultSize(const QSizeF &canvasSize);

    // key is ignored.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
