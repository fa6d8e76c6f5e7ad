// The panel of the label's variable values while data rows are loaded: one field per variable that has
// bound nodes on the canvas, typing straight into those nodes.
#pragma once

#include "vevuzevido/views/edit_views/edit_base_view.h"

class VariablesValueView : public EditBaseView<MvBaseAdapter, LabelCanvasNode> {
    Q_OBJECT
public:
    static constexpr int kItemGap = 18;

    explicit VariablesValueView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;
    QMargins padding() const override { return QMargins(24, 0, 24, 18); }

    // The value a variable's field shows: the first bound node's value that is set and is not the new
    // text's placeholder; empty when none is.
    static QString valueOf(const QList<LabelNodePtr> &nodes);
    // Every keystroke: each bound node takes the text, and the canvas repaints; no undo step.
    static void editValue(MivoraController &controller, const QList<LabelNodePtr> &nodes, const QString &text);

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
