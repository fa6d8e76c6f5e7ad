// The property panel of text nodes: content source, content field and the text style section.
#pragma once

#include "vevuzevido/entity/mv_text_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_text_node.h"


class TextView : public EditBaseView<MvTextAdapter, MvTextNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;

    explicit TextView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
