// The property panel of lines: angle and length, style and thickness, colour.
#pragma once

#include "vevuzevido/entity/mv_line_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_line_node.h"

class LineView : public EditBaseView<MvLineAdapter, MvLineNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;

    explicit LineView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;
    // The last line's smallest box in the display unit; one millimetre each way without a line.
    QSizeF minSize() const;
    // Unbounded while a line is selected, else the label size, in the display unit.
    QSizeF maxSize() const;

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
