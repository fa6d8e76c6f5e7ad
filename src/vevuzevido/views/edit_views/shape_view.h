// The property panel of shapes: corner radius (rectangles and squares) and fill, outline style and
// thickness, colour.
#pragma once

#include "vevuzevido/entity/mv_shape_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_shape_node.h"

class ShapeView : public EditBaseView<MvShapeAdapter, MvShapeNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;

    explicit ShapeView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
